#include "game/ui/LevelFailPannel.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/flow/PrefsManager.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(LevelFailPannel, engine::Behaviour) {
  t.Field("Reason", &LevelFailPannel::Reason);
  t.Field("FellReason", &LevelFailPannel::FellReason);
  t.Field("FlippedReason", &LevelFailPannel::FlippedReason);
  t.Field("StuckReason", &LevelFailPannel::StuckReason);
  t.Field("SkipHint", &LevelFailPannel::SkipHint);
  t.Method("EnableSkipButton", &LevelFailPannel::EnableSkipButton);
}

namespace {
// The skip is offered once "levelFailCount" is past this.
constexpr int kFailuresBeforeSkip = 2;
}  // namespace

void LevelFailPannel::Start() {
  if (Reason) Reason->SetText(ReasonNow());
  EnableSkipButton();
}

std::string LevelFailPannel::ReasonNow() const {
  CarManager* hub = CarManager::Instance();
  if (!hub) return StuckReason;
  // A fall also marks the car stuck, so it is asked first.
  if (hub->Fell || hub->FallingDown) return FellReason;
  if (hub->transform()->up().y < 0) return FlippedReason;
  return StuckReason;
}

void LevelFailPannel::EnableSkipButton() {
  PrefsManager* prefs = PrefsManager::Instance();
  const std::string key = prefs ? prefs->levelFailCount : std::string("levelFailCount");
  const int failures = PlayerPrefs::GetInt(key);
  if (failures > kFailuresBeforeSkip) {
    UIManager* hud = UIManager::Instance();
    if (hud && hud->Skip) hud->Skip->gameObject()->SetActive(true);
    if (SkipHint) SkipHint->gameObject()->SetActive(false);
  } else {
    PlayerPrefs::SetInt(key, failures + 1);
    // The panel that finds the count past the threshold offers the skip; each failure until then adds one.
    const int left = kFailuresBeforeSkip + 1 - failures;
    if (SkipHint) {
      SkipHint->gameObject()->SetActive(left > 0);
      SkipHint->SetText(left == 1 ? "Fail once more in a row to unlock SKIP"
                                  : "Fail " + std::to_string(left) + " more times in a row to unlock SKIP");
    }
  }
}
