#pragma once
/// Engine modules (physics, tweens, input, render, UI) plug into the frame as systems. A module registers a
/// factory with GAPCAR_REGISTER_SYSTEM; every engine made in a program that links the module gets one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// The places in a frame where systems run (see Engine::Frame for the whole order).
enum class FramePhase {
  FixedStep,   ///< once per due fixed step, after FixedUpdate: the physics step and its events
  Input,       ///< after the fixed steps, before Update
  Tweens,      ///< after Update and the delayed calls and routines
  Render,      ///< after LateUpdate
  EndOfFrame,  ///< after rendering and end-of-frame routines, before destroys and scene loads
};

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Lower runs first within a phase.
  virtual int Order() const { return 0; }
  virtual void Run(FramePhase phase) = 0;
  /// An object is about to be destroyed (its components already had OnDestroy).
  virtual void OnObjectDestroyed(GameObject*) {}
};

using SystemFactory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;

struct SystemRegistry {
  static std::vector<std::pair<std::string, SystemFactory>>& Factories();
  struct Registrar {
    Registrar(const char* name, SystemFactory f) { Factories().emplace_back(name, std::move(f)); }
  };
};

}  // namespace engine

#define GAPCAR_REGISTER_SYSTEM(Type)                                                          \
  static ::engine::SystemRegistry::Registrar gapcarSystemRegistrar_##Type(#Type, [](::engine::Engine& e) { \
    return std::unique_ptr<::engine::EngineSystem>(new Type(e));                              \
  })
