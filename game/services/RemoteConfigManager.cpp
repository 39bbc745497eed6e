#include "game/services/RemoteConfigManager.h"

GAPCAR_REFLECT(RemoteConfigManager, engine::Behaviour) {
  t.Field("dependencyStatus", &RemoteConfigManager::dependencyStatus);
}

std::string RemoteConfigManager::LevelEventName(int LevelNumber, int CheckpointNumber, LevelState state) {
  const int s = static_cast<int>(state);
  const std::string& word = (s >= 0 && s < int(states.size())) ? states[size_t(s)] : states[0];
  return "Level_" + std::to_string(LevelNumber) + "_Checkpoint_" + std::to_string(CheckpointNumber) + "_" + word;
}

void RemoteConfigManager::SendLevelEvent(int LevelNumber, int CheckpointNumber, LevelState state) {
  eventName = LevelEventName(LevelNumber, CheckpointNumber, state);
  StartCoroutine(SendLevelEventRoutine(LevelNumber, CheckpointNumber, state));
}

engine::Routine RemoteConfigManager::SendLevelEventRoutine(int LevelNumber, int CheckpointNumber, LevelState state) {
  engine::Ref<RemoteConfigManager> self(this);
  co_await engine::WaitUntil([self] { return self && self->analyticsInitialized; });
  std::string name = LevelEventName(LevelNumber, CheckpointNumber, state);
  if (Analytics_Ready)
    LogNamedEvent(name);
  else
    spdlog::info("analytics not ready: level event {} dropped", name);
}

void RemoteConfigManager::LogNamedEvent(const std::string& key) {
  if (Analytics_Ready) {
    spdlog::info("analytics event {} value=true", key);
    return;
  }
  if (RemoteConfigManager* r = Instance()) r->analyticsInitialized = true;
}
