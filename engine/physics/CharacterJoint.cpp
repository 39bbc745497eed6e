/*
 * Implements a joint that locks position and limits rotation, using Bullet's six-degree-of-freedom
 * spring constraint. CreateConstraint builds it with no angular settings and clears m_appliedOnce,
 * so the next SettingsChanged returns true and ApplySettings can fill in the limits. Later checks
 * compare the public fields with the last recorded copy.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

using namespace physics_detail;

CharacterJoint::CharacterJoint() { axis = Vec3::Right(); }

btTypedConstraint* CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                    const btTransform& frameB) {
  // Without a second body the joint is anchored to Bullet's shared fixed body.
  auto* c = new btGeneric6DofSpring2Constraint(a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB, RO_XYZ);
  // Equal lower and upper limits lock all three translations.
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  m_appliedOnce = false;
  return c;
}

namespace {

// A spring past a limit as the limit's error reduction and softness (the usual spring-damper mapping).
void SoftLimit(btGeneric6DofSpring2Constraint* c, int axis, const SoftJointLimitSpring& s) {
  float dt = Engine::Current() ? Engine::Current()->fixedDeltaTime() : 0.02f;
  if (s.spring > 0) {
    // With dt 0.02, spring 100 and damper 2, k is 4, giving an error reduction of 0.5 and a
    // softness of 0.25. A spring of zero or less takes the stiff branch instead.
    float k = dt * s.spring + s.damper;
    c->setParam(BT_CONSTRAINT_STOP_ERP, dt * s.spring / k, axis);
    c->setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / k, axis);
  } else {
    c->setParam(BT_CONSTRAINT_STOP_ERP, 0.2f, axis);
    c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
  }
}

}  // namespace

void CharacterJoint::ApplySettings(btTypedConstraint* tc) {
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(tc);
  // Sorted because Bullet treats a lower limit above the upper one as a free axis; swapped twist
  // limits therefore still limit.
  float lo = std::min(lowTwistLimit.limit, highTwistLimit.limit) * kDeg2Rad;
  float hi = std::max(lowTwistLimit.limit, highTwistLimit.limit) * kDeg2Rad;
  float s1 = std::fabs(swing1Limit.limit) * kDeg2Rad, s2 = std::fabs(swing2Limit.limit) * kDeg2Rad;
  // Axes 0 to 2 are linear and 3 to 5 angular: twist on 3, the swings on 4 and 5.
  c->setLimit(3, lo, hi);
  c->setLimit(4, -s1, s1);
  c->setLimit(5, -s2, s2);
  // Both twist ends share one axis and so one bounce; the larger wins.
  c->setBounce(3, std::max(lowTwistLimit.bounciness, highTwistLimit.bounciness));
  c->setBounce(4, swing1Limit.bounciness);
  c->setBounce(5, swing2Limit.bounciness);
  SoftLimit(c, 3, twistLimitSpring);
  SoftLimit(c, 4, swingLimitSpring);
  SoftLimit(c, 5, swingLimitSpring);
}

// Records the new values as it reports them, so a true result is given once per change and the
// caller must then apply the settings.
bool CharacterJoint::SettingsChanged() {
  Applied now{twistLimitSpring, swingLimitSpring, lowTwistLimit, highTwistLimit, swing1Limit, swing2Limit};
  if (m_appliedOnce && now == m_applied) return false;
  m_applied = now;
  m_appliedOnce = true;
  return true;
}

GAPCAR_REFLECT(engine::CharacterJoint, engine::Joint) {
  t.Field("swingAxis", &CharacterJoint::swingAxis);
  t.Field("twistLimitSpring", &CharacterJoint::twistLimitSpring);
  t.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
  t.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
  t.Field("swingLimitSpring", &CharacterJoint::swingLimitSpring);
  t.Field("swing1Limit", &CharacterJoint::swing1Limit);
  t.Field("swing2Limit", &CharacterJoint::swing2Limit);
  t.Field("enableProjection", &CharacterJoint::enableProjection);
  t.Field("projectionDistance", &CharacterJoint::projectionDistance);
  t.Field("projectionAngle", &CharacterJoint::projectionAngle);
}

}  // namespace engine
