/*
 * Seeds the preferences store from JSON config files and reports level progress as named events in
 * the local event log. Awake fills the store, and Start keeps one manager across scene loads.
 * InitAnalytics starts an asynchronous check that ends by setting the static Analytics_Ready, and
 * the event methods test that flag before they write to the log. SendLevelEvent waits in a
 * coroutine for the check to have been started, while LogNamedEvent starts it itself when the flag
 * is not set.
 */
#include "game/services/RemoteConfigManager.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/EventLog.h"
#include "game/services/ServiceSettings.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(RemoteConfigManager, engine::Behaviour) {
  t.Field("dependencyStatus", &RemoteConfigManager::dependencyStatus);
}

void RemoteConfigManager::Awake() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  // The data dir's file first: its values are the remote ones and stand over the shipped defaults.
  if (!e->dataDir().empty() && std::filesystem::exists(e->dataDir() / kRemoteFile))
    ApplyDefaults(e->dataDir() / kRemoteFile, true);
  if (!e->assetsDir().empty()) ApplyDefaults(e->assetsDir() / kConfigFile);
}

bool RemoteConfigManager::ApplyDefaults(const std::filesystem::path& file, bool overwrite) {
  const std::string name = file.string();
  std::ifstream in(file);
  if (!in) {
    spdlog::error("{}: the remote-config values cannot be read", name);
    return false;
  }
  // With exceptions turned off, malformed or empty text comes back as a discarded value, so the
  // next test handles it along with valid JSON that is not an object.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    spdlog::error("{}: not a JSON object", name);
    return false;
  }
  const auto defaults = doc.find("defaults");
  if (defaults == doc.end() || !defaults->is_object()) {
    spdlog::error("{}:/defaults: expected an object of key-value pairs", name);
    return false;
  }
  bool ok = true;
  for (const auto& [key, v] : defaults->items()) {
    // A bad entry is skipped and makes the result false, but the good entries around it are still
    // written: of 1, true and "a", only the boolean is refused.
    if (!v.is_number() && !v.is_string()) {
      spdlog::error("{}:/defaults/{}: expected an integer, a number or a text, got {}", name, key, v.dump());
      ok = false;
      continue;
    }
    if (!overwrite && PlayerPrefs::HasKey(key)) continue;
    // Integers are tested first because is_number also holds for them: 3 is stored as an int, 3.0
    // as a float.
    if (v.is_number_integer())
      PlayerPrefs::SetInt(key, v.get<int>());
    else if (v.is_number())
      PlayerPrefs::SetFloat(key, v.get<float>());
    else
      PlayerPrefs::SetString(key, v.get<std::string>());
  }
  return ok;
}

std::string RemoteConfigManager::LevelEventName(int LevelNumber, int CheckpointNumber, LevelState state) {
  const int s = static_cast<int>(state);
  // A state outside 0 to 4 takes the first word, so a cast from a stray integer gives "Started"
  // instead of reading past the array.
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
  // The name is built again from the arguments, since eventName is shared and a later
  // SendLevelEvent may have replaced it during the wait.
  std::string name = LevelEventName(LevelNumber, CheckpointNumber, state);
  if (Analytics_Ready)
    LogNamedEvent(name);
  else
    spdlog::info("analytics not ready: level event {} dropped", name);
}

void RemoteConfigManager::Start() {
  RemoteConfigManager* first = Instance();
  if (first && first != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
}

void RemoteConfigManager::Update() {
  if (engine::Input::backPressed())
    if (engine::Engine* e = engine::Engine::Current()) e->RequestQuit();
}

void RemoteConfigManager::InitAnalytics() {
  // Only a passed check with an open log ends here; after a failed one a new call runs the check
  // again.
  if (Analytics_Ready && EventLog::Open()) return;
  analyticsInitialized = true;
  StartCoroutine(DependencyCheck());
}

engine::Routine RemoteConfigManager::DependencyCheck() {
  const ServiceSettings& settings = ServiceSettings::Get();
  const int forced = settings.analyticsDependencyStatus;
  co_await engine::WaitForSecondsRealtime(float(settings.analyticsCheckSeconds));
  // The service's dependencies are the local event log; a forced status stands in for a failing service.
  dependencyStatus = forced != 0 ? forced : (EventLog::Open() ? 0 : 7);
  if (dependencyStatus == 0) {
    InitializeAnalytics();
    Analytics_Ready = true;
  } else {
    Analytics_Ready = false;
    spdlog::error("analytics unavailable: dependency status {}", dependencyStatus);
  }
}

void RemoteConfigManager::InitializeAnalytics() { spdlog::info("analytics collection on: {}", EventLog::File().string()); }

void RemoteConfigManager::LogNamedEvent(const std::string& key) {
  if (Analytics_Ready) {
    spdlog::info("analytics event {} value=true", key);
    EventLog::Append(key);
    return;
  }
  if (RemoteConfigManager* r = Instance()) r->InitAnalytics();
}
