/*
 * Eases a tyre toward a height found by a ground ray, and handles contact reports and trails for
 * wheels of a vehicleController rig. Enabling it schedules Starter, which records the rest
 * position and range, and then StartEffectEnabler, which lets FixedUpdate work; the delays must
 * keep that order. The suspension needs a Tyre and a driving car, while the collision callbacks
 * act only with a _controller set.
 */
#include "game/drive/wheel.h"

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/CarManager.h"
#include "game/drive/vehicleController.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"

GAPCAR_REFLECT(wheel, engine::Behaviour) {
  t.Field("vehicleObj", &wheel::vehicleObj);
  t.Field("wheelObj", &wheel::wheelObj);
  t.Field("turnObj", &wheel::turnObj);
  t.Field("frontTire", &wheel::frontTire);
  t.Field("radius", &wheel::radius);
  t.Field("wheelHangDistance", &wheel::wheelHangDistance);
  t.Field("suspensionRange", &wheel::suspensionRange);
  t.Field("groundDist", &wheel::groundDist);
  t.Field("_LayerMask", &wheel::_LayerMask);
  t.Field("goalPos", &wheel::goalPos);
  t.Field("PrevGoalPos", &wheel::PrevGoalPos);
  t.Field("WheelstartPos", &wheel::WheelstartPos);
  t.Field("StartEffect", &wheel::StartEffect);
  t.Field("touchGround", &wheel::touchGround);
  t.Field("wheelLB", &wheel::wheelLB);
  t.Field("wheelLF", &wheel::wheelLF);
  t.Field("wheelRB", &wheel::wheelRB);
  t.Field("wheelRF", &wheel::wheelRF);
  t.Field("tireTrailWidth", &wheel::tireTrailWidth);
  t.Field("trailLife", &wheel::trailLife);
  t.Method("Starter", &wheel::Starter);
  t.Method("StartEffectEnabler", &wheel::StartEffectEnabler);
  t.Method("abandonCurrentTrail", &wheel::abandonCurrentTrail);
  t.Method("abandonFireTrail", &wheel::abandonFireTrail);
  t.Method("setTouchGround", &wheel::setTouchGround);
}

void wheel::Awake() { _Tyre = GetComponent<::Tyre>(); }

void wheel::OnEnable() {
  Invoke("Starter", 0.3f);
  Invoke("StartEffectEnabler", 0.4f);
}

void wheel::Starter() {
  // A wheel without a controller moves its own object; one from a rig keeps the mesh it was given.
  if (!_controller) wheelObj = gameObject();
  if (CarManager* hub = CarManager::Instance()) vehicleObj = hub->gameObject();
  goalPos = PrevGoalPos = transform()->localPosition();
  const auto* cap = GetComponent<engine::CapsuleCollider>();
  // Without a capsule, the radius set beforehand is kept.
  const float capRadius = cap ? cap->radius() : radius;
  radius = capRadius;
  const ::Tyre* tyre = _Tyre.Get();
  // The rest position is raised a little, less for small tyres, which leaves room to sink toward
  // the ground.
  const float lift = (tyre && tyre->TyreEnumSize == tyreEnumSize::small) ? 0.015f : 0.025f;
  WheelstartPos = transform()->localPosition() + engine::Vec3{0, lift, 0};
  touchGround = false;
  // A radius of 0.3 with hang distance 1 allows 0.15.
  suspensionRange = capRadius * 0.5f * wheelHangDistance;
}

void wheel::StartEffectEnabler() { StartEffect = true; }

engine::Routine wheel::WheelStartPosSetter() {
  co_await engine::NextFrame{};
  WheelstartPos = transform()->localPosition();
}

// Judges by the height of the tyre's slot, not by a ray or a contact; without a tyre or a slot the
// answer is true.
bool wheel::isTouchingGround() const {
  const ::Tyre* tyre = _Tyre.Get();
  const TyrePosition* slot = tyre ? tyre->currentTyrePos.Get() : nullptr;
  return !slot || slot->transform()->localPosition().y < 0.15f;
}

void wheel::FixedUpdate() {
  if (!StartEffect) return;
  const ::Tyre* tyre = _Tyre.Get();
  if (!tyre || tyre->inHand || !tyre->enabled()) return;
  // The suspension works while the car drives: on the stand and at a rebuild the tyres stay where they were put,
  // so the car sets off the same however long the build took.
  if (const CarManager* car = CarManager::Instance(); car && (!car->GoBool || car->IsHeldStill())) return;
  engine::Transform* self = transform();
  down = self->TransformDirection({0, -1, 0});
  // The ground, not the sensors and course triggers it passes through.
  engine::RaycastHit h;
  // Cast straight down in world space, so the tyre's own rotation does not matter. With no hit the
  // last groundDist stays, and the cap below limits it to the suspension range.
  if (engine::Physics::Raycast(self->position(), {0, -1, 0}, h, 10.0f, _LayerMask, engine::QueryTriggerInteraction::Ignore)) {
    hit = h;
    groundDist = h.distance - radius;
  }
  if (groundDist > suspensionRange) groundDist = suspensionRange;
  CarManager* hub = CarManager::Instance();
  // A start height of 0.025 and a groundDist of 0.01 give 0.015; the clamp bounds the goal
  // whatever the ray finds. While the car is in hand the previous goal stays.
  if (!hub || !hub->inHand)
    goalPos = {WheelstartPos.x, std::clamp(WheelstartPos.y - groundDist, -0.016f, 0.022f), WheelstartPos.z};
  // Comes last so that a tyre on a high slot rests at its start position whatever the ray found.
  if (!isTouchingGround()) goalPos = WheelstartPos;
  engine::GameObject* moved = wheelObj.Get();
  engine::Transform* w = moved ? moved->transform() : self;
  // A 0.02 s step gives 0.2, so each step covers a fifth of the remaining way. The distance test
  // below stops the writes once the tyre has settled.
  const float f = std::clamp(engine::Time::fixedDeltaTime() * 10.0f, 0.0f, 1.0f);
  const engine::Vec3 p = w->localPosition();
  if (engine::Distance(p, goalPos) > 1e-6f) w->SetLocalPosition(p + (goalPos - p) * f);
}

// ---- Trails

void wheel::OnCollisionStay(const engine::Collision&) {
  // Stay callbacks repeat while contact lasts; the touchGround test passes on just the change.
  if (_controller && !touchGround) setTouchGround(true);
}

void wheel::OnCollisionExit(const engine::Collision&) {
  if (_controller && touchGround) setTouchGround(false);
}

void wheel::setTouchGround(bool b) {
  touchGround = b;
  if (vehicleController* vc = _controller.Get()) {
      if (wheelLB)
        vc->touchLB = b;
      else if (wheelLF)
        vc->touchLF = b;
      else if (wheelRB)
        vc->touchRB = b;
      else if (wheelRF)
        vc->touchRF = b;
    }
  if (!b) abandonCurrentTrail();
}

void wheel::hitPuddle(engine::MaterialPtr material) { createTrailRenderer(std::move(material)); }

void wheel::createTrailRenderer(engine::MaterialPtr material) {
  // One trail at a time: another call while it exists sets trailLife and drops the new material.
  if (hasTrail) {
    trailLife = 2;
    return;
  }
  engine::GameObject* moved = wheelObj.Get();
  engine::Transform* w = moved ? moved->transform() : transform();
  engine::GameObject* o = engine::GameObject::Create(gameObject()->name() + " trail", gameObject()->scene());
  o->transform()->SetPosition(w->position() - engine::Vec3{0, suspensionRange, 0});
  // Attached beside the moved object, not under it, so the trail follows the car without the
  // wheel's own motion.
  o->transform()->SetParent(w->parent(), true);
  auto* t = o->AddComponent<engine::TrailRenderer>();
  t->SetMaterial(std::move(material));
  t->castShadows = false;
  t->time = 5;
  t->startWidth = tireTrailWidth;
  t->endWidth = 0;
  trailObj = o;
  trail = t;
  trailLife = 1;
  hasTrail = true;
}

void wheel::abandonCurrentTrail() {
  if (!hasTrail) return;
  // The renderer removes itself once its trail has faded. Detaching it leaves the drawn part
  // behind in the world, and clearing the references lets the next puddle start a new trail.
  if (engine::TrailRenderer* t = trail.Get()) t->autodestruct = true;
  if (engine::GameObject* o = trailObj.Get()) o->transform()->SetParent(nullptr, true);
  trail = nullptr;
  trailObj = nullptr;
  hasTrail = false;
}

void wheel::attachFireTrail(engine::GameObject* obj) {
  // A wheel that already has a fire trail keeps it and leaves the new object untouched.
  if (hasFireTrail || !obj) return;
  engine::GameObject* moved = wheelObj.Get();
  engine::Transform* w = moved ? moved->transform() : transform();
  fireTrailObj = obj;
  obj->transform()->SetPosition(w->position() - engine::Vec3{0, suspensionRange, 0});
  obj->transform()->SetParent(w->parent(), true);
  // Activated after it has been placed, so the trail does not draw a streak from its old position.
  obj->SetActive(true);
  if (auto* t = obj->GetComponent<engine::TrailRenderer>()) t->startWidth = tireTrailWidth;
  hasFireTrail = true;
}

void wheel::abandonFireTrail() {
  if (hasFireTrail) shrinkFireTrail = true;
}

void wheel::enterSpeedBoost(engine::GameObject*, engine::GameObject*) {}
