#pragma once
/// The render module's per-engine state: the enabled cameras, renderers, lights and effects, and the work
/// that must run even with no GL context (particle simulation, animators, trail sampling), so headless runs
/// see the same particle counts and poses as a window does.
///
/// Components add themselves in OnEnable and leave in OnDisable. Lists hold weak handles, so an entry of an
/// object destroyed without OnDisable (an engine torn down) reads empty and is dropped.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class Camera;
class Renderer;
class Light;
class RenderSettings;
class ParticleSystem;
class TrailRenderer;
class Animator;

/// An unordered list of enabled components with O(1) add and remove (each member keeps its `worldSlot`).
template <class T>
class ComponentList {
 public:
  void Add(T* t) {
    if (t->worldSlot >= 0) return;
    t->worldSlot = int(m_items.size());
    m_items.push_back(t);
  }
  void Remove(T* t) {
    int s = t->worldSlot;
    if (s < 0 || s >= int(m_items.size())) return;
    m_items[size_t(s)] = m_items.back();
    if (T* moved = m_items[size_t(s)].Get()) moved->worldSlot = s;
    m_items.pop_back();
    t->worldSlot = -1;
  }
  /// Calls f for each live member. Members may be removed (not added) during the walk.
  template <class F>
  void ForEach(F&& f) {
    for (size_t i = 0; i < m_items.size(); ++i)
      if (T* t = m_items[i].Get()) f(t);
  }
  /// Drops entries whose objects are gone.
  void Compact() {
    for (size_t i = 0; i < m_items.size();) {
      if (m_items[i].Get()) { ++i; continue; }
      m_items[i] = m_items.back();
      m_items.pop_back();
      if (i < m_items.size())
        if (T* moved = m_items[i].Get()) moved->worldSlot = int(i);
    }
  }
  size_t size() const { return m_items.size(); }

 private:
  std::vector<Ref<T>> m_items;
};

class RenderWorld final : public EngineSystem {
 public:
  explicit RenderWorld(Engine& engine);
  ~RenderWorld() override;

  /// The running engine's render world, or nullptr when there is no engine.
  static RenderWorld* Get();

  int Order() const override { return 100; }
  void Run(FramePhase phase) override;

  ComponentList<Camera> cameras;
  ComponentList<Renderer> renderers;
  ComponentList<Light> lights;
  ComponentList<RenderSettings> settings;
  ComponentList<ParticleSystem> particleSystems;
  ComponentList<TrailRenderer> trails;
  ComponentList<Animator> animators;

  Engine& engine() { return m_engine; }

 private:
  Engine& m_engine;
};

}  // namespace engine
