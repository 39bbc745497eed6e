#pragma once
/// Raw input as the platform layer (or a test) hands it to the engine. Events are queued by Feed and applied
/// at FramePhase::Input, so synthetic events behave exactly like real ones.
#include <cstdint>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
  enum Type {
    MouseDown,  ///< button, position
    MouseUp,    ///< button, position
    MouseMove,  ///< position
    TouchDown,  ///< fingerId, position
    TouchUp,    ///< fingerId, position
    TouchMove,  ///< fingerId, position
    KeyDown,    ///< key (repeats of a held key are ignored)
    KeyUp,      ///< key
    Quit,       ///< window closed: asks the engine to quit
    Back,       ///< the device's back key: acts as a press and release of KeyCode::Escape
    FocusLost,  ///< the app went to the background: touches cancel, held keys and buttons release
  } type = MouseMove;
  /// Mouse button: 0 left, 1 right, 2 middle.
  int button = 0;
  /// Any id stable while the finger is down (SDL's finger id will do).
  int64_t fingerId = 0;
  /// Screen pixels, origin at the bottom-left corner.
  Vec2 position;
  KeyCode key = KeyCode::None;
};

class Engine;

/// Applies queued input events once per frame and owns the state the static Input API reads.
class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;

  /// Queues an event for the next Input phase (main thread). Each engine starts with no queued events and
  /// nothing held. An event that would end a press begun in the same frame (a tap whose down and up arrive
  /// together) waits for the next frame, with everything after it, so every press is seen for a frame.
  static void Feed(const InputEvent& e);

  int Order() const override { return -100; }
  void Run(FramePhase phase) override;

 private:
  Engine& m_engine;
};

}  // namespace engine
