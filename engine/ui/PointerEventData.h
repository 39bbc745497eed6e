#pragma once
/// What the event system tells a control about the pointer (one finger, or the mouse used as one).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

/// One object under the pointer. Results live for the query that made them: do not keep them across frames.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  /// The canvas of a UI hit; nullptr for a 3D hit.
  Canvas* canvas = nullptr;
  /// 3D hits: distance along the camera ray. UI hits: 0.
  float distance = 0;
  /// Sort order of the canvas; larger is nearer the player.
  int sortingOrder = 0;
  /// Place in the canvas's drawing order (later is on top).
  int depth = 0;
  /// The screen point tested, in pixels from the bottom-left corner.
  Vec2 screenPosition;
  /// 3D hits: the hit point and the surface normal.
  Vec3 worldPosition;
  Vec3 worldNormal;
  bool isValid() const { return gameObject != nullptr; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

/// The state of the pointer as sent with every pointer event. Object fields are weak handles.
struct PointerEventData {
  /// The finger's id for touches, -1 for the left mouse button.
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  /// Screen pixels, origin at the bottom-left corner.
  Vec2 position;
  /// Where the current press began.
  Vec2 pressPosition;
  /// Movement since the previous frame.
  Vec2 delta;
  /// Taps in a row on the same control (1 for a single tap).
  int clickCount = 0;
  /// Unscaled time of the last click.
  float clickTime = 0;
  /// A drag is under way (moved past the event system's threshold with a drag handler).
  bool dragging = false;
  /// The press may still end in a click (false once a drag took it over).
  bool eligibleForClick = false;
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  /// The object the pointer is over (the handler of enter/exit events).
  Ref<GameObject> pointerEnter;
  /// The object that received the press (the down handler, else the click handler); it gets the release.
  Ref<GameObject> pointerPress;
  /// The object actually under the pointer when the press began, handler or not.
  Ref<GameObject> rawPointerPress;
  /// The object that receives drag events.
  Ref<GameObject> pointerDrag;
  /// The previous press's object, for counting taps.
  Ref<GameObject> lastPress;

  /// Marks the event as handled.
  void Use() { used = true; }
  bool used = false;
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

/// Marker bases: a component that derives from one of these handles that pointer event, and the event system
/// sends the event to the nearest object, from the one under the pointer up through its parents, that has an
/// enabled component handling it (so a label on a button passes its touch to the button). The hooks themselves
/// are the Component virtuals (OnPointerDown…). When no object of the chain declares a handler, the hook is still
/// called on the components of the object under the pointer, so a plain override there works too.
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {};
struct IPointerUpHandler : virtual IEventSystemHandler {};
struct IPointerClickHandler : virtual IEventSystemHandler {};
struct IPointerEnterHandler : virtual IEventSystemHandler {};
struct IPointerExitHandler : virtual IEventSystemHandler {};
struct IBeginDragHandler : virtual IEventSystemHandler {};
struct IDragHandler : virtual IEventSystemHandler {};
struct IEndDragHandler : virtual IEventSystemHandler {};
/// Told when a press begins on (or under) it, before any drag: scroll views stop their glide there.
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

}  // namespace engine
