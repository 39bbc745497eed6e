// UIManager's side of the failure panel.
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/SoundsManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/Taskbar.h"
#include "game/ui/UIManager.h"

// A call after a win or an earlier failure still runs the three save steps, then stops at the
// check, so the panel opens and the level event is sent only on a call that finds both flags
// clear.
void UIManager::LevelFailPanelEnabler() {
  // The save runs on every call, so the build of the latest call is what a retry rebuilds.
  if (LevelManager* lm = LevelManager::Instance()) lm->SceneLoader();
  if (PrefsManager* prefs = PrefsManager::Instance()) prefs->ActiveThingsChecker();
  CarManager* hub = CarManager::Instance();
  if (hub) hub->TyreIDsSetter();

  if (levelfailed || LevelWin) return;
  levelfailed = true;
  // Onetime is a second latch, apart from levelfailed: while it stays set, a later failure opens
  // the panel without touching the sounds or the car's body again.
  if (!Onetime) {
    Onetime = true;
    if (SoundsManager* sounds = SoundsManager::Instance()) {
      if (engine::AudioSource* fail = sounds->Sound(SoundType::LevelFail)) fail->Play();
      if (engine::AudioSource* motor = sounds->Sound(SoundType::MotorRunning)) motor->Stop();
    }
    if (hub && hub->isNonTableLevel)
      if (engine::Rigidbody* body = hub->Body()) {
        // Clearing the velocity takes away the motion the car had at the moment of failing.
        body->SetMass(1);
        body->SetVelocity({});
      }
  }
  if (EverythingElse) EverythingElse->SetActive(false);
  if (engine::GameObject* panel = ResultPanel(LevelFailPanel, "LevelFailPanel")) panel->SetActive(true);
  // "LevelID" counts from 0, so a stored 4 is logged as level 5, while the event below sends the
  // plain 4.
  spdlog::info("level {} failed", engine::PlayerPrefs::GetInt("LevelID") + 1);
  if (::Taskbar* bar = Taskbar.Get())
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance())
      rc->SendLevelEvent(engine::PlayerPrefs::GetInt("LevelID"), bar->TaskCompleteCount, LevelState::Failed);
}
