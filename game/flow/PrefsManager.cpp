/*
 * Carries a half-built car across scene reloads through the preference store. ActiveThingsChecker
 * writes the parts and their slots as numbered keys plus counts, BuildPrefsDeleter removes them,
 * and ThingsLoader2 reads them back and asks the car hub to add each part again. Start sets the
 * order: the one-time wipe comes first and the rebuild follows after delays, so it reads a store
 * that is already settled. The static flags tell a fresh process and a fresh attempt from a retry.
 * The car hub and the HUD are looked up on each use, and either may be absent.
 */
#include "game/flow/PrefsManager.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/parts/Platform.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"
#include "game/world/CheckPointFlag.h"
#include "game/world/StacksParent.h"

using engine::PlayerPrefs;
using engine::Ref;

namespace {

void DeleteIfPresent(const std::string& key) {
  if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
}

// Null both when there is no HUD and when the HUD has no pop-up set, so callers need a single
// test.
TyrePopUp* HudPopUp() {
  UIManager* hud = UIManager::Instance();
  return hud ? hud->TyrePopUpObj.Get() : nullptr;
}

// A null or unlisted pointer gives -1. That value may be stored, and the range check in
// ThingsLoader2 rejects it on reading.
template <class T>
int IndexOf(const std::vector<Ref<T>>& list, const T* p) {
  if (!p) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Get() == p) return int(i);
  return -1;
}

}  // namespace

GAPCAR_REFLECT(PrefsManager, engine::Behaviour) {
  t.Field("ActivePlatforms", &PrefsManager::ActivePlatforms);
  t.Field("ActiveTyres", &PrefsManager::ActiveTyres);
  t.Field("ActiveTyrePositions", &PrefsManager::ActiveTyrePositions);
  t.Field("ActiveWeights", &PrefsManager::ActiveWeights);
  t.Field("ActiveWeightPositions", &PrefsManager::ActiveWeightPositions);
  t.Field("currentWeightPref", &PrefsManager::currentWeightPref);
  t.Field("currentBodyPref", &PrefsManager::currentBodyPref);
  t.Field("currentTyrePref", &PrefsManager::currentTyrePref);
  t.Field("skipLevel", &PrefsManager::skipLevel);
  t.Field("enviroSelection", &PrefsManager::enviroSelection);
  t.Field("enviroNum", &PrefsManager::enviroNum);
  t.Field("playerCash", &PrefsManager::playerCash);
  t.Field("carbuilt", &PrefsManager::carbuilt);
  t.Field("levelFailCount", &PrefsManager::levelFailCount);
  t.Field("tyrePrefs", &PrefsManager::tyrePrefs);
  t.Field("weightPrefs", &PrefsManager::weightPrefs);
  t.Field("bodyPrefs", &PrefsManager::bodyPrefs);

  // Invoke takes AfterStart and FirstBtnInvoker as strings, so the names registered here must
  // match those used in Start and ThingsLoader2.
  t.Method("ActiveThingsChecker", &PrefsManager::ActiveThingsChecker);
  t.Method("BuildPrefsDeleter", &PrefsManager::BuildPrefsDeleter);
  t.Method("Quitter", &PrefsManager::Quitter);
  t.Method("ThingsLoader", &PrefsManager::ThingsLoader);
  t.Method("AfterStart", &PrefsManager::AfterStart);
  t.Method("SetTyresPrefInit", &PrefsManager::SetTyresPrefInit);
  t.Method("FirstBtnInvoker", &PrefsManager::FirstBtnInvoker);
}

void PrefsManager::Start() {
  if (!GameStarted) {
    GameStarted = true;
    Quitter();
  }
  // A cleared flag marks a new attempt, so the count returns to 0. On a retry the flag is still
  // set and the count survives, which keeps ThingsLoader2 from selecting the first design again.
  if (!RetryCounterBool) {
    RetryCounterBool = true;
    RetryCounter = 0;
  }
  Invoke("AfterStart", 0.1f);
}

// The routine pauses 0.1 s before it reads the store, so the lock keys are written before the
// rebuild goes on, about 0.2 s after Start.
void PrefsManager::AfterStart() {
  StartCoroutine(ThingsLoader2());
  SetTyresPrefInit();
}

void PrefsManager::ThingsLoader() { StartCoroutine(ThingsLoader2()); }

void PrefsManager::Quitter() {
  PlayerPrefs::SetInt(levelFailCount, 1);
  if (TyrePopUp* popup = HudPopUp()) popup->PrefsDeleter();
  // This must come before ActiveThingsChecker, which refills the lists whose sizes tell the
  // deleter how many numbered keys to remove. The closing save then records the car as it stands
  // now.
  BuildPrefsDeleter(true);
  PlayerPrefs::SetInt("CameraZoom", 0);
  DeleteIfPresent("TestStartingAnglePref");
  if (PlayerPrefs::HasKey("GameStartedFirstTime")) PlayerPrefs::SetInt("GameStartedFirstTime", 0);
  DeleteIfPresent("TyreLimit");
  DeleteIfPresent("WeightLimit");
  DeleteIfPresent("PlatformLimit");
  ActiveThingsChecker();
}

// The lists are rebuilt from nothing on each save. Without a hub they end up empty, while the
// stored keys keep their earlier values.
void PrefsManager::ActiveThingsChecker() {
  ActivePlatforms.clear();
  ActiveTyres.clear();
  ActiveTyrePositions.clear();
  ActiveWeights.clear();
  ActiveWeightPositions.clear();
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    spdlog::warn("{}: no car hub in the scene; the build was not saved", gameObject()->Path());
    return;
  }

  for (const Ref<::Platform>& p : hub->Platforms)
    if (p && p->gameObject()->activeInHierarchy()) ActivePlatforms.push_back(p);

  // A tyre counts as fitted when the hub lists it in ActiveTyres, whereas platforms and weights
  // only need an active object. Both lists grow together, so entry n of each belongs to the same
  // tyre.
  for (const Ref<::Tyre>& t : hub->Tyres) {
    if (!t) continue;
    const bool onCar = std::any_of(hub->ActiveTyres.begin(), hub->ActiveTyres.end(),
                                   [&](const Ref<::Tyre>& a) { return a == t; });
    if (!onCar) continue;
    ActiveTyres.push_back(t);
    ActiveTyrePositions.push_back(t->currentTyrePos);
  }
  for (size_t n = 0; n < ActiveTyrePositions.size(); ++n) {
    const TyrePosition* slot = ActiveTyrePositions[n].Get();
    // A tyre without a slot stores -1 as its index. The rebuild finds tyre slots by this index and
    // does not read the name.
    PlayerPrefs::SetString("ActiveTyrePositions" + std::to_string(n), slot ? slot->gameObject()->name() : "");
    PlayerPrefs::SetInt("ActiveTyrePositionsIndex" + std::to_string(n), IndexOf(hub->TyrePositions, slot));
  }

  for (const Ref<::Weight>& w : hub->Weights) {
    if (!w || !w->gameObject()->activeInHierarchy()) continue;
    ActiveWeights.push_back(w);
    ActiveWeightPositions.push_back(w->currentWeightPos);
    const WeightPosition* slot = w->currentWeightPos.Get();
    // The slot was pushed just above, so size() - 1 is its own index: the first weight writes key
    // 0, the second key 1.
    PlayerPrefs::SetString("ActiveWeightPositions" + std::to_string(ActiveWeightPositions.size() - 1),
                           slot ? slot->gameObject()->name() : "");
  }

  // The rebuild reads numbered keys only up to these counts. If four tyres were saved before and
  // two now, keys 2 and 3 may remain but are ignored.
  PlayerPrefs::SetInt("ActiveTyresCount", int(ActiveTyres.size()));
  PlayerPrefs::SetInt("ActiveWeightsCount", int(ActiveWeights.size()));
  PlayerPrefs::SetInt("ActivePlatformsCount", int(ActivePlatforms.size()));
}

void PrefsManager::BuildPrefsDeleter(bool resetTaskCompleteCount) {
  DeleteIfPresent(carbuilt);
  DeleteIfPresent("StackCounter");
  // Passing false drops the build but keeps the checkpoint, so a later load can still resume
  // there.
  if (resetTaskCompleteCount) {
    DeleteIfPresent("TaskCompleteCount");
    DeleteIfPresent("CheckPoint");
    DeleteIfPresent("StartingAngleIndex");
  }
  for (size_t n = 0; n < ActiveWeights.size(); ++n) DeleteIfPresent("ActiveWeightPositions" + std::to_string(n));
  DeleteIfPresent("ActiveWeightsCount");
  DeleteIfPresent("ActivePlatformsCount");
  for (size_t n = 0; n < ActiveTyres.size(); ++n) DeleteIfPresent("ActiveTyrePositions" + std::to_string(n));
  DeleteIfPresent("ActiveTyresCount");
}

void PrefsManager::SetTyresPrefInit() {
  for (const std::vector<std::string>* keys : {&tyrePrefs, &weightPrefs, &bodyPrefs}) {
    for (size_t i = 0; i < keys->size(); ++i) {
      const std::string& key = (*keys)[i];
      // Only a key reading 0 is raised to 1, so running this at each start leaves an unlocked skin
      // at 2. The first key of each list is set to 2 every time.
      if (PlayerPrefs::GetInt(key) == 0) PlayerPrefs::SetInt(key, 1);
      if (i == 0) PlayerPrefs::SetInt(key, 2);
    }
  }
}

// A tutorial level returns here even without a hub, so it never falls through to the design
// buttons.
void PrefsManager::FirstBtnInvoker() {
  UIManager* hud = UIManager::Instance();
  if (hud && hud->isTutorialLevel) {
    if (CarManager* hub = CarManager::Instance()) hub->TyreAdder();
    return;
  }
  TyrePopUp* popup = HudPopUp();
  if (!popup || popup->DesignBtns.empty() || !popup->DesignBtns[0]) {
    spdlog::warn("{}: the HUD has no tyre design button to select", gameObject()->Path());
    return;
  }
  // Only the pop-up's own handler of the press: the button's other handlers (the pop-up's layout routine, the
  // click sound) belong to a player's tap, and the pop-up is still hidden while the level's intro plays.
  popup->TyreAdder(popup->DesignBtns[0].Get());
}

engine::Routine PrefsManager::ThingsLoader2() {
  co_await engine::WaitForSeconds(0.1f);

  if (PlayerPrefs::HasKey("StackCounter"))
    if (StacksParent* stacks = StacksParent::Instance()) stacks->StackCounterRetry = PlayerPrefs::GetInt("StackCounter");

  const int platforms = PlayerPrefs::GetInt("ActivePlatformsCount");
  const int tyres = PlayerPrefs::GetInt("ActiveTyresCount");
  const int weights = PlayerPrefs::GetInt("ActiveWeightsCount");
  // Nothing below suspends the routine, so the whole rebuild is done before this call falls due.
  // It comes 0.01 s ahead of the slot calculation scheduled at the end.
  if (RetryCounter == 0) Invoke("FirstBtnInvoker", 0.11f);

  CarManager* hub = CarManager::Instance();
  if (!hub) {
    spdlog::warn("{}: no car hub in the scene; nothing rebuilt", gameObject()->Path());
    co_return;
  }
  if (platforms + tyres + weights > 0)
    spdlog::info("rebuilding the saved build: {} platforms, {} tyres, {} weights", platforms, tyres, weights);

  for (int p = 0; p < platforms; ++p) hub->PlatformAdder(0.02f);

  for (int k = 0; k < tyres; ++k) {
    const std::string key = "ActiveTyrePositionsIndex" + std::to_string(k);
    const int i = PlayerPrefs::GetInt(key);
    // With 6 slots the valid indices are 0 to 5. A bad index skips that tyre only, and the
    // remaining ones are still rebuilt.
    if (i < 0 || i >= int(hub->TyrePositions.size()) || !hub->TyrePositions[size_t(i)]) {
      spdlog::warn("{}: stored \"{}\" = {} names no tyre slot of the car ({} slots); that tyre is not rebuilt",
                   gameObject()->Path(), key, i, hub->TyrePositions.size());
      continue;
    }
    hub->TyreAdder(hub->TyrePositions[size_t(i)].Get());
  }

  // Weights are found by slot name instead of by index. A name that no slot carries adds nothing.
  for (int k = 0; k < weights; ++k) {
    const std::string name = PlayerPrefs::GetString("ActiveWeightPositions" + std::to_string(k));
    // The adder may change the slot list's owners; the slots named so are picked first.
    std::vector<WeightPosition*> slots;
    for (const Ref<WeightPosition>& s : hub->WeightPositions)
      if (s && s->gameObject()->name() == name) slots.push_back(s.Get());
    for (WeightPosition* s : slots) hub->WeightAdder(s);
  }

  // The checkpoint step comes after the parts have been added, since it restyles the car and moves
  // it.
  if (PlayerPrefs::HasKey("CheckPoint")) RebuildAtCheckPoint(PlayerPrefs::GetInt("CheckPoint"));

  hub->Invoke("TyrePosCalculatorCaller", 0.12f);
}

void PrefsManager::RebuildAtCheckPoint(int c) {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  // Applies the styles of the checkpoints before c: for c = 2 these are entries 0 and 1. A shorter
  // style list ends the loop early.
  if (TyrePopUp* popup = HudPopUp())
    for (int j = 0; j < c && j < int(hub->CheckpointTyreStyles.size()); ++j)
      popup->CheckPointHandler(hub->CheckpointTyreStyles[size_t(j)]);

  hub->CheckPointHandler(c);

  engine::Transform* positioner = hub->CarPositioner.Get();
  const engine::GameObject* area =
      c >= 0 && c < int(hub->reArrangementAreas.size()) ? hub->reArrangementAreas[size_t(c)].Get() : nullptr;
  if (!area) {
    spdlog::error("{}: stored \"CheckPoint\" = {} but the car has {} rearrangement areas; the car stays at the start",
                  gameObject()->Path(), c, hub->reArrangementAreas.size());
  } else if (positioner) {
    // The target is the area's x and y with the positioner's own z, shifted 0.4 along this
    // object's up and d along its right. Without rotation, an area at (10, 2) and a positioner at
    // z = 1 give (10.25, 2.4, 1), or x = 10.45 for a triangular mesh.
    const engine::Vec3 a = area->transform()->position();
    const engine::Vec3 u = transform()->up();
    const engine::Vec3 r = transform()->right();
    const float d = hub->isTriangularMesh ? 0.45f : 0.25f;
    const float z = positioner->position().z;
    positioner->SetPosition({a.x + 0.4f * u.x + d * r.x, a.y + 0.4f * u.y + d * r.y, z + 0.4f * u.z + d * r.z});
  }

  const CameraFollower* cam = hub->MainCam.Get();
  // StartingAngleIndex is one ahead of the flag list: 1 picks flag 0. At 0, or without a camera, s
  // is -1 and no flag is touched.
  const int s = cam ? cam->StartingAngleIndex - 1 : -1;
  if (s >= 0 && s < int(hub->Flags.size()))
    if (CheckPointFlag* flag = hub->Flags[size_t(s)].Get()) {
      flag->gameObject()->SetActive(true);
      // The turn lasts a single physics step, so the flag reaches its zero rotation almost at once
      // instead of visibly swinging.
      engine::DOLocalRotate(flag->transform(), {0, 0, 0}, engine::Time::fixedDeltaTime());
      if (flag->ChildFlag) flag->ChildFlag->SetActive(false);
    }
}
