#pragma once
/// The engine: loaded scenes, the frame loop, time, delayed calls, routines, destroys and systems.
///
/// One frame, in order:
///  1. Start for components that have not started yet;
///  2. each due fixed step (accumulated scaled time, fixedDeltaTime each): FixedUpdate, the FixedStep systems
///     (physics and its events), routines waiting for the fixed step, then delayed calls and routines whose
///     scaled wait the step's time reaches;
///  3. Input systems; 4. Start again for anything made since; Update;
///  5. delayed calls that are due (zero delays from this frame), then routines waiting on frames, conditions or
///     real time;
///  6. Tween systems; 7. LateUpdate; 8. Render systems, then the frame-drawn hook (the window shows the frame);
///  9. end-of-frame routines, EndOfFrame systems;
///  10. queued destroys, then requested scene loads and unloads.
///
/// Scaled waits (Invoke, WaitForSeconds, delayed Destroy) run on the step clock, fixedTime: whatever the frame
/// rate, they land between the same two physics steps, so what they do to bodies is the same on every device.
/// RestartFixedClock at a level's placement makes its steps start from a clean phase on every path.
///
/// Exactly one engine exists at a time; game code reaches it through the static facades (Time, SceneManager,
/// GameObject::Find…), which use Engine::Current(). That pointer is the one global of the runtime.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class PrefsStore;
class Component;
class Behaviour;
class InvokeQueue;
class RoutineScheduler;
class UpdateLists;

struct EngineConfig {
  std::filesystem::path assetsDir;
  /// Where the preference store and the log live.
  std::filesystem::path dataDir;
  /// Frame source; a FixedFrameClock(1/60) when empty.
  std::unique_ptr<Clock> clock;
  bool headless = true;
  /// Log to the console too (the file in dataDir is always written).
  bool consoleLog = true;
  /// Open the preference store in dataDir (tests may run without).
  bool openPrefs = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine, or nullptr.
  static Engine* Current();

  /// Runs one frame of the clock's length.
  void Frame();
  /// Runs one frame of exactly `seconds` (unscaled).
  void FrameWithDelta(double seconds);
  void RunFrames(int n);
  /// Runs frames until at least `seconds` of unscaled time have passed.
  void RunSeconds(double seconds);
  /// Set by the app (window closed, back key): the main loop ends after this frame.
  void RequestQuit() { m_quit = true; }
  bool QuitRequested() const { return m_quit; }
  /// Called right after each frame's Render phase, before end-of-frame work, destroys and scene loads: the window
  /// shows the frame there, so a scene load asked for this frame does not hold its picture back. Empty: none.
  void SetFrameDrawnHook(std::function<void()> hook) { m_frameDrawn = std::move(hook); }

  // Time.
  float deltaTime() const { return m_inFixed ? m_fixedDelta : float(m_delta); }
  float unscaledDeltaTime() const { return float(m_unscaledDelta); }
  double time() const { return m_inFixed ? m_fixedTime : m_time; }
  double unscaledTime() const { return m_unscaledTime; }
  float fixedDeltaTime() const { return m_fixedDelta; }
  double fixedTime() const { return m_fixedTime; }
  /// Fixed steps run since the engine started.
  uint64_t fixedStepCount() const { return m_fixedSteps; }
  /// Drops the part of a step accumulated so far, so the next step comes a whole fixedDeltaTime of scaled time
  /// from now. Called where a level is placed: every path into a level then steps it alike.
  void RestartFixedClock() { m_accumulator = 0; }
  float timeScale() const { return m_timeScale; }
  void SetTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
  uint64_t frameCount() const { return m_frameCount; }
  bool InFixedStep() const { return m_inFixed; }
  Clock& clock() { return *m_config.clock; }
  /// Frames come from `clock` from the next frame on (tests and the bot try runs at several frame rates).
  void SetClock(std::unique_ptr<Clock> clock) {
    if (clock) m_config.clock = std::move(clock);
  }
  bool headless() const { return m_config.headless; }

  // Content.
  const ProjectSettings& project() const { return m_project; }
  PrefabLibrary& prefabs() { return m_prefabs; }
  const std::filesystem::path& assetsDir() const { return m_config.assetsDir; }
  const std::filesystem::path& dataDir() const { return m_config.dataDir; }
  PrefsStore* prefs() { return m_prefs.get(); }
  /// Problems found while starting (project file, store) for the app to report.
  const std::vector<std::string>& startupProblems() const { return m_startupProblems; }

  // Scenes.
  /// Loads a scene at once (outside the frame; the app and tests start with it). False on bad content.
  bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads every loaded scene at once (objects kept across loads stay); outside the frame only.
  void UnloadAllScenesNow() {
    while (!m_scenes.empty()) UnloadSceneNow(m_scenes.back().get());
  }
  /// Destroys the objects kept across loads too, at once, outside the frame: with UnloadAllScenesNow, the state of
  /// a fresh launch (tests and the bot start each run so).
  void DestroyKeptObjectsNow();
  /// Makes an empty scene and makes it active (tests build worlds in code).
  Scene* CreateScene(const std::string& name);
  Scene* activeScene() const { return m_activeScene; }
  void SetActiveScene(Scene* s) { m_activeScene = s; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_scenes; }
  /// The hidden scene of objects kept across loads.
  Scene* dontDestroyScene() const { return m_keepScene.get(); }
  Scene* FindScene(const std::string& name) const;
  void RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
  void RequestUnload(const std::string& name, std::shared_ptr<AsyncOperation> op);
  /// Calls f for every object of every loaded scene (and the kept scene), in scene then creation order.
  template <class F> void ForEachObject(F&& f) const;

  // Systems.
  template <class T> T* GetSystem() const {
    for (auto& s : m_systems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  void AddSystem(std::unique_ptr<EngineSystem> s);

  // Used by the object model; game code goes through GameObject, Behaviour and the free functions.
  void QueueDestroy(Object* o);
  void QueueDestroy(Object* o, float delay);
  void DestroyNow(Object* o);
  void OnComponentActivated(Component* c);
  void OnComponentDeactivated(Component* c);
  void OnComponentRemoved(Component* c);
  InvokeQueue& invokes() { return *m_invokes; }
  RoutineScheduler& routines() { return *m_routines; }
  /// Bumps on every object creation, destruction, activation or tag change; lets lookups cache.
  uint64_t worldVersion() const { return m_worldVersion; }
  void TouchWorld() { ++m_worldVersion; }
  /// Live components by type, so that a search for a type nothing is costs nothing (a manager looked up by
  /// every copy in a level that has none was a search of the whole level per copy).
  void CountComponent(Component* c, int delta);
  /// False when no live component is a T (of `type`); true when one may be.
  bool MayHold(const TypeInfo* type) const;

 private:
  void RunStarts();
  void RunPhase(FramePhase p);
  void FlushDestroys();
  void RunDelayedDestroys();
  void FlushSceneRequests();
  void DestroyObjectTree(GameObject* go);
  void DestroyComponent(Component* c);
  bool InstantiateScene(const std::string& name, LoadSceneMode mode);
  void UnloadSceneNow(Scene* s);

  EngineConfig m_config;
  ProjectSettings m_project;
  PrefabLibrary m_prefabs;
  std::unique_ptr<PrefsStore> m_prefs;
  std::vector<std::string> m_startupProblems;

  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_keepScene;
  Scene* m_activeScene = nullptr;

  std::unique_ptr<UpdateLists> m_lists;
  std::unique_ptr<InvokeQueue> m_invokes;
  std::unique_ptr<RoutineScheduler> m_routines;
  std::vector<std::unique_ptr<EngineSystem>> m_systems;
  std::function<void()> m_frameDrawn;

  struct DelayedDestroy { Handle h; double due; };
  std::vector<Handle> m_destroyQueue;
  std::vector<Handle> m_pendingStart;
  std::vector<DelayedDestroy> m_delayedDestroys;
  struct SceneRequest { bool unload; std::string name; LoadSceneMode mode; std::shared_ptr<AsyncOperation> op; uint64_t frame; };
  std::vector<SceneRequest> m_sceneRequests;

  double m_delta = 0, m_unscaledDelta = 0, m_time = 0, m_unscaledTime = 0, m_fixedTime = 0, m_accumulator = 0;
  float m_fixedDelta = 0.02f;
  float m_maxDelta = 1.0f / 3.0f;
  float m_timeScale = 1;
  uint64_t m_frameCount = 0;
  uint64_t m_fixedSteps = 0;
  uint64_t m_worldVersion = 0;
  std::vector<uint32_t> m_liveByType;          // by TypeInfo::index
  std::vector<const TypeInfo*> m_liveTypes;    // the types counted so far
  std::vector<bool> m_listedTypes;             // by TypeInfo::index: in m_liveTypes
  uint32_t m_liveUntyped = 0;
  bool m_inFixed = false;
  bool m_quit = false;
  int64_t m_startWall = 0;
};

}  // namespace engine

#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"

template <class F>
void engine::Engine::ForEachObject(F&& f) const {
  for (auto& s : m_scenes)
    for (size_t i = 0; i < s->objects().size(); ++i) f(s->objects()[i].get());
  for (size_t i = 0; i < m_keepScene->objects().size(); ++i) f(m_keepScene->objects()[i].get());
}
