/*
 * Lets the player drag a weight by touch and drop it into a slot, while physics constraints keep
 * it in place the rest of the time. Update turns the first touch into Press, Drag and Release;
 * m_pressed ties those phases together, so a touch that began elsewhere moves nothing. Trigger
 * callbacks record a candidate slot in TargetWeightPos, and Release commits it by updating both
 * the weight and the slot. FixedUpdate separately restores the tilt and picks the constraints from
 * the hub's MoveBool.
 */
#include "game/parts/Weight.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Outline.h"
#include "game/core/CarManager.h"
#include "game/core/Touches.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"

GAPCAR_REFLECT(Weight, engine::Behaviour) {
  t.Field("nonDeletable", &Weight::nonDeletable);
  t.Field("currentWeightPos", &Weight::currentWeightPos);
  t.Field("TargetWeightPos", &Weight::TargetWeightPos);
  t.Field("inHand", &Weight::inHand);
  t.Field("minY", &Weight::minY);
  t.Field("maxY", &Weight::maxY);
  t.Field("currPosZ", &Weight::currPosZ);
  t.Field("currLocalRot", &Weight::currLocalRot);
  t.Field("StartingEulerAngles", &Weight::StartingEulerAngles);
  t.Field("TimeSpent", &Weight::TimeSpent);
  t.Field("newPos", &Weight::newPos);
  t.Method("TimeSpender", &Weight::TimeSpender);
}

using C = engine::RigidbodyConstraints;

void Weight::Awake() { rigidBody = GetComponent<engine::Rigidbody>(); }

// The body stays fully frozen until TimeSpender runs a second later, unless MoveBool makes
// FixedUpdate loosen it sooner.
void Weight::Start() {
  Invoke("TimeSpender", 1.0f);
  StartingEulerAngles = currLocalRot = transform()->localEulerAngles();
  // Both bounds get the same value, so the clamp in Drag pins the height: a weight starting at
  // local y 0.5 is dragged at 0.6.
  minY = maxY = transform()->localPosition().y + 0.1f;
  if (engine::Rigidbody* rb = rigidBody.Get()) rb->SetConstraints(C::FreezeAll);
}

void Weight::TimeSpender() {
  TimeSpent = true;
  if (engine::Rigidbody* rb = rigidBody.Get()) rb->SetConstraints(C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation);
}

void Weight::FixedUpdate() {
  // The weight is a body of its own: its pose and freezes are kept on the fixed step, so they act on the drive the
  // same at every frame rate.
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  const engine::Vec3 e = transform()->localEulerAngles();
  // Compares angles around the circle: 359.9995 and 0 are 0.0005 apart, not 359.9995, so the wrap
  // at 360 does not trigger a needless reset.
  auto apart = [](float a, float b) { float d = std::fmod(std::fabs(a - b), 360.0f); return std::min(d, 360.0f - d) > 1e-3f; };
  if (apart(e.x, StartingEulerAngles.x) || apart(e.y, StartingEulerAngles.y))
    transform()->SetLocalEulerAngles({StartingEulerAngles.x, StartingEulerAngles.y, e.z});
  if (engine::Rigidbody* rb = rigidBody.Get()) {
    if (hub->MoveBool) {
      rb->SetConstraints(C::FreezeRotation);
    } else if (TimeSpent) {
      // Height and turning about Z stay free here, which replaces the full rotation freeze set by
      // TimeSpender.
      const C build = C::FreezePositionX | C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY;
      // Constraints are rewritten only when they differ, for instance on the first step after
      // MoveBool goes false.
      if (rb->constraints() != build) {
        rb->SetConstraints(C::None);
        rb->SetConstraints(build);
      }
    }
  }
}

void Weight::Update() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  const auto touch = touches::First();
  if (!touch) return;
  switch (touch->phase) {
    case engine::TouchPhase::Began: {
      if (hub->CarUnSetBool || touches::OverUI()) break;
      engine::RaycastHit hit;
      if (touches::RaycastFromMainCamera(touch->position, hit) && hit.collider && hit.collider->gameObject() == gameObject())
        Press();
      break;
    }
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      if (m_pressed && !hub->CarUnSetBool) Drag(touch->position);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      // Unlike a press or a drag, a release goes through while CarUnSetBool is set, so the weight
      // cannot stay pressed.
      if (m_pressed) Release();
      break;
  }
}

// Uses the hub unchecked: Update, the one caller, has already returned if there is none. The same
// holds for Drag.
void Weight::Press() {
  CarManager* hub = CarManager::Instance();
  if (auto* outline = GetComponent<engine::Outline>()) hub->ObjSelected(outline);
  currPosZ = transform()->position().z;
  currLocalRot = transform()->localEulerAngles();
  m_pressed = true;
}

void Weight::Drag(engine::Vec2 pointer) {
  CarManager* hub = CarManager::Instance();
  if (engine::Rigidbody* rb = rigidBody.Get()) rb->SetIsKinematic(true);
  inHand = true;
  hub->inHand = true;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // The weight's present distance from the camera serves as the depth at which the pointer is
  // turned into a world point.
  const float depth = engine::Distance(transform()->position(), cam->transform()->position());
  newPos = touches::WorldPointAt(pointer, depth);
  // World x and y follow the pointer while z keeps its value from Press. The height limit is in
  // local space, so it can only be applied after this move.
  transform()->SetPosition({newPos.x, newPos.y, currPosZ});
  engine::Vec3 local = transform()->localPosition();
  local.y = std::clamp(local.y, minY, maxY);
  transform()->SetLocalPosition(local);
  transform()->SetLocalEulerAngles(currLocalRot);
}

void Weight::Release() {
  m_pressed = false;
  CarManager* hub = CarManager::Instance();
  // Physics gets the body back before the early return below, so a release during CarUnSetBool
  // does not leave it kinematic.
  if (engine::Rigidbody* rb = rigidBody.Get()) rb->SetIsKinematic(false);
  if (!hub || hub->CarUnSetBool) return;
  inHand = false;
  hub->inHand = false;
  if (WeightPosition* target = TargetWeightPos.Get()) {
    // The old slot is emptied before the new one is filled. When both are the same slot, the
    // reverse order would leave it marked free with the weight still in it.
    if (WeightPosition* own = currentWeightPos.Get()) {
      own->isPositionOccupied = false;
      own->Weight = nullptr;
    }
    transform()->SetPosition(target->transform()->position());
    transform()->SetParent(target->transform(), true);
    target->Weight = this;
    target->isPositionOccupied = true;
    currentWeightPos = target;
  } else if (WeightPosition* own = currentWeightPos.Get()) {
    // Reached when there is no target but a current slot is set: the weight snaps back to it.
    TargetWeightPos = own;
    transform()->SetPosition(own->transform()->position());
    own->Weight = this;
    own->isPositionOccupied = true;
  }
}

// Accepts the weight's own occupied slot as well as a free one, so it can be put back where it
// came from.
void Weight::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("WeightPos")) return;
  WeightPosition* s = other->GetComponent<WeightPosition>();
  if (s && (!s->isPositionOccupied || s->Weight.Get() == this)) TargetWeightPos = s;
}

// Catches a slot that becomes free while the weight already overlaps it, which OnTriggerEnter
// would miss.
void Weight::OnTriggerStay(engine::Collider* other) {
  if (!other || !other->CompareTag("WeightPos")) return;
  WeightPosition* s = other->GetComponent<WeightPosition>();
  if (s && !s->isPositionOccupied) TargetWeightPos = s;
}
