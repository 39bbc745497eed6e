/*
 * Runs the frame loop and controls the lifetime of scenes, objects and components. A frame
 * advances the clocks, takes zero or more fixed steps, runs input, updates and rendering, then
 * frees queued objects and serves scene requests. Start calls, destruction and scene loads wait in
 * queues because hooks can change the object graph while it is being walked; objects are queued by
 * handle, and one that no longer resolves is skipped. Teardown relies on the routines and systems
 * still being there, so the destructor's order matters.
 */
#include "engine/core/QuitSignal.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scheduler.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Returns normally even after a throw, so callers carry on as if the hook had finished. Flags set
// before the call stay set: a component whose Awake threw still goes on to OnEnable.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
  // A fault in one component's hook must not take the frame down with it.
  try {
    f();
  } catch (const std::exception& e) {
    spdlog::error("{}: {}.{} threw: {}", c->gameObject() ? c->gameObject()->Path() : "?", c->GetTypeName(), hook, e.what());
  } catch (...) {
    spdlog::error("{}: {}.{} threw an unknown exception", c->gameObject() ? c->gameObject()->Path() : "?", c->GetTypeName(), hook);
  }
}
}  // namespace

Engine* Engine::Current() { return g_current; }

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)), m_prefabs(m_config.assetsDir) {
  GAPCAR_ASSERT(g_current == nullptr, "only one engine may run at a time");
  // From here on Current() answers, so the system factories called further down can already reach
  // the engine through it.
  g_current = this;
  if (!m_config.clock) m_config.clock = std::make_unique<FixedFrameClock>();
  Log::Init(m_config.dataDir, m_config.consoleLog);
  m_keepScene = std::make_unique<Scene>("DontDestroyOnLoad", -1);

  std::filesystem::path projectFile = m_config.assetsDir / "project.json";
  if (std::filesystem::exists(projectFile)) {
    m_project = ProjectSettings::Load(projectFile, m_startupProblems);
  } else {
    m_project = ProjectSettings::Defaults();
    if (!m_config.assetsDir.empty()) m_startupProblems.push_back(projectFile.string() + ": missing; using default tags and layers");
  }
  if (m_project.raw.contains("time") && m_project.raw["time"].is_object()) {
    const auto& t = m_project.raw["time"];
    // Only positive numbers replace the built-in value. A fixed delta of 0 would keep the step
    // loop in FrameWithDelta from ever ending, since each pass subtracts it from the accumulator.
    if (t.contains("fixedDeltaTime") && t["fixedDeltaTime"].is_number() && t["fixedDeltaTime"].get<float>() > 0)
      m_fixedDelta = t["fixedDeltaTime"].get<float>();
    if (t.contains("maximumDeltaTime") && t["maximumDeltaTime"].is_number() && t["maximumDeltaTime"].get<float>() > 0)
      m_maxDelta = t["maximumDeltaTime"].get<float>();
  }
  for (auto& p : m_startupProblems) spdlog::error("{}", p);

  if (m_config.openPrefs) {
    m_prefs = PrefsStore::Open(m_config.dataDir);
    if (!m_prefs) m_startupProblems.push_back("the preference store in " + m_config.dataDir.string() + " cannot be opened");
    PlayerPrefs::SetStore(m_prefs.get());
  }
  m_prefabs.Scan();

  m_lists = std::make_unique<UpdateLists>();
  m_invokes = std::make_unique<InvokeQueue>();
  m_routines = std::make_unique<RoutineScheduler>();
  for (auto& [name, factory] : SystemRegistry::Factories()) AddSystem(factory(*this));
  m_startWall = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Engine::DestroyKeptObjectsNow() {
  // Handles, not pointers: destroying one root frees its children, which are in the same list.
  std::vector<Handle> roots;
  for (auto& o : m_keepScene->objects())
    if (!o->transform()->parent()) roots.push_back(o->GetHandle());
  for (Handle h : roots)
    if (auto* o = static_cast<GameObject*>(ObjectDB::Resolve(h))) DestroyObjectTree(o);
}

Engine::~Engine() {
  while (!m_scenes.empty()) UnloadSceneNow(m_scenes.back().get());
  // Destroying objects stops their routines and notifies the systems, so both must outlive the
  // scenes and the kept objects. PlayerPrefs drops its pointer before the store is freed, and
  // g_current is cleared last so that component destructors can still lower the live counts.
  DestroyKeptObjectsNow();
  m_routines.reset();
  m_systems.clear();
  PlayerPrefs::SetStore(nullptr);
  m_prefs.reset();
  g_current = nullptr;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> s) {
  if (!s) return;
  m_systems.push_back(std::move(s));
  // The stable sort keeps systems of equal Order in the order they were added.
  std::stable_sort(m_systems.begin(), m_systems.end(), [](auto& a, auto& b) { return a->Order() < b->Order(); });
}

void Engine::RunPhase(FramePhase p) {
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->Run(p);
}

void Engine::Frame() { FrameWithDelta(m_config.clock->NextFrameSeconds()); }

void Engine::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void Engine::RunSeconds(double seconds) {
  // The 1e-9 margin keeps rounding in the summed frame times from adding an extra frame at the
  // end.
  double end = m_unscaledTime + seconds - 1e-9;
  while (m_unscaledTime < end) Frame();
}

void Engine::FrameWithDelta(double seconds) {
  if (QuitSignal() != 0) m_quit = true;
  ++m_frameCount;
  m_unscaledDelta = seconds;
  m_unscaledTime += seconds;
  // The cap applies before the scale and limits how many fixed steps a long frame can cause. With
  // a cap of 0.1 and a scale of 0.5, a 1 second frame gives a delta of 0.05, while unscaled time
  // still moves by the full second.
  m_delta = std::min(seconds, double(m_maxDelta)) * m_timeScale;
  m_time += m_delta;
  RunStarts();

  m_accumulator += m_delta;
  // With a fixed delta of 0.02, an accumulator of 0.05 runs two steps and carries about 0.01 into
  // the next frame. The 1e-9 tolerance lets a step run when rounding leaves the sum just short.
  while (m_accumulator + 1e-9 >= m_fixedDelta) {
    m_accumulator -= m_fixedDelta;
    ++m_fixedSteps;
    // Multiplying the step count avoids the drift that repeated addition would build up.
    m_fixedTime = double(m_fixedSteps) * double(m_fixedDelta);
    m_inFixed = true;
    m_lists->ForEach(UpdateLists::Fixed, [](Component* c) {
      if (c->m_started) Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    });
    RunPhase(FramePhase::FixedStep);
    m_routines->ResumeFixed();
    m_invokes->RunDue(m_fixedTime);
    m_routines->ResumeTimed(m_fixedTime, m_fixedSteps);
    RunDelayedDestroys();
    m_inFixed = false;
  }
  // A step taken through the tolerance can leave a tiny negative remainder.
  if (m_accumulator < 0) m_accumulator = 0;

  RunPhase(FramePhase::Input);
  // Fixed steps and input systems may have activated components since the first pass; they need
  // Start before the Update pass, which skips anything not started.
  RunStarts();
  m_lists->ForEach(UpdateLists::Frame, [](Component* c) {
    if (c->m_started) Guarded(c, "Update", [c] { c->Update(); });
  });
  // Also runs outside the fixed loop, so a call added during Update with no delay, already due at
  // the current fixed time, need not wait for another step.
  m_invokes->RunDue(m_fixedTime);
  m_routines->ResumeFrame(m_fixedTime, m_unscaledTime, m_frameCount, m_fixedSteps);
  RunDelayedDestroys();
  RunPhase(FramePhase::Tweens);
  m_lists->ForEach(UpdateLists::Late, [](Component* c) {
    if (c->m_started) Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
  });
  RunPhase(FramePhase::Render);
  if (m_frameDrawn) m_frameDrawn();
  m_routines->ResumeEndOfFrame();
  RunPhase(FramePhase::EndOfFrame);
  FlushDestroys();
  FlushSceneRequests();
  // Unloading and loading scenes runs hooks, which may queue more destruction; this second pass
  // clears it in the same frame.
  FlushDestroys();
  if (m_prefs) m_prefs->Tick(m_unscaledTime);
}

void Engine::RunDelayedDestroys() {
  if (m_delayedDestroys.empty()) return;
  // The tolerance absorbs float rounding. With a fixed delta of 0.02, five steps reach
  // 0.0999999978, while a delay of 0.1 from time 0 is due at 0.1000000015; without the margin it
  // would wait for a sixth step. Due objects only move to the destroy queue here, and clearing the
  // handle marks the entry for removal below.
  for (auto& d : m_delayedDestroys)
    if (d.due <= m_fixedTime + 1e-6) {
      if (Object* o = ObjectDB::Resolve(d.h)) QueueDestroy(o);
      d.h = {};
    }
  std::erase_if(m_delayedDestroys, [](const DelayedDestroy& d) { return d.h.IsNull(); });
}

// ---- live components by type

void Engine::CountComponent(Component* c, int delta) {
  const TypeInfo* t = c->m_type;
  if (!t) {
    // A type outside the registry may be anything: while one lives, every search runs.
    if (delta > 0 && !c->m_counted) {
      ++m_liveUntyped;
      c->m_counted = true;
    } else if (delta < 0 && c->m_counted && m_liveUntyped > 0) {
      --m_liveUntyped;
      c->m_counted = false;
    }
    return;
  }
  if (delta > 0) {
    if (c->m_counted) return;
    if (t->isA.empty()) {
      // Once per type for the process: an instance at hand answers for every registered type.
      const std::vector<const TypeInfo*> all = TypeRegistry::Get().All();
      // Entry i tells whether this type is an instance of the registered type with index i,
      // derived types included, so MayHold can answer without touching any object.
      t->isA.assign(all.size(), false);
      for (const TypeInfo* other : all)
        if (other->isInstance) t->isA[other->index] = other->isInstance(c);
    }
    if (m_liveByType.size() <= t->index) m_liveByType.resize(t->index + 1, 0);
    // A type is listed the first time one is made; its count may go back to zero and up again.
    if (m_liveByType[t->index]++ == 0 && !(t->index < m_listedTypes.size() && m_listedTypes[t->index])) {
      if (m_listedTypes.size() <= t->index) m_listedTypes.resize(t->index + 1, false);
      m_listedTypes[t->index] = true;
      m_liveTypes.push_back(t);
    }
    c->m_counted = true;
  } else if (c->m_counted && t->index < m_liveByType.size() && m_liveByType[t->index] > 0) {
    --m_liveByType[t->index];
    c->m_counted = false;
  }
}

// Answers whether a search for the type could find anything. False is certain, true only means the
// search must run: an untyped component is alive, or some live type matches or cannot be ruled
// out.
bool Engine::MayHold(const TypeInfo* type) const {
  if (!type || m_liveUntyped > 0) return true;
  for (const TypeInfo* t : m_liveTypes) {
    if (m_liveByType[t->index] == 0) continue;
    // An index beyond the table belongs to a type registered after the table was built, so the
    // answer has to be a cautious true.
    if (type->index >= t->isA.size() || t->isA[type->index]) return true;
  }
  return false;
}

// ---- component activation

void Engine::OnComponentActivated(Component* c) {
  if (c->m_destroyQueued) return;
  if (!c->m_awoken) {
    c->m_awoken = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
    // Awake may have deactivated the object or begun its destruction; then OnEnable must not
    // follow. If Awake enabled the behaviour itself, the nested call has already sent OnEnable and
    // the m_enabledCalled check below stops a second one.
    if (!c->gameObject()->activeInHierarchy() || c->m_destroyQueued) return;
  }
  if (auto* b = detail::ComponentAs<Behaviour>(c); b && !b->enabled()) return;
  if (c->m_enabledCalled) return;
  // Set before the hook runs, so a behaviour that disables itself inside OnEnable still gets its
  // matching OnDisable and is not queued for Start.
  c->m_enabledCalled = true;
  const TypeInfo* t = c->m_type;
  // Without type information the overrides are unknown, so the component joins all three lists.
  if (!t || t->hasFixedUpdate) m_lists->Add(UpdateLists::Fixed, c);
  if (!t || t->hasUpdate) m_lists->Add(UpdateLists::Frame, c);
  if (!t || t->hasLateUpdate) m_lists->Add(UpdateLists::Late, c);
  Guarded(c, "OnEnable", [c] { c->OnEnable(); });
  if (!c->m_started && c->m_enabledCalled) m_pendingStart.push_back(c->GetHandle());
}

void Engine::OnComponentDeactivated(Component* c) {
  if (!c->m_enabledCalled) return;
  c->m_enabledCalled = false;
  m_lists->Remove(UpdateLists::Fixed, c);
  m_lists->Remove(UpdateLists::Frame, c);
  m_lists->Remove(UpdateLists::Late, c);
  Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::OnComponentRemoved(Component* c) {
  m_lists->Remove(UpdateLists::Fixed, c);
  m_lists->Remove(UpdateLists::Frame, c);
  m_lists->Remove(UpdateLists::Late, c);
}

void Engine::RunStarts() {
  while (!m_pendingStart.empty()) {
    // Start may activate further components, which append to m_pendingStart. Swapping the list out
    // keeps this iteration valid, and the outer loop picks up the newcomers in the same pass.
    std::vector<Handle> batch;
    batch.swap(m_pendingStart);
    for (Handle h : batch) {
      auto* c = static_cast<Component*>(ObjectDB::Resolve(h));
      if (!c || c->m_started || !c->m_enabledCalled) continue;  // re-queued when it is enabled again
      c->m_started = true;
      Guarded(c, "Start", [c] { c->Start(); });
    }
  }
}

// ---- destruction

void Engine::QueueDestroy(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    if (go->m_destroyQueued) return;
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (c->m_destroyQueued) return;
    if (dynamic_cast<Transform*>(c)) {
      spdlog::error("{}: a Transform cannot be destroyed; destroy its object", c->gameObject()->Path());
      return;
    }
  }
  // The object lives on until FlushDestroys, so pointers to it remain usable for the rest of the
  // frame's updates. The argument must not be null.
  m_destroyQueue.push_back(o->GetHandle());
}

void Engine::QueueDestroy(Object* o, float delay) {
  if (delay <= 0) return QueueDestroy(o);
  m_delayedDestroys.push_back({o->GetHandle(), m_fixedTime + delay});
}

void Engine::DestroyNow(Object* o) {
  if (auto* go = dynamic_cast<GameObject*>(o)) DestroyObjectTree(go);
  else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponent(c);
}

void Engine::FlushDestroys() {
  // Destroy hooks may queue more; keep going until the queue stays empty.
  for (int guard = 0; !m_destroyQueue.empty() && guard < 1000; ++guard) {
    // Each round takes the whole queue, so hooks can add to it freely. After 1000 rounds the
    // remainder stays queued for the next flush, which bounds hooks that keep queuing more.
    std::vector<Handle> batch;
    batch.swap(m_destroyQueue);
    for (Handle h : batch)
      if (Object* o = ObjectDB::Resolve(h)) DestroyNow(o);
  }
}

void Engine::DestroyComponent(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;
  GameObject* go = c->gameObject();
  c->m_destroyQueued = true;
  OnComponentDeactivated(c);
  if (c->m_awoken) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
  OnComponentRemoved(c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) m_routines->StopAll(b);
  auto& comps = go->m_components;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    // Ownership leaves the object's list before the component is freed, so its destructor does not
    // run while the list still holds it.
    std::unique_ptr<Component> doomed = std::move(*it);
    comps.erase(it);
    doomed.reset();
  }
  TouchWorld();
}

void Engine::DestroyObjectTree(GameObject* go) {
  std::vector<GameObject*> tree;
  go->CollectDescendants(tree);
  // Marking the whole tree first makes QueueDestroy ignore requests from the hooks below for
  // objects already going away.
  for (GameObject* o : tree) o->m_destroyQueued = true;
  go->RecomputeActive(false, false);  // OnDisable through the tree; routines end
  for (GameObject* o : tree) m_routines->StopAllOfObject(o);
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->m_components.size(); ++i) {
      Component* c = o->m_components[i].get();
      c->m_destroyQueued = true;
      if (c->m_awoken) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
      OnComponentRemoved(c);
    }
  for (GameObject* o : tree)
    for (auto& s : m_systems) s->OnObjectDestroyed(o);
  Transform* parent = go->transform()->parent();
  // Detached before the notification, so the parent's components see the child list without this
  // object.
  go->transform()->DetachFromParent();
  if (parent)
    for (size_t i = 0; i < parent->gameObject()->components().size(); ++i)
      parent->gameObject()->components()[i]->OnTransformChildrenChanged();
  // Links are cut before anything is freed, so no transform in the tree still points at another
  // one.
  for (GameObject* o : tree) {
    o->transform()->m_children.clear();
    o->transform()->m_parent = nullptr;
  }
  // One pass over each scene's list instead of a search per object.
  std::vector<Scene*> touched;
  for (GameObject* o : tree)
    if (std::find(touched.begin(), touched.end(), o->m_scene) == touched.end()) touched.push_back(o->m_scene);
  // A mark, not a search of the tree per object: a big level's tree times the scene's objects was quadratic.
  for (GameObject* o : tree) o->m_inDestroyedTree = true;
  for (Scene* s : touched) {
    if (!s) continue;
    std::vector<std::unique_ptr<GameObject>> doomed;
    auto& v = s->m_objects;
    // Compacts the list in place, keeping the order of survivors. From A, B, C, D with B and C
    // marked, doomed receives B and C, w ends at 2 and the list shrinks to A, D. Only then are the
    // doomed objects freed, so the scene no longer lists them.
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (v[r]->m_inDestroyedTree)
        doomed.push_back(std::move(v[r]));
      else
        v[w++] = std::move(v[r]);
    }
    v.resize(w);
    // Children were made after their parents: free in reverse so a parent never outlives nothing it needs.
    while (!doomed.empty()) doomed.pop_back();
  }
  TouchWorld();
}

// ---- scenes

Scene* Engine::CreateScene(const std::string& name) {
  m_scenes.push_back(std::make_unique<Scene>(name, m_project.SceneBuildIndex(name)));
  m_activeScene = m_scenes.back().get();
  return m_activeScene;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (auto& s : m_scenes)
    if (s->name() == name) return s.get();
  return nullptr;
}

void Engine::RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
  m_sceneRequests.push_back({false, name, mode, std::move(op), m_frameCount});
}

void Engine::RequestUnload(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  m_sceneRequests.push_back({true, name, LoadSceneMode::Additive, std::move(op), m_frameCount});
}

bool Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) { return InstantiateScene(name, mode); }

void Engine::FlushSceneRequests() {
  if (m_sceneRequests.empty()) return;
  // Hooks run by a load or unload may request more scenes. Those land in the emptied member list
  // and wait for the next flush.
  std::vector<SceneRequest> requests;
  requests.swap(m_sceneRequests);
  std::vector<SceneRequest> keep;
  for (auto& r : requests) {
    if (r.unload) {
      if (Scene* s = FindScene(r.name)) UnloadSceneNow(s);
      else spdlog::error("cannot unload scene \"{}\": it is not loaded", r.name);
      if (r.op) { r.op->m_progress = 1; r.op->m_done = true; }
      continue;
    }
    if (r.op) {
      // Background loads are prepared first and held until activation is allowed, no sooner than a frame later.
      if (r.op->m_progress < 0.9f) {
        std::vector<std::string> errors;
        if (!m_prefabs.Get(r.name, &errors)) {
          for (auto& e : errors) spdlog::error("{}", e);
          spdlog::error("scene \"{}\" cannot be loaded", r.name);
          // A failed load also counts as done, so code waiting on the operation does not hang.
          r.op->m_progress = 1;
          r.op->m_done = true;
          continue;
        }
        r.op->m_progress = 0.9f;
      }
      // A load requested in frame 10 is prepared at the end of that frame and stays at 0.9. It is
      // instantiated at the end of frame 11 at the earliest, or later if activation is still held
      // back.
      if (!r.op->allowSceneActivation || r.frame == m_frameCount) {
        keep.push_back(std::move(r));
        continue;
      }
      InstantiateScene(r.name, r.mode);
      r.op->m_progress = 1;
      r.op->m_done = true;
      continue;
    }
    InstantiateScene(r.name, r.mode);
  }
  for (auto& k : keep) m_sceneRequests.push_back(std::move(k));
}

bool Engine::InstantiateScene(const std::string& name, LoadSceneMode mode) {
  std::vector<std::string> errors;
  auto def = m_prefabs.Get(name, &errors);
  if (def && !def->isScene) errors.push_back(m_prefabs.FileOf(name).string() + ": \"" + name + "\" is a prefab, not a scene");
  if (!def || !errors.empty()) {
    for (auto& e : errors) spdlog::error("{}", e);
    spdlog::error("scene \"{}\" cannot be loaded", name);
    return false;
  }
  // Existing scenes are unloaded only once the new definition has been found, so a failed lookup
  // leaves the current scenes running.
  if (mode == LoadSceneMode::Single)
    while (!m_scenes.empty()) UnloadSceneNow(m_scenes.back().get());
  m_scenes.push_back(std::make_unique<Scene>(name, m_project.SceneBuildIndex(name)));
  Scene* scene = m_scenes.back().get();
  if (mode == LoadSceneMode::Single || !m_activeScene) m_activeScene = scene;
  InstantiateDef(*def, scene, nullptr, errors);
  for (auto& e : errors) spdlog::error("{}", e);
  spdlog::info("scene \"{}\" loaded ({} objects)", name, scene->objects().size());
  // False here means some parts reported errors; the scene itself stays loaded.
  return errors.empty();
}

void Engine::UnloadSceneNow(Scene* s) {
  std::vector<GameObject*> roots = s->GetRootGameObjects();
  for (GameObject* r : roots)
    if (ObjectDB::Resolve(r->GetHandle())) DestroyObjectTree(r);
  auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [s](auto& p) { return p.get() == s; });
  if (it != m_scenes.end()) {
    std::unique_ptr<Scene> owned = std::move(*it);
    m_scenes.erase(it);
    // When the active scene goes, the oldest remaining one in the list takes over, or none.
    if (m_activeScene == s) m_activeScene = m_scenes.empty() ? nullptr : m_scenes.front().get();
  }
  TouchWorld();
}

}  // namespace engine
