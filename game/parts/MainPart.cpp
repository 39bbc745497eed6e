/*
 * Keeps the car's list of tyre slots in step with the body design in use. On creation and at a
 * change of design, the slot group of that design is shown, and AddTyreRef then rebuilds the hub's
 * TyrePositions from the main body and the platforms. After a change the hub's TyreReplacer
 * coroutine is started last, once the new list is complete.
 */
#include "game/parts/MainPart.h"

#include "game/core/CarManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/Platform.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(MainPart, engine::Behaviour) {
  t.Field("tyreRef", &MainPart::tyreRef);
  t.Method("Switcher", &MainPart::Switcher);
  t.Method("AddTyreRef", &MainPart::AddTyreRef);
  t.Method("Switcher2", &MainPart::Switcher2);
  t.Method("DesignSetter", &MainPart::DesignSetter);
}

namespace {
KeepTyrePossesRef* Group(const std::vector<engine::Ref<KeepTyrePossesRef>>& list, int index) {
  // The sign is tested before the cast, since -1 as size_t would be a huge index. An unset entry
  // also gives null, so callers need one test for both cases.
  if (index < 0 || size_t(index) >= list.size()) return nullptr;
  return list[size_t(index)].Get();
}
}  // namespace

void MainPart::Awake() { Switcher(); }

void MainPart::Switcher() {
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    spdlog::error("{}: MainPart needs the car's CarManager", gameObject()->Path());
    return;
  }
  bodyType = startingBodyType = static_cast<int>(hub->PlatformType);
  if (KeepTyrePossesRef* g = Group(tyreRef, bodyType))
    g->gameObject()->SetActive(true);
  else
    spdlog::error("{}: MainPart.tyreRef has no slot group for body design {}", gameObject()->Path(), bodyType);
  AddTyreRef();
}

void MainPart::AddTyreRef() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  // Rebuilding from empty lets this run again without duplicates. With 4 slots on the main body
  // and 2 on the first platform, the names run TyrePos1 to TyrePos4, then TyrePos5 and TyrePos6.
  hub->TyrePositions.clear();
  int n = 1;
  auto take = [&](const engine::Ref<TyrePosition>& slot) {
    // An unset slot uses up no number, so the names have no gaps.
    if (!slot) return;
    slot->gameObject()->SetName("TyrePos" + std::to_string(n++));
    hub->TyrePositions.push_back(slot);
  };
  if (KeepTyrePossesRef* g = Group(tyreRef, bodyType))
    for (const auto& slot : g->tyrePossesRef) take(slot);
  for (const engine::Ref<Platform>& p : hub->Platforms) {
    if (!p) continue;
    // Must run before TyrePos is read, because it refills that list for the current design.
    p->SetTyreReferences();
    for (const auto& slot : p->TyrePos) take(slot);
  }
}

void MainPart::Switcher2() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  // Hidden before bodyType changes, as bodyType is what tells which group is showing.
  if (KeepTyrePossesRef* g = Group(tyreRef, bodyType)) g->gameObject()->SetActive(false);
  hub->isTriangularMesh = !hub->isTriangularMesh;
  constexpr int kAlternative = static_cast<int>(CarManager::platformtype::Mesh1);
  // From a starting design 2 the value goes 2, Mesh1, 2. If the starting design is Mesh1 itself,
  // it stays there.
  if (bodyType == startingBodyType)
    bodyType = kAlternative;
  else if (bodyType == kAlternative)
    bodyType = startingBodyType;
  // Written before AddTyreRef, because each platform picks its slot group from PlatformType.
  hub->PlatformType = static_cast<CarManager::platformtype>(bodyType);
  if (KeepTyrePossesRef* g = Group(tyreRef, bodyType)) g->gameObject()->SetActive(true);
  AddTyreRef();
  hub->PlatformMeshParentSetter();
  if (UIManager* hud = UIManager::Instance()) hud->ThingsSetter();
  for (const engine::Ref<PlatformMesh>& m : hub->PlatformMeshParents)
    if (m) m->PlatformSetter(bodyType);
  hub->StartCoroutine(hub->TyreReplacer());
}

void MainPart::DesignSetter(int design) {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  // Looked up before anything changes, so a design without a group leaves the car as it was.
  KeepTyrePossesRef* group = Group(tyreRef, design);
  if (!group) {
    spdlog::error("{}: MainPart.tyreRef has no slot group for body design {}", gameObject()->Path(), design);
    return;
  }
  if (design == bodyType) return;
  // The slots of the design shown before hide with its mesh: tyres tapped now would land on hidden slots.
  if (KeepTyrePossesRef* old = Group(tyreRef, bodyType)) old->gameObject()->SetActive(false);
  constexpr int kAlternative = static_cast<int>(CarManager::platformtype::Mesh1);
  bodyType = design;
  // Mesh1 is not stored as the start, or Switcher2 would have the same design at both ends and
  // nothing to switch to.
  if (design != kAlternative) startingBodyType = design;
  group->gameObject()->SetActive(true);
  AddTyreRef();
  hub->StartCoroutine(hub->TyreReplacer());
}
