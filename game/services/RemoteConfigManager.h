#pragma once
// The analytics singleton: level-progress events named from the level, the checkpoint and a state word.
// This is the receiving side the car and the HUD call into; the analytics service itself (dependency check,
// delivery) belongs with the services.
#include <array>
#include <filesystem>
#include <string>

#include "engine/core/Core.h"

/// State word of a level event.
enum class LevelState : int32_t { Started = 0, Completed = 1, Failed = 2, Retried = 3, Skipped = 4 };

class RemoteConfigManager : public engine::Singleton<RemoteConfigManager> {
 public:
  /// Last result of the service's dependency check (0: available; 7: unavailable for another reason).
  int32_t dependencyStatus = 7;
  /// A dependency check has been started.
  bool analyticsInitialized = false;

  static inline const std::array<std::string, 5> states{"Started", "Completed", "Failed", "Retried", "Skipped"};
  /// The service reported its dependencies available.
  static inline bool Analytics_Ready = false;
  /// The name of the last level event asked for ("Level_4_Checkpoint_0_Started").
  static inline std::string eventName;

  /// The game's shipped remote-config values, relative to the assets folder.
  static inline const char* kConfigFile = "config/remote_config.json";

  /// Fills the store with the shipped config values before any level component reads them.
  void Awake() override;
  /// The remote values, in the data dir: a designer switches a mode (gift mode's "LevelIterator") without a build.
  static inline const char* kRemoteFile = "remote_config.json";

  /// Writes each value of the file's "defaults" into the store under its own key, unless the store already holds
  /// that key (a value fetched or set earlier stands) and `overwrite` is false. False, with a located error
  /// logged, when the file is bad.
  static bool ApplyDefaults(const std::filesystem::path& file, bool overwrite = false);

  /// "Level_" L "_Checkpoint_" C "_" state.
  static std::string LevelEventName(int LevelNumber, int CheckpointNumber, LevelState state);

  /// Starts SendLevelEventRoutine on this singleton, so the event outlives a scene reload.
  void SendLevelEvent(int LevelNumber, int CheckpointNumber, LevelState state);
  /// Waits until a dependency check has started, then logs the event when the service is ready (else drops it).
  engine::Routine SendLevelEventRoutine(int LevelNumber, int CheckpointNumber, LevelState state);
  /// Logs a named event with "value" = "true" when ready; otherwise starts the check and drops the event.
  static void LogNamedEvent(const std::string& key);
  /// A named event (the shop's), through LogNamedEvent.
  static void SendNamedEvent(const std::string& name) { LogNamedEvent(name); }
  /// Starts the dependency check and marks it started at once; the result comes a moment later (the service's
  /// settings give the delay and, for tests and scripts, a forced status): 0 when the local event log opens.
  void InitAnalytics();
  /// Enables collection once the check passed.
  void InitializeAnalytics();
  /// The first manager survives scene loads; a later copy destroys itself.
  void Start() override;
  /// The device's back key quits the app.
  void Update() override;

 private:
  engine::Routine DependencyCheck();
};
