#pragma once
/// The UI's engine system: it lays out and draws every canvas each frame, and turns the pointer into UI events.
///
/// One pointer at a time, as the game uses it: the first finger (the mouse is a finger unless mouse-as-touch is
/// off, then the left button is used). Each frame, at the Input phase after the input state is updated:
///  - a press raycasts the UI, topmost first (canvas sort order, then drawing order: later siblings on top).
///    Graphics that are not raycast targets, disabled, clipped away or under a canvas group that does not block
///    let the touch through. The press goes to the nearest object, from the hit one up through its parents, with
///    a pointer-down handler (see PointerEventData.h); that object later gets the release wherever the pointer is.
///  - a release over the same object that took the press (its click handler) is a click; a non-interactable
///    button takes the press, so the touch does not reach what is under it, but does not click.
///  - moving past pixelDragThreshold starts a drag on the nearest drag handler (a scroll view under a button):
///    the pressed object then gets its release at once and no click.
///  - a touch that starts on the UI never reaches the 3D world. Other touches raycast the world from the main
///    camera (when the physics module is built) and the same events go to the hit collider's object and its
///    parents.
/// Game code asks EventSystem::current()->IsPointerOverGameObject() before treating a touch as a world touch.
///
/// At the Render phase (before the 2D layer is drawn) every canvas is laid out and its graphics are added to the
/// frame's 2D list (engine/render/Draw2D.h).
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/render/Geometry.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;
class RectTransform;
class Selectable;

class EventSystem final : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  /// The running engine's event system, or nullptr when there is no engine.
  static EventSystem* current();

  /// Pixels the pointer moves before a press becomes a drag.
  int pixelDragThreshold = 10;
  /// False stops all pointer handling (the frame still lays out and draws).
  bool sendPointerEvents = true;

  /// True when the pointer (the held finger, else the last known pointer position) is over a UI element that
  /// catches touches. `pointerId` is accepted for the usual call shape and ignored: there is one pointer.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// Everything under the pointer's position in `data`, topmost first: UI hits (every object whose graphic
  /// catches touches there), then 3D hits nearest first when physics is built.
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  /// UI hits only, topmost first.
  std::vector<RaycastResult> RaycastUI(Vec2 screenPoint) const;
  /// The topmost UI object catching touches at a screen point, or nullptr.
  GameObject* TopmostUI(Vec2 screenPoint) const;
  /// The object a press on `hit` goes to: the nearest, from `hit` up through its parents, with an enabled
  /// pointer-down handler, else the nearest with a click handler; nullptr when none declares one.
  static GameObject* PressHandlerOf(GameObject* hit);

  /// The pointer as last processed.
  const PointerEventData& pointer() const { return m_data; }
  bool pointerHeld() const { return m_pressed; }

  /// Lays out every root canvas (normally done twice a frame; scripts and code may force it).
  void LayoutAll();
  /// LayoutAll when a canvas came on since the last one (what it shows may not have been laid out); hit tests and
  /// reads of world corners call it.
  void LayoutIfPending() const;
  /// Adds every visible graphic to the frame's 2D list. Returns how many graphics were drawn.
  int DrawAll();
  /// Runs the pointer through the event system now (normally each frame at the Input phase).
  void ProcessPointer();

  /// The screen rectangle (bounds of the projected corners) of an element on an enabled canvas, clipped to its
  /// masks; false when it is not on one.
  bool ScreenRect(const RectTransform* rt, Rect& out) const;

  int Order() const override { return -50; }
  void Run(FramePhase phase) override;
  void OnObjectDestroyed(GameObject* go) override;

  // Registration by the components themselves.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddSelectable(Selectable* s);
  void RemoveSelectable(Selectable* s);

  struct Impl;

 private:
  void Press(Vec2 pos, int id);
  void Move(Vec2 pos);
  void Release(Vec2 pos);
  void HandleEnterExit(GameObject* newEnter);
  void Hover(Vec2 pos);

  Engine& m_engine;
  std::unique_ptr<Impl> m_impl;
  PointerEventData m_data;
  bool m_pressed = false;
  bool m_pressFromMouse = false;
  int m_fingerId = -1;
  // The object that took the press declared no handler, so all its components get the press's events.
  bool m_pressFallback = false;
  bool m_dragFallback = false;
  Vec2 m_lastHover{-1e9f, -1e9f};
};

}  // namespace engine
