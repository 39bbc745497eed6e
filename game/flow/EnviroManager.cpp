/*
 * Picks one scenery from the level index and activates it while deactivating the rest. The index
 * goes through EnvironmentNumberAtLevel to a position in environments, and a bad table or entry
 * falls back to position 0 with a logged error.
 */
#include "game/flow/EnviroManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PrefsManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(EnviroManager, engine::Behaviour) {
  t.Field("environments", &EnviroManager::environments);
  t.Field("EnvironmentNumberAtLevel", &EnviroManager::EnvironmentNumberAtLevel);
  t.Method("setEnvironment", &EnviroManager::setEnvironment);
  t.Method("FillEnvironmentNumbers", &EnviroManager::FillEnvironmentNumbers);
}

void EnviroManager::setEnvironment() {
  PrefsManager* prefs = PrefsManager::Instance();
  const std::string selection = prefs ? prefs->enviroSelection : std::string("EnviroSelection");
  const std::string number = prefs ? prefs->enviroNum : std::string("EnviroNum");
  // A value of 0 counts as not yet set, so both keys hold a nonzero number afterwards.
  if (PlayerPrefs::GetInt(selection) == 0) PlayerPrefs::SetInt(selection, 1);
  if (PlayerPrefs::GetInt(number) == 0) PlayerPrefs::SetInt(number, 1);

  LevelManager* lm = LevelManager::Instance();
  const int level = lm ? lm->LevelID : PlayerPrefs::GetInt("LevelID");
  int chosen = 0;
  if (EnvironmentNumberAtLevel.empty()) {
    spdlog::error("{}: EnviroManager.EnvironmentNumberAtLevel is empty; showing scenery 0", gameObject()->Path());
  } else {
    const int n = int(EnvironmentNumberAtLevel.size());
    // The second modulo keeps the result in 0 to n - 1 for negative levels too: with n = 33, level
    // 35 gives 2 and level -1 gives 32.
    const int at = ((level % n) + n) % n;
    chosen = EnvironmentNumberAtLevel[size_t(at)];
    // The range tests must come first, because the last test indexes environments with chosen.
    if (chosen < 0 || chosen >= int(environments.size()) || !environments[size_t(chosen)]) {
      spdlog::error("{}: EnviroManager.EnvironmentNumberAtLevel[{}] = {} names no scenery ({} sceneries); showing scenery 0",
                    gameObject()->Path(), at, chosen, environments.size());
      chosen = 0;
    }
  }
  for (size_t i = 0; i < environments.size(); ++i)
    if (engine::GameObject* env = environments[i].Get()) env->SetActive(int(i) == chosen);
}

void EnviroManager::FillEnvironmentNumbers(int levels) {
  EnvironmentNumberAtLevel.clear();
  // A count of zero or less leaves the table empty, which setEnvironment reports as an error.
  for (int i = 0; i < levels; ++i) EnvironmentNumberAtLevel.push_back((i / kRunLength) % 2);
}
