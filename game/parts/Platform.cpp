/*
 * Manages a platform's slots and its selection by touch. TyrePos is a working copy of one group in
 * TyrePossesparent, chosen by the hub's PlatformType, and MainPart::AddTyreRef has it refreshed
 * before numbering the slots. PlatformDeleted walks the occupied slots, takes each part off the
 * hub's active lists and leaves it inactive under its pool parent, with the links on both sides
 * cleared.
 */
#include "game/parts/Platform.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Outline.h"
#include "game/core/CarManager.h"
#include "game/core/Touches.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightPosition.h"

GAPCAR_REFLECT(Platform, engine::Behaviour) {
  t.Field("TyrePossesparent", &Platform::TyrePossesparent);
  t.Field("TyrePos", &Platform::TyrePos);
  t.Field("WeightPos", &Platform::WeightPos);
  t.Field("CurrentPlatformPos", &Platform::CurrentPlatformPos);
  t.Method("SetTyreReferences", &Platform::SetTyreReferences);
  t.Method("SetTyrePosses", &Platform::SetTyrePosses);
  t.Method("PlatformDeleted", &Platform::PlatformDeleted);
}

void Platform::SetTyreReferences() {
  CarManager* hub = CarManager::Instance();
  bodyType = hub ? static_cast<int>(hub->PlatformType) : 0;
  if (bodyType < 0 || size_t(bodyType) >= TyrePossesparent.size() || !TyrePossesparent[size_t(bodyType)]) {
    spdlog::error("{}: Platform.TyrePossesparent has no slot group for body design {}", gameObject()->Path(), bodyType);
    // Emptied so that AddTyreRef does not go on to number the slots of an earlier design.
    TyrePos.clear();
    return;
  }
  TyrePossesparent[size_t(bodyType)]->gameObject()->SetActive(true);
  SetTyrePosses();
}

void Platform::SetTyrePosses() {
  // The range is tested again because this method is also registered by name and can be called
  // without SetTyreReferences.
  if (bodyType < 0 || size_t(bodyType) >= TyrePossesparent.size()) return;
  if (KeepTyrePossesRef* group = TyrePossesparent[size_t(bodyType)].Get()) TyrePos = group->tyrePossesRef;
}

void Platform::PlatformDeleted() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  for (const engine::Ref<TyrePosition>& s : TyrePos) {
    TyrePosition* slot = s.Get();
    if (!slot || !slot->isPositionOccupied) continue;
    ::Tyre* t = slot->Tyre.Get();
    if (t) {
      auto& active = hub->ActiveTyres;
      // The tyre leaves the list before LimitChecker runs, so the list is already shorter at that
      // point.
      active.erase(std::remove_if(active.begin(), active.end(), [t](const engine::Ref<::Tyre>& r) { return r.Get() == t; }),
                   active.end());
      hub->LimitChecker(CarManager::Limiter::Tyre);
      // Both links go, because TouchUpFunc would otherwise seat the reused tyre on this platform's
      // slot again.
      t->currentTyrePos = nullptr;
      t->TargetTyrePos = nullptr;
      t->gameObject()->SetActive(false);
    }
    slot->isPositionOccupied = false;
    if (t) {
      // Out of the platform's hierarchy, the tyre no longer moves or hides with it.
      if (engine::Transform* parent = hub->TyreParent.Get()) t->transform()->SetParent(parent);
      hub->TyreRemoved(t);
    }
    slot->Tyre = nullptr;
  }
  for (const engine::Ref<WeightPosition>& s : WeightPos) {
    WeightPosition* slot = s.Get();
    if (!slot || !slot->isPositionOccupied) continue;
    ::Weight* w = slot->Weight.Get();
    // The count drops for an occupied slot even if its Weight reference is empty, and the test
    // keeps it from going below zero.
    if (hub->WeightCount > 0) hub->WeightCount -= 1;
    if (w) {
      auto& active = hub->ActiveWeights;
      active.erase(std::remove_if(active.begin(), active.end(), [w](const engine::Ref<::Weight>& r) { return r.Get() == w; }),
                   active.end());
    }
    hub->LimitChecker(CarManager::Limiter::Weight);
    if (w) {
      w->currentWeightPos = nullptr;
      w->TargetWeightPos = nullptr;
      w->gameObject()->SetActive(false);
    }
    slot->isPositionOccupied = false;
    if (w)
      if (engine::Transform* parent = hub->WeightParent.Get()) w->transform()->SetParent(parent);
    slot->Weight = nullptr;
  }
}

void Platform::Start() { UILayer = engine::LayerMask::NameToLayer("UI"); }

void Platform::Update() {
  auto touch = touches::First();
  // Only the frame in which the touch begins counts, so holding the finger down does not select
  // again.
  if (!touch || touch->phase != engine::TouchPhase::Began || touches::OverUI()) return;
  engine::RaycastHit hit;
  if (!touches::RaycastFromMainCamera(touch->position, hit) || !hit.collider) return;
  // The collider's own object: a tyre seated on this platform is its descendant but not the platform.
  if (hit.collider->gameObject() != gameObject()) return;
  if (auto* outline = GetComponent<engine::Outline>()) {
    if (CarManager* hub = CarManager::Instance()) hub->ObjSelected(outline);
  }
}
