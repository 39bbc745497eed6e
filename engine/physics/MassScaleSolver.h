#pragma once
// Bullet's sequential impulse solver with per-joint mass scales: inside a joint whose body (or connected body)
// has a mass scale s, that body's inverse mass and inertia count 1/s times.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <vector>

namespace engine::physics_detail {

class MassScaleSolver : public btSequentialImpulseConstraintSolver {
 public:
  /// Inverse mass factors of a joint's two bodies; the solver reads them from the constraint's joint.
  struct Scales {
    float a = 1, b = 1;
  };
  /// How the solver finds a constraint's scales (set by the world).
  using ScaleLookup = Scales (*)(const btTypedConstraint*);
  void SetScaleLookup(ScaleLookup f) { m_lookup = f; }

 protected:
  void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
  btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                             int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                             const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;

 private:
  static btScalar ScaledRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
  ScaleLookup m_lookup = nullptr;
  std::vector<Scales> m_rowScales;  // per row of the joint pool
  bool m_anyScaled = false;
  btSingleConstraintRowSolver m_plainRow = nullptr;
};

}  // namespace engine::physics_detail
