#include "game/drive/wheel.h"

#include "engine/physics/CapsuleCollider.h"
#include "game/core/CarManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"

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
  t.Method("Starter", &wheel::Starter);
  t.Method("StartEffectEnabler", &wheel::StartEffectEnabler);
}

void wheel::Awake() { _Tyre = GetComponent<::Tyre>(); }

void wheel::OnEnable() {
  Invoke("Starter", 0.3f);
  Invoke("StartEffectEnabler", 0.4f);
}

void wheel::Starter() {
  wheelObj = gameObject();
  if (CarManager* hub = CarManager::Instance()) vehicleObj = hub->gameObject();
  goalPos = PrevGoalPos = transform()->localPosition();
  const auto* cap = GetComponent<engine::CapsuleCollider>();
  const float capRadius = cap ? cap->radius() : radius;
  radius = capRadius;
  const ::Tyre* tyre = _Tyre.Get();
  const float lift = (tyre && tyre->TyreEnumSize == tyreEnumSize::small) ? 0.015f : 0.025f;
  WheelstartPos = transform()->localPosition() + engine::Vec3{0, lift, 0};
  touchGround = false;
  suspensionRange = capRadius * 0.5f * wheelHangDistance;
}

void wheel::StartEffectEnabler() { StartEffect = true; }

engine::Routine wheel::WheelStartPosSetter() {
  co_await engine::NextFrame{};
  WheelstartPos = transform()->localPosition();
}

bool wheel::isTouchingGround() const {
  const ::Tyre* tyre = _Tyre.Get();
  const TyrePosition* slot = tyre ? tyre->currentTyrePos.Get() : nullptr;
  return !slot || slot->transform()->localPosition().y < 0.15f;
}

void wheel::setTouchGround(bool b) { touchGround = b; }
