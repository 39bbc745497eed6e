#pragma once
// The level counters of the play scene and what completing, failing, restarting and skipping do to the stored
// counters before the play scene is reloaded. Every level attempt is one load of the play scene; a reload takes
// effect at the end of the frame, so code after a reload request still runs in the old scene.
#include <memory>

#include "engine/core/Core.h"
#include "engine/tween/ContentEvent.h"

class LevelManager : public engine::Singleton<LevelManager> {
 public:
  /// Index, from 0, of the level being played (stored "LevelID").
  int32_t LevelID = 0;
  /// Index of the furthest unlocked level (stored "LevelNum").
  int32_t LevelNum = 0;
  /// Index of the level the player has just started.
  int32_t levelIndexNo = 0;
  /// Designer test mode: start the level at checkpoint TestStartingAngle.
  int32_t TestStartingAngle = 0;
  bool TestStartingAngleBool = false;
  /// The background load of the play scene, held before activation; empty until SceneLoader starts one.
  std::shared_ptr<engine::AsyncOperation> _asyncOperation;

  /// Raised at every level completion; process-wide.
  static inline engine::ContentEvent LevelCompleted;

  void Awake() override;

  /// Advances the level counters (the furthest level never goes back; the next level is always the newest
  /// unlocked one), removes the build and the raised limits, and reloads.
  void LevelComplete();
  /// A retry: counts it, keeps the saved build (rebuilt in the new scene) and reloads.
  void LevelRestart();
  void LevelFail();
  /// Reloads without counting a retry, removing the build and the checkpoint progress.
  void LevelRestartKeepProgress();
  /// The failure panel's skip: a rewarded ad whose reward calls AfterAd (with no ad ready, AfterAd at once).
  void SkipLevelCheckpoint();
  /// The reward of the skip: the next scene load starts at the next checkpoint with an empty car; a skip at
  /// the last checkpoint completes the level.
  void AfterAd();
  /// The player left the level for the map: the attempt is given up, so whichever level is chosen next starts
  /// clean (no checkpoint progress, raised limits, saved build or retry count carried over).
  void AbandonAttempt();
  /// Goes back one level (none below index 0) and restarts; the furthest level unlocked stays.
  void PreLevel();
  /// Designer test skip to checkpoint TestStartingAngle.
  void TestStartingAngles();
  void TestStartingAngles_EventCaller();
  /// Starts the background load of the play scene when the HUD asks for one (isAsyncLoadType) and none exists.
  void SceneLoader();
  /// Loads the scene with build index 1 (the play scene).
  void Play();
  void ButtonClicked();
  void ButtonClickedHome();

  /// The activation of the background load: the loading canvas and the logo, 1.6 s, then activation once the
  /// load is prepared. Nothing in the level flow starts it; content may (StartAsyncActivation).
  void StartAsyncActivation();

  // Called by name.
  /// 0.15 s after creation: the designer's starting-checkpoint test, once per process.
  void TestStartingAngleCheck();
  /// The reload of LevelComplete and AfterAd when the HUD uses background loads.
  void SceneActivator();

 private:
  /// Reloads the play scene at the end of the frame; a held background load is the reload when there is one.
  void ReloadPlayScene();
  /// AfterAd's and the test skip's move to checkpoint `next` (checkpoints passed after the move).
  void SkipTo(int next);
  engine::Routine AsyncActivation();
};
