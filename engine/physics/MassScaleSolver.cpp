/*
 * Extends Bullet's sequential impulse solver so that a joint can see its bodies with scaled
 * inverse mass and inertia, while contacts and other joints see the real values. convertJoints
 * looks up the scales for each joint row and corrects the prepared row data. The iterations then
 * run with a replacement row function that applies the same scales to the impulses. Both halves
 * must agree, or a row would be solved for one mass and applied with another. Setup must therefore
 * come before the iterations, and the row order must not change between them.
 */
#include "engine/physics/MassScaleSolver.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine::physics_detail {

namespace {
// The solver whose rows are being solved; row solvers are plain functions without context.
thread_local const btSolverConstraint* t_rowsBegin = nullptr;
// One past the last joint row, so a row belongs to the pool when begin <= row < end.
thread_local const btSolverConstraint* t_rowsEnd = nullptr;
thread_local const MassScaleSolver::Scales* t_scales = nullptr;
// The row function the base solver had chosen, used for unscaled rows.
thread_local btSingleConstraintRowSolver t_plain = nullptr;
}  // namespace

void MassScaleSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
  btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
  m_anyScaled = false;
  const int rows = m_tmpSolverNonContactConstraintPool.size();
  // One entry per row, reset to neutral each time so that no scale survives from an earlier solve.
  m_rowScales.assign(size_t(rows), Scales{});
  if (!m_lookup) return;
  for (int i = 0; i < rows; ++i) {
    btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
    // For joint rows Bullet keeps the owning constraint in this pointer.
    const auto* tc = static_cast<const btTypedConstraint*>(row.m_originalContactPoint);
    if (!tc) continue;
    Scales s = m_lookup(tc);
    if (s.a == 1 && s.b == 1) continue;
    m_rowScales[size_t(i)] = s;
    m_anyScaled = true;
    const btRigidBody& ra = tc->getRigidBodyA();
    const btRigidBody& rb = tc->getRigidBodyB();
    // Same effective mass as the plain setup, with each side's inverse mass and inertia scaled.
    btScalar sum = s.a * ((row.m_contactNormal1 * ra.getInvMass()).dot(row.m_contactNormal1) +
                          (ra.getInvInertiaTensorWorld() * row.m_relpos1CrossNormal).dot(row.m_relpos1CrossNormal)) +
                   s.b * ((row.m_contactNormal2 * rb.getInvMass()).dot(row.m_contactNormal2) +
                          (rb.getInvInertiaTensorWorld() * row.m_relpos2CrossNormal).dot(row.m_relpos2CrossNormal));
    // A row that can move neither body gets 0 instead of a division by zero.
    btScalar jac = btFabs(sum) > SIMD_EPSILON ? btScalar(1) / sum : btScalar(0);
    if (row.m_jacDiagABInv != 0) {
      // The right-hand sides already contain the old effective mass, so they are rescaled by new
      // over old. With two inverse masses of 1, no angular part and scales 1 and 3, the sum goes
      // from 2 to 4, the inverse from 0.5 to 0.25, and the right-hand side is halved.
      btScalar ratio = jac / row.m_jacDiagABInv;
      row.m_rhs *= ratio;
      row.m_rhsPenetration *= ratio;
    }
    row.m_jacDiagABInv = jac;
    // The angular response is scaled here once, so ScaledRow must not scale it again; the linear
    // part is scaled there.
    row.m_angularComponentA *= s.a;
    row.m_angularComponentB *= s.b;
  }
}

btScalar MassScaleSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                                            btPersistentManifold** manifolds, int numManifolds,
                                                            btTypedConstraint** constraints, int numConstraints,
                                                            const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
  // The plain path covers solves without scales, and the size test keeps the pool's first element
  // from being addressed when there is none.
  if (!m_anyScaled || m_tmpSolverNonContactConstraintPool.size() == 0)
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  m_plainRow = m_resolveSingleConstraintRowGeneric;
  t_rowsBegin = &m_tmpSolverNonContactConstraintPool[0];
  t_rowsEnd = t_rowsBegin + m_tmpSolverNonContactConstraintPool.size();
  t_scales = m_rowScales.data();
  t_plain = m_plainRow;
  m_resolveSingleConstraintRowGeneric = &ScaledRow;
  btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  // Put back so that later solves start from the base solver's own choice, and the row pointers
  // are cleared because the pool may be refilled.
  m_resolveSingleConstraintRowGeneric = m_plainRow;
  t_rowsBegin = t_rowsEnd = nullptr;
  t_scales = nullptr;
  return r;
}

btScalar MassScaleSolver::ScaledRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  // Rows are recognised by address; the position in the pool is also the index into the scales.
  if (&c < t_rowsBegin || &c >= t_rowsEnd) return t_plain(a, b, c);
  const Scales& s = t_scales[&c - t_rowsBegin];
  if (s.a == 1 && s.b == 1) return t_plain(a, b, c);
  btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  const btScalar dv1 = c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
                       c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity());
  const btScalar dv2 = c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
                       c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity());
  delta -= dv1 * c.m_jacDiagABInv;
  delta -= dv2 * c.m_jacDiagABInv;
  // Limits apply to the accumulated impulse, not to one step: with 4 applied, a delta of 3 and an
  // upper limit of 5, only 1 more is given.
  const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - btScalar(c.m_appliedImpulse);
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (sum > c.m_upperLimit) {
    delta = c.m_upperLimit - btScalar(c.m_appliedImpulse);
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  a.internalApplyImpulse(c.m_contactNormal1 * a.internalGetInvMass() * s.a, c.m_angularComponentA, delta);
  b.internalApplyImpulse(c.m_contactNormal2 * b.internalGetInvMass() * s.b, c.m_angularComponentB, delta);
  // Dividing the effective mass back out turns the impulse into the velocity error Bullet uses as
  // the residual.
  return c.m_jacDiagABInv != 0 ? delta * (btScalar(1) / c.m_jacDiagABInv) : btScalar(0);
}

}  // namespace engine::physics_detail
