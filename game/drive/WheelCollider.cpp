/*
 * Casts one ray down per physics step and turns its hit distance into a spring push along the
 * ground normal, and the motor torque into a forward force, both on the parent Rigidbody at the
 * hit point.
 */
#include "game/drive/WheelCollider.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

GAPCAR_REFLECT(WheelCollider, engine::Behaviour) {
  t.Field("radius", &WheelCollider::radius);
  t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.Field("spring", &WheelCollider::spring);
  t.Field("damper", &WheelCollider::damper);
  t.Field("motorTorque", &WheelCollider::motorTorque);
  t.Field("layerMask", &WheelCollider::layerMask);
}

void WheelCollider::FixedUpdate() {
  m_grounded = false;
  auto* body = GetComponentInParent<engine::Rigidbody>();
  if (!body) return;
  engine::Transform* t = transform();
  const engine::Vec3 origin = t->position();
  const engine::Vec3 down = -t->up();
  engine::RaycastHit hit;
  const float reach = suspensionDistance + radius;
  if (!engine::Physics::Raycast(origin, down, hit, reach, layerMask, engine::QueryTriggerInteraction::Ignore)) return;
  if (hit.rigidbody == body) return;
  m_grounded = true;
  // With radius 0.3 and travel 0.2 the reach is 0.5; a hit at 0.4 gives 0.1 / 0.2 = 0.5, half
  // compressed.
  const float compression = std::clamp((reach - hit.distance) / std::max(suspensionDistance, 1e-4f), 0.0f, 1.0f);
  const float along = engine::Dot(body->GetPointVelocity(origin), t->up());
  // Damping lowers the push while the body rises; the floor at zero keeps the wheel from pulling
  // the body down.
  const float push = std::max(0.0f, spring * compression * suspensionDistance - damper * along);
  body->AddForceAtPosition(hit.normal * push, hit.point);
  if (motorTorque != 0) body->AddForceAtPosition(t->forward() * (motorTorque / std::max(radius, 1e-3f)), hit.point);
}
