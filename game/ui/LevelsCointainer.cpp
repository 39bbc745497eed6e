/*
 * Gives the buttons of one map block their look and their press handlers by comparing each level
 * index with the stored "LevelNum", and passes a press on to the map. Setup runs shortly after the
 * block starts and needs the block's range to be final by then. It also hands the current level's
 * button to the map, which animates and scrolls to it. On a press the chosen level is stored first
 * and the map is asked to start it afterwards.
 */
#include "game/ui/LevelsCointainer.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/ui/LevelButtonsInfo.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/ShowRef.h"

GAPCAR_REFLECT(LevelsCointainer, engine::Behaviour) {
  t.Field("levels", &LevelsCointainer::levels);
  t.Field("minimumLevelNo", &LevelsCointainer::minimumLevelNo);
  t.Field("maximumLevelNo", &LevelsCointainer::maximumLevelNo);
  t.Field("BG_Green", &LevelsCointainer::BG_Green);
  t.Field("BG_Water", &LevelsCointainer::BG_Water);
  t.Field("Trees", &LevelsCointainer::Trees);
  t.Method("Starter", &LevelsCointainer::Starter);
  t.Method("SelevtLevel", &LevelsCointainer::SelevtLevel);
}

namespace {

/// The map the block belongs to: the one above it, else the scene's (also while hidden).
LevelSelection* MapOf(const engine::Component* c) {
  if (LevelSelection* s = c->GetComponentInParent<LevelSelection>()) return s;
  return engine::FindObjectOfType<LevelSelection>(true);
}
}  // namespace

// The wait is shorter than the map's own before it animates the current button: 0.1 s when a
// passed-over map is shown, at least 0.3 s after the map's start.
void LevelsCointainer::Start() { Invoke("Starter", 0.02f); }

void LevelsCointainer::Starter() {
  LevelSelection* map = MapOf(this);
  const int stored = engine::PlayerPrefs::GetInt("LevelNum");
  // Both ends belong to the range: indexes 6 to 10 make 5 buttons.
  const int count = maximumLevelNo - minimumLevelNo + 1;
  if (count > int(levels.size()))
    spdlog::error("{}: LevelsCointainer covers levels {} to {} but holds {} buttons", gameObject()->Path(),
                  minimumLevelNo + 1, maximumLevelNo + 1, levels.size());
  engine::Ref<LevelsCointainer> self(this);
  // In gift mode, a level whose chest is still to be won carries the chest's marker.
  const LevelManager2* gifts = engine::FindObjectOfType<LevelManager2>(true);
  const bool giftMode = gifts && gifts->StoredGiftMode() == 2;
  for (int j = 0; j < count && j < int(levels.size()); ++j) {
    const int L = minimumLevelNo + j;
    engine::GameObject* button = levels[size_t(j)].Get();
    LevelButtonsInfo* b = button ? button->GetComponent<LevelButtonsInfo>() : nullptr;
    if (!b) {
      spdlog::error("{}: levels[{}] has no LevelButtonsInfo", gameObject()->Path(), j);
      continue;
    }
    // Runs at a later press, so it keeps the level by value and the block by a Ref that is tested
    // again then.
    auto choose = [self, L] {
      if (LevelsCointainer* c = self.Get()) c->SelevtLevel(L);
    };
    if (L == stored) {
      if (engine::Text* t = b->levelNo.Get()) t->SetText(std::to_string(L + 1));
      SetObjectActive(b->starPanel, false);
      if (engine::Button* btn = b->currentLevelButton.Get()) btn->onClick.AddListener(choose);
      // The newest level starts out with its lock showing; the map's animation takes it off.
      SetObjectActive(b->lockedImage, true);
      if (map) map->currentLevelBtn = engine::Ref<engine::Transform>(button->transform());
    } else if (L < stored) {
      if (engine::Text* t = b->levelNo.Get()) t->SetText(std::to_string(L + 1));
      SetObjectActive(b->lockedImage, false);
      SetObjectActive(b->completedLevelButton, true);
      if (engine::Button* btn = b->completedLevelButton.Get()) btn->onClick.AddListener(choose);
      SetObjectActive(b->starPanel, true);
    } else {
      // Levels past the stored one get no press handler here, so the lock is more than a picture.
      SetObjectActive(b->lockedImage, true);
      SetObjectActive(b->starPanel, false);
    }
    if (engine::Transform* marker = button->transform()->Find("GiftMarker"))
      marker->gameObject()->SetActive(giftMode && L >= stored && gifts->OpensChest(L + 1));
  }
  // Set before the loop below, which visits this block too and would otherwise take it for one
  // still waiting.
  m_setUp = true;
  // One block alone does not know the others' ranges: the error is for a level outside every block, so it is
  // logged by the last block of the map to be set up.
  if (map && map->currentLevelBtn) return;
  if (map)
    for (const auto& block : map->Instantiaters)
      if (engine::GameObject* go = block.Get())
        if (LevelsCointainer* c = go->GetComponent<LevelsCointainer>(); c && !c->m_setUp) return;
  spdlog::error("CurrentLevelButton not set");
}

// The index is written to "LevelID" before the map is called, because the map starts whatever
// level is stored there. Without a LevelManager the stored value alone carries the choice.
void LevelsCointainer::SelevtLevel(int levelIndex) {
  if (LevelManager* lm = engine::FindObjectOfType<LevelManager>(true)) {
    lm->LevelID = levelIndex;
    lm->levelIndexNo = levelIndex;
  }
  engine::PlayerPrefs::SetInt("LevelID", levelIndex);
  if (LevelSelection* map = MapOf(this)) map->LevelSelectIndex(levelIndex);
}
