#include "game/world/MovingTable.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"

GAPCAR_REFLECT(MovingTable, engine::Behaviour) {
  t.Field("Tween", &MovingTable::Tween);
  t.Field("followPos", &MovingTable::followPos);
  t.Field("objToFollow", &MovingTable::objToFollow);
  t.Field("delay_duration", &MovingTable::delay_duration);
  t.Field("CollidingWithCar", &MovingTable::CollidingWithCar);
  t.Field("notuseCollision", &MovingTable::notuseCollision);
  t.Field("StopTillCarComesClose", &MovingTable::StopTillCarComesClose);
  t.Method("AddDelay", &MovingTable::AddDelay);
}

namespace {

bool IsTyre(const engine::Collider* c, const engine::Ref<::Tyre>& tyre) {
  const ::Tyre* t = tyre.Get();
  return t && c->gameObject() == t->gameObject();
}

}  // namespace

engine::Transform* MovingTable::Carrier() const {
  const engine::DOTweenAnimation* a = Tween.Get();
  if (!a) return transform();
  const engine::GameObject* animated = a->target.Get();
  return animated ? animated->transform() : a->transform();
}

void MovingTable::Start() {
  stopCollision = false;
  if (StopTillCarComesClose)
    if (engine::DOTweenAnimation* a = Tween.Get()) a->DOPause();
}

void MovingTable::Follow() {
  if (!followPos) return;
  const engine::GameObject* o = objToFollow.Get();
  if (!o) return;
  const engine::Vec3 p = o->transform()->position();
  const engine::Vec3 local{0, p.y, p.x};
  if (transform()->localPosition() != local) transform()->SetLocalPosition(local);
}

void MovingTable::Update() { Follow(); }

// The frame's follow only draws; the physics sees the table where it is at every step, whatever the frame rate.
void MovingTable::FixedUpdate() { Follow(); }

void MovingTable::OnCollisionStay(const engine::Collision& c) { PickUp(c.collider); }

// The tyres' suspension may hold a tyre a few millimetres above the table, where it makes no contact: a tyre over
// the table, inside its trigger, counts as one resting on it.
void MovingTable::OnTriggerStay(engine::Collider* other) { PickUp(other); }

void MovingTable::PickUp(const engine::Collider* other) {
  // Once given back, the car is not taken again (whichever body it has).
  if (notuseCollision || !other || stopCollision) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  const bool counts = hub->isTriangularMesh ? other->CompareTag("Tyre") : IsTyre(other, hub->MaxTyre);
  if (!counts) return;
  engine::Transform* carrier = Carrier();
  engine::Transform* car = hub->transform();
  if (car->parent() != carrier) car->SetParent(carrier, true);
  hub->OnMovingTable = true;
  hub->CarUnSetBool = true;
}

void MovingTable::OnTriggerExit(engine::Collider* other) {
  if (notuseCollision || !other) return;
  CarManager* hub = CarManager::Instance();
  if (!hub || !IsTyre(other, hub->MinTyre)) return;
  engine::Transform* car = hub->transform();
  if (car->parent() != Carrier()) return;
  stopCollision = true;
  car->SetParent(hub->CarPositioner.Get(), true);
  hub->OnMovingTable = false;
  hub->CarUnSetBool = false;
}

void MovingTable::AddDelay() {
  if (m_delay) StopCoroutine(m_delay);
  m_delay = StartCoroutine(Delay());
}

engine::Routine MovingTable::Delay() {
  if (engine::DOTweenAnimation* a = Tween.Get()) a->DOPause();
  co_await engine::WaitForSeconds(delay_duration);
  if (engine::DOTweenAnimation* a = Tween.Get()) a->DOPlay();
}
