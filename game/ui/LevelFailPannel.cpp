#include "game/ui/LevelFailPannel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/flow/PrefsManager.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(LevelFailPannel, engine::Behaviour) { t.Method("EnableSkipButton", &LevelFailPannel::EnableSkipButton); }

void LevelFailPannel::Start() { EnableSkipButton(); }

void LevelFailPannel::EnableSkipButton() {
  PrefsManager* prefs = PrefsManager::Instance();
  const std::string key = prefs ? prefs->levelFailCount : std::string("levelFailCount");
  const int failures = PlayerPrefs::GetInt(key);
  if (failures > 2) {
    UIManager* hud = UIManager::Instance();
    if (hud && hud->Skip) hud->Skip->gameObject()->SetActive(true);
  } else {
    PlayerPrefs::SetInt(key, failures + 1);
  }
}
