/*
 * Builds a hinge from Bullet's six-degree-of-freedom spring constraint by locking everything
 * except the turn about the joint frame's x axis. CreateConstraint sets what never changes, while
 * ApplySettings writes limits, spring and motor whenever SettingsChanged reports a difference.
 * Content uses degrees and Bullet radians, so values are converted on the way in and out.
 */
#include "engine/physics/HingeJoint.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                const btTransform& frameB) {
  // Without a second body, Bullet's fixed body stands in for the world.
  auto* c = new btGeneric6DofSpring2Constraint(a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB, RO_XYZ);
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  // A new constraint has none of the settings yet, so the next SettingsChanged must return true
  // even if no field was edited.
  m_appliedOnce = false;
  return c;
}

void HingeJoint::ApplySettings(btTypedConstraint* tc) {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(tc);
  // Axis x of the joint frame is the hinge; the other two turns are locked.
  if (useLimits) {
    // Sorted because a lower limit above the upper one would free the axis: 70 and -20 still give
    // -20 to 70 degrees.
    float lo = std::min(limits.min, limits.max) * kDeg2Rad, hi = std::max(limits.min, limits.max) * kDeg2Rad;
    c->setLimit(3, lo, hi);
    c->setBounce(3, limits.bounciness);
  } else {
    c->setLimit(3, 1, -1);  // lower above upper: free
  }
  c->setLimit(4, 0, 0);
  c->setLimit(5, 0, 0);
  c->enableSpring(3, useSpring);
  if (useSpring) {
    c->setStiffness(3, spring.spring);
    c->setDamping(3, spring.damper);
    c->setEquilibriumPoint(3, spring.targetPosition * kDeg2Rad);
  }
  c->enableMotor(3, useMotor && !motor.freeSpin);
  if (useMotor) {
    c->setTargetVelocity(3, motor.targetVelocity * kDeg2Rad);
    c->setMaxMotorForce(3, motor.force);
  }
}

bool HingeJoint::SettingsChanged() {
  Applied now{useLimits, useSpring, useMotor, limits, spring, motor};
  if (m_appliedOnce && now == m_applied) return false;
  m_applied = now;
  m_appliedOnce = true;
  return true;
}

float HingeJoint::angle() const {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!c) return 0;
  // Refreshes the cached angles from the current body poses. Angles count from 0 here, whereas the
  // setters use 3 for the same axis.
  c->calculateTransforms();
  return c->getAngle(0) * kRad2Deg;
}

float HingeJoint::velocity() const {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
  if (!c) return 0;
  c->calculateTransforms();
  btVector3 axisWorld = c->getAxis(0);
  // B's spin relative to A; only the part along the hinge axis is reported.
  btVector3 w = c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
  return w.dot(axisWorld) * kRad2Deg;
}

GAPCAR_REFLECT(engine::HingeJoint, engine::Joint) {
  t.Field("useLimits", &HingeJoint::useLimits);
  t.Field("limits", &HingeJoint::limits);
  t.Field("useSpring", &HingeJoint::useSpring);
  t.Field("spring", &HingeJoint::spring);
  t.Field("useMotor", &HingeJoint::useMotor);
  t.Field("motor", &HingeJoint::motor);
}

}  // namespace engine
