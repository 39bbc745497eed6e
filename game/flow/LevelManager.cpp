#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/LogoCanvas.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/SoundsManager.h"
#include "game/flow/loadingCanvas.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/SecondaryAdsManager.h"
#include "game/services/TessarkAdManage.h"
#include "game/services/ads/AdProvider.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

namespace {

// Key names live on PrefsManager so a level can rename them; its defaults apply when the scene has none.
std::string PrefKey(std::string PrefsManager::*key, const char* fallback) {
  PrefsManager* p = PrefsManager::Instance();
  return p ? p->*key : std::string(fallback);
}

void DeleteIfPresent(const std::string& key) {
  if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
}

bool MultiGap() {
  CarManager* hub = CarManager::Instance();
  return hub && hub->MultiGapLevel;
}

Taskbar* Bar() {
  UIManager* hud = UIManager::Instance();
  return hud ? hud->Taskbar.Get() : nullptr;
}

void PopUpPrefsDeleter() {
  if (UIManager* hud = UIManager::Instance())
    if (TyrePopUp* popup = hud->TyrePopUpObj.Get()) popup->PrefsDeleter();
}

void SaveThenRemoveBuild(bool reset) {
  if (PrefsManager* prefs = PrefsManager::Instance()) {
    prefs->ActiveThingsChecker();
    prefs->BuildPrefsDeleter(reset);
  }
}

void SendLevelEvent(int checkpoint, LevelState state) {
  if (RemoteConfigManager* rc = RemoteConfigManager::Instance())
    rc->SendLevelEvent(PlayerPrefs::GetInt("LevelID"), checkpoint, state);
}

bool AsyncLoadType() {
  UIManager* hud = UIManager::Instance();
  return hud && hud->isAsyncLoadType;
}

}  // namespace

GAPCAR_REFLECT(LevelManager, engine::Behaviour) {
  t.Field("LevelID", &LevelManager::LevelID);
  t.Field("LevelNum", &LevelManager::LevelNum);
  t.Field("levelIndexNo", &LevelManager::levelIndexNo);
  t.Field("TestStartingAngle", &LevelManager::TestStartingAngle);
  t.Field("TestStartingAngleBool", &LevelManager::TestStartingAngleBool);

  t.Method("LevelComplete", &LevelManager::LevelComplete);
  t.Method("LevelRestart", &LevelManager::LevelRestart);
  t.Method("LevelFail", &LevelManager::LevelFail);
  t.Method("LevelRestartKeepProgress", &LevelManager::LevelRestartKeepProgress);
  t.Method("SkipLevelCheckpoint", &LevelManager::SkipLevelCheckpoint);
  t.Method("AfterAd", &LevelManager::AfterAd);
  t.Method("PreLevel", &LevelManager::PreLevel);
  t.Method("AbandonAttempt", &LevelManager::AbandonAttempt);
  t.Method("TestStartingAngles", &LevelManager::TestStartingAngles);
  t.Method("TestStartingAngles_EventCaller", &LevelManager::TestStartingAngles_EventCaller);
  t.Method("SceneLoader", &LevelManager::SceneLoader);
  t.Method("Play", &LevelManager::Play);
  t.Method("ButtonClicked", &LevelManager::ButtonClicked);
  t.Method("ButtonClickedHome", &LevelManager::ButtonClickedHome);
  t.Method("StartAsyncActivation", &LevelManager::StartAsyncActivation);
  t.Method("TestStartingAngleCheck", &LevelManager::TestStartingAngleCheck);
  t.Method("SceneActivator", &LevelManager::SceneActivator);
}

void LevelManager::Awake() {
  // The play scene is the active one from its creation (also when it came additively over the start-up scene),
  // so objects made without a parent and reloads by the active scene's name belong to it.
  if (engine::Engine* e = engine::Engine::Current()) e->SetActiveScene(gameObject()->scene());
  LevelID = PlayerPrefs::GetInt("LevelID");
  LevelNum = PlayerPrefs::GetInt("LevelNum");
  // A completed level ends its run of retries. The count is reset here, as the play scene is created, because the
  // map and the level's start read it before the level's PrefsManager starts.
  if (!PrefsManager::RetryCounterBool) {
    PrefsManager::RetryCounterBool = true;
    PrefsManager::RetryCounter = 0;
  }
  if (PrefsManager* prefs = PrefsManager::Instance())
    if (PlayerPrefs::GetInt(prefs->levelFailCount) == 0) PlayerPrefs::SetInt(prefs->levelFailCount, 1);
  Invoke("TestStartingAngleCheck", 0.15f);
}

void LevelManager::TestStartingAngleCheck() {
  if (!TestStartingAngleBool || PlayerPrefs::HasKey("TestStartingAnglePref")) return;
  PlayerPrefs::SetInt("TestStartingAnglePref", 1);
  TestStartingAngles();
}

void LevelManager::ReloadPlayScene() {
  if (_asyncOperation && !_asyncOperation->isDone()) {
    // The prepared background load is the reload: it activates at the end of this frame, and no second load
    // of the same scene is queued behind it.
    _asyncOperation->allowSceneActivation = true;
    return;
  }
  engine::SceneManager::LoadScene(gameObject()->scene()->name());
}

void LevelManager::SceneActivator() { ReloadPlayScene(); }

void LevelManager::LevelComplete() {
  PlayerPrefs::SetInt("CameraZoom", 0);
  SaveThenRemoveBuild(true);
  // However the level was completed (the finish, or a skip past the last checkpoint), the next level is no retry.
  PrefsManager::RetryCounterBool = false;
  LevelCompleted.Invoke();

  // The furthest level never goes back. Completing it unlocks the next one; a replayed earlier level leads
  // back to the newest level, the one the map offers.
  const int oldID = LevelID;
  int furthest = std::max(LevelNum, PlayerPrefs::GetInt("LevelNum"));
  if (oldID >= furthest) furthest = oldID + 1;
  LevelNum = furthest;
  LevelID = furthest;
  PlayerPrefs::SetInt("LevelNum", LevelNum);
  PlayerPrefs::SetInt("LevelID", LevelID);
  spdlog::info("level {} complete; next level {}", oldID + 1, LevelID + 1);

  DeleteIfPresent("TyreLimit");
  DeleteIfPresent("WeightLimit");
  DeleteIfPresent("PlatformLimit");
  DeleteIfPresent(PrefKey(&PrefsManager::skipLevel, "SkipLevel"));
  PopUpPrefsDeleter();
  if (PlayerPrefs::GetString("Country") == "Russia")
    if (SecondaryAdsManager* ads = SecondaryAdsManager::instance.Get()) ads->HideBanner();

  if (AsyncLoadType())
    SceneActivator();
  else
    ReloadPlayScene();
}

void LevelManager::LevelRestart() {
  PrefsManager::RetryCounter += 1;
  if (!MultiGap()) PlayerPrefs::SetInt("CameraZoom", 1);
  if (UIManager* hud = UIManager::Instance()) hud->isAsyncLoadType = false;
  spdlog::info("level {} restarted (retry {})", LevelID + 1, PrefsManager::RetryCounter);
  ReloadPlayScene();
}

void LevelManager::LevelFail() { LevelRestart(); }

void LevelManager::LevelRestartKeepProgress() {
  if (!MultiGap()) PlayerPrefs::SetInt("CameraZoom", 1);
  ReloadPlayScene();
  if (PrefsManager* prefs = PrefsManager::Instance()) prefs->BuildPrefsDeleter(true);
}

void LevelManager::AbandonAttempt() {
  PlayerPrefs::SetInt("CameraZoom", 0);
  SaveThenRemoveBuild(true);
  DeleteIfPresent("TyreLimit");
  DeleteIfPresent("WeightLimit");
  DeleteIfPresent("PlatformLimit");
  DeleteIfPresent(PrefKey(&PrefsManager::skipLevel, "SkipLevel"));
  PopUpPrefsDeleter();
  PrefsManager::RetryCounter = 0;
  PrefsManager::RetryCounterBool = true;
  spdlog::info("level {} left for the map", LevelID + 1);
}

void LevelManager::PreLevel() {
  const int stored = PlayerPrefs::GetInt("LevelID");
  // Going back a level replays it: the furthest level unlocked stays.
  if (stored > 0) {
    PlayerPrefs::SetInt("LevelID", stored - 1);
    LevelID = PlayerPrefs::GetInt("LevelID");
    LevelNum = PlayerPrefs::GetInt("LevelNum");
  }
  PlayerPrefs::SetInt("CameraZoom", 0);
  SaveThenRemoveBuild(true);
  PopUpPrefsDeleter();
  LevelRestart();
}

void LevelManager::SkipLevelCheckpoint() {
  if (SecondaryAdsManager::InRussia()) {
    // The second network grants the reward through the ad manager; with no ad loaded nothing happens but a
    // notice, and the retry stays.
    if (SecondaryAdsManager* ads = SecondaryAdsManager::instance.Get()) ads->ShowRewardedAd();
    else AdProvider::Say("No ad available right now");
    return;
  }
  TessarkAdManage* ads = TessarkAdManage::Instance();
  if (ads && ads->RewardAdsLoadedStatus()) {
    ads->ShowRewardedAd();  // its reward calls AfterAd
    return;
  }
  spdlog::info("no rewarded ad ready; the checkpoint skip is granted at once");
  AdProvider::Say("No ad available: skipped for free");
  AfterAd();
}

void LevelManager::AfterAd() {
  PlayerPrefs::SetInt(PrefKey(&PrefsManager::levelFailCount, "levelFailCount"), 1);
  Taskbar* bar = Bar();
  if (bar) SendLevelEvent(bar->TaskCompleteCount, LevelState::Skipped);
  const int c = PlayerPrefs::GetInt("TaskCompleteCount");
  CarManager* hub = CarManager::Instance();
  const int checkpoints = hub ? int(hub->CheckPointsObj.size()) : 0;
  if (c >= checkpoints) {
    LevelComplete();
    return;
  }
  SkipTo(c + 1);
}

void LevelManager::SkipTo(int next) {
  if (Taskbar* bar = Bar()) bar->TaskCompleteCount = next;
  PlayerPrefs::SetInt(PrefKey(&PrefsManager::skipLevel, "SkipLevel"), next);
  PlayerPrefs::SetInt("TaskCompleteCount", next);
  PlayerPrefs::SetInt("StartingAngleIndex", next);
  PlayerPrefs::SetInt("CheckPoint", next - 1);
  PlayerPrefs::SetInt("CameraZoom", 0);
  SaveThenRemoveBuild(false);
  PopUpPrefsDeleter();
  spdlog::info("level {}: skipped to checkpoint {}", LevelID + 1, next);
  if (AsyncLoadType())
    SceneActivator();
  else
    ReloadPlayScene();
}

void LevelManager::TestStartingAngles() {
  PlayerPrefs::SetInt(PrefKey(&PrefsManager::levelFailCount, "levelFailCount"), 1);
  if (Bar()) Invoke("TestStartingAngles_EventCaller", 4.0f);
  CarManager* hub = CarManager::Instance();
  const int checkpoints = hub ? int(hub->CheckPointsObj.size()) : 0;
  if (TestStartingAngle > checkpoints) return;
  SkipTo(TestStartingAngle);
}

void LevelManager::TestStartingAngles_EventCaller() {
  if (Taskbar* bar = Bar()) SendLevelEvent(bar->TaskCompleteCount, LevelState::Skipped);
}

void LevelManager::SceneLoader() {
  if (!AsyncLoadType() || _asyncOperation) return;
  _asyncOperation = engine::SceneManager::LoadSceneAsync(gameObject()->scene()->name());
  if (_asyncOperation) _asyncOperation->allowSceneActivation = false;
}

void LevelManager::StartAsyncActivation() { StartCoroutine(AsyncActivation()); }

engine::Routine LevelManager::AsyncActivation() {
  engine::Ref<LevelManager> self(this);
  if (UIManager* hud = UIManager::Instance())
    if (engine::GameObject* panel = hud->LevelCompletePanel.Get())
      if (auto* complete = panel->GetComponent<LevelCompletePanel>())
        if (loadingCanvas* loading = complete->_loadingCanvas.Get()) loading->gameObject()->SetActive(true);
  if (LogoCanvas* logo = LogoCanvas::Instance()) logo->MainMenuAnimateEnabler();
  co_await engine::WaitForSeconds(1.6f);
  while (self && self->_asyncOperation && !self->_asyncOperation->isDone()) {
    if (self->_asyncOperation->progress() >= 0.9f) self->_asyncOperation->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
}

void LevelManager::Play() { engine::SceneManager::LoadScene(1); }

void LevelManager::ButtonClicked() {
  if (UIManager* hud = UIManager::Instance()) hud->ButtonClicked();
}

void LevelManager::ButtonClickedHome() {
  if (SoundsManager* sounds = SoundsManager::Instance())
    if (engine::AudioSource* click = sounds->Sound(SoundType::ButtonClick)) click->Play();
}
