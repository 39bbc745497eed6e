/*
 * Turns the current level index into a template name, instantiates that template under this object
 * and passes the level's gift values to the car hub. LoadLevel has to run before GiftSetterFunc,
 * which looks up the gift by the currentLevelindex set there, and Start has to run before it as
 * well, since it settles the gift mode in LevelIterator. When the chosen template cannot be
 * placed, LoadLevel works through the list from SafeTemplates until Place succeeds.
 */
#include "game/flow/LevelManager2.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PrefsManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(LevelManager2, GiftData) {
  t.Field("LevelIDTesting", &LevelManager2::LevelIDTesting);
  t.Field("isTesting", &LevelManager2::isTesting);
  t.Field("LevelCount", &LevelManager2::LevelCount);
  t.Field("currentLevel", &LevelManager2::currentLevel);
  t.Field("LevelIterator", &LevelManager2::LevelIterator);
  t.Field("currentLevelindex", &LevelManager2::currentLevelindex);
  t.Field("levelNumbers", &LevelManager2::levelNumbers);
  t.Field("repeatLevelCount", &LevelManager2::repeatLevelCount);
  t.Field("testLevel", &LevelManager2::testLevel);
  t.Field("testLevelBool", &LevelManager2::testLevelBool);
  t.Method("LoadLevel", &LevelManager2::LoadLevel);
  t.Method("GiftSetterFunc", &LevelManager2::GiftSetterFunc);
}

namespace {

bool TemplateExists(const std::string& name) {
  engine::Engine* e = engine::Engine::Current();
  return e && e->prefabs().Exists(name);
}

std::string TemplateName(int number) { return "Level_" + std::to_string(number); }

void StripClone(engine::GameObject* go) {
  std::string n = go->name();
  static const std::string kClone = "(Clone)";
  // Loops because a name can carry the suffix more than once, as a copy of a copy does.
  for (size_t p; (p = n.find(kClone)) != std::string::npos;) n.erase(p, kClone.size());
  go->SetName(n);
}

}  // namespace

// A stored value wins even in test mode; the LevelIterator field counts only when testing with no
// stored key.
int LevelManager2::StoredGiftMode() const {
  if (PlayerPrefs::HasKey("LevelIterator")) return PlayerPrefs::GetInt("LevelIterator");
  return isTesting ? LevelIterator : 1;
}

void LevelManager2::Start() {
  LevelIterator = StoredGiftMode();
  // The SettingTestPref key makes this a one-time jump: later starts keep the progress made since,
  // until that key is deleted.
  if (testLevelBool && !PlayerPrefs::HasKey("SettingTestPref")) {
    PlayerPrefs::SetInt("SettingTestPref", 1);
    PlayerPrefs::SetInt("LevelNum", testLevel);
    PlayerPrefs::SetInt("LevelID", testLevel);
  }
}

void LevelManager2::LoadLevel() {
  currentLevelindex = 0;
  if (isTesting) {
    // LevelIDTesting counts from 1 and the index from 0. No template is instantiated in this mode.
    currentLevelindex = LevelIDTesting - 1;
    if (engine::GameObject* placed = currentLevel.Get()) StripClone(placed);
    return;
  }
  LevelManager* lm = LevelManager::Instance();
  if (!lm) {
    spdlog::error("{}: the play scene has no LevelManager; no level is placed", gameObject()->Path());
    return;
  }

  const int furthest = PlayerPrefs::GetInt("LevelNum");
  std::string chosen;
  int wanted = 0;
  // With fewer designed levels than the cycle's threshold, the levels between the last designed one and the
  // threshold have no template of their own: past the designed levels they play the cycle too, continued
  // backwards from the threshold so that it runs on without a break when the threshold is reached.
  const bool pastDesigned = furthest >= LevelCount && lm->LevelID >= LevelCount && !levelNumbers.empty() &&
                            !TemplateExists(TemplateName(lm->LevelID + 1));
  // Direct numbering applies while either limit is unmet. With LevelCount 12, furthest level and
  // LevelID both 14 and no Level_15, pastDesigned sends the level to the cycle although index 20
  // is not reached.
  if (!pastDesigned && (furthest < LevelCount || lm->levelIndexNo < kRepeatThreshold)) {
    currentLevelindex = lm->LevelID;
    wanted = lm->LevelID + 1;
    chosen = TemplateName(wanted);
  } else if (levelNumbers.empty()) {
    spdlog::error("{}: LevelManager2.levelNumbers (the repeat cycle) is empty but level index {} needs it",
                  gameObject()->Path(), lm->LevelID);
  } else {
    const int k = int(levelNumbers.size());
    const int stored = PlayerPrefs::GetInt(repeatLevelCount);
    // The counter is reset only at a fresh attempt, with no retries and no checkpoint passed, once
    // it has reached the last cycle position. The slot below does not depend on it.
    if (PrefsManager::RetryCounter == 0 && PlayerPrefs::GetInt("TaskCompleteCount") == 0 && stored >= k - 1)
      PlayerPrefs::SetInt(repeatLevelCount, 0);
    const int id = pastDesigned ? lm->LevelID : PlayerPrefs::GetInt("LevelID");
    // The added k keeps indices below the threshold in range. With k = 5, index 14 gives slot 4,
    // 19 gives 4 and 20 gives 0, so the order runs on across the threshold.
    const int slot = ((id - kRepeatThreshold) % k + k) % k;
    currentLevelindex = levelNumbers[size_t(slot)];
    wanted = currentLevelindex;
    chosen = TemplateName(wanted);
  }

  // After a failure chosen keeps its name, for the error message and for skipping it among the
  // safe templates. It is empty only when the cycle was needed but has no entries.
  if (!chosen.empty() && TemplateExists(chosen) && Place(chosen)) return;
  if (!chosen.empty())
    spdlog::error("{}: the level template \"{}\" (level index {}) cannot be loaded from the resources",
                  gameObject()->Path(), chosen, lm->LevelID);
  for (const std::string& safe : SafeTemplates(wanted, lm->LevelID)) {
    if (safe == chosen) continue;
    spdlog::warn("{}: playing the safe level template \"{}\" instead", gameObject()->Path(), safe);
    if (Place(safe)) return;
  }
  spdlog::error("{}: no level template can be loaded; no level is placed", gameObject()->Path());
}

std::vector<std::string> LevelManager2::SafeTemplates(int wantedNumber, int levelID) const {
  std::vector<std::string> out;
  if (!levelNumbers.empty()) {
    const int k = int(levelNumbers.size());
    const std::string cycle = TemplateName(levelNumbers[size_t(((levelID % k) + k) % k)]);
    if (TemplateExists(cycle)) out.push_back(cycle);
  }
  // The cap bounds the number of lookups when the wanted number is huge. A wanted number of 0 or 1
  // skips the loop.
  for (int n = std::min(wantedNumber - 1, 10000); n >= 1; --n)
    if (TemplateExists(TemplateName(n))) out.push_back(TemplateName(n));
  // The loop runs downwards, so an existing Level_1 is already last. Otherwise it is added without
  // an existence check, which keeps the list from being empty and gives Place one final try.
  if (out.empty() || out.back() != TemplateName(1)) out.push_back(TemplateName(1));
  return out;
}

bool LevelManager2::Place(const std::string& templateName) {
  // Every path into a level (the map's start, a retry, a skip, the level starter) steps it from the same phase.
  if (engine::Engine* e = engine::Engine::Current()) e->RestartFixedClock();
  engine::GameObject* level = engine::Instantiate(engine::PrefabRef{templateName}, transform());
  // On failure currentLevel stays untouched and the caller can go on to the next template.
  if (!level) return false;
  StripClone(level);
  currentLevel = level;
  return true;
}

void LevelManager2::GiftSetterFunc() {
  if (LevelIterator != 2) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) {
    spdlog::warn("{}: no car hub for the level's gift", gameObject()->Path());
    return;
  }
  const int n = currentLevelindex + 1;
  const auto it = std::find(LevelNumbers.begin(), LevelNumbers.end(), n);
  // The position found here indexes the parallel lists; -1 marks a level without a gift step.
  const int a = it == LevelNumbers.end() ? -1 : int(it - LevelNumbers.begin());
  if (a >= 0) {
    // Each list is checked on its own because the lists can differ in length; a missing entry
    // leaves the hub's value as it was.
    if (size_t(a) < StartingVal.size()) hub->StartingGiftVal = float(StartingVal[size_t(a)]);
    if (size_t(a) < EndingVal.size()) hub->EndingGiftVal = float(EndingVal[size_t(a)]);
  }
  // The exact float comparison works because the list values are whole numbers and 100 is
  // represented exactly.
  if (hub->EndingGiftVal == kGiftComplete) {
    hub->showRewardPannel = true;
    hub->giftType = RewardType::Body;
    // Five consecutive gift entries share one picture: positions 0 to 4 use entry 0, and 5 to 9
    // use entry 1.
    const size_t b = size_t(a / 5);
    if (b < BodySpriteNum.size())
      hub->bodySpriteNumber = BodySpriteNum[b];
    else
      spdlog::warn("{}: BodySpriteNum has no entry {} for the gift of level {}", gameObject()->Path(), b, n);
  }
}
