#pragma once
// What every guided tutorial shares: the completion keys' rule, the hand moves, locking the build controls, the
// outline pulse on a tyre, the hook on the first Go press and the drag demonstration.
//
// Everything here is UI: hand moves and pulses are tweens on the normal update and never touch the physics.
// Locking switches a component or collider on the build view, which the physics does not see before Go.
#include <functional>
#include <memory>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTrigger.h"

namespace engine {
class Button;
class RectTransform;
class Selectable;
class Outline;
}  // namespace engine

class ButtonGlowEffect;
class Tyre;
class TyrePosition;
class WeightPosition;

namespace tutorial {

// ---- Completion keys (names in TutorialKeys.h) ----

/// Complete when the stored value is exactly 1; a missing key or any other value is not complete.
bool IsComplete(const char* key);
/// Writes 1, the only value a tutorial ever writes.
void MarkComplete(const char* key);

// ---- Hand moves ----

/// How a hand move runs. The newest move wins: a move kills the hand's running move (and its callbacks) first.
struct HandMove {
  float duration = 0.7f;
  engine::Ease ease = engine::Ease::Unset;
  float delay = 0;
  /// Runs when the move ends, whether it reached its target or a newer move took over.
  std::function<void()> onEnd;
};

/// Moves the hand (an element of a screen-space canvas) to a canvas target's position shifted by `canvasOffset`
/// in reference canvas units (+y up), converted to pixels with the hand's canvas scale factor. The target is read
/// on every update, and once there the hand rests on it (follows it) until the next move or until it is hidden.
/// An empty hand or target gives an empty tween (and a log line naming `who`).
engine::Tween MoveHandTo(engine::Transform* hand, const engine::Transform* target, engine::Vec2 canvasOffset,
                         const HandMove& move, const char* who = "tutorial");
/// Moves the hand to the main camera's screen point of `world` lowered by `lowerBy` world units along world up.
engine::Tween MoveHandToWorld(engine::Transform* hand, engine::Vec3 world, float lowerBy, const HandMove& move,
                              const char* who = "tutorial");
/// The screen pixel a hand move to `world` lowered by `lowerBy` aims at (tests find the hand's targets with it).
engine::Vec2 HandScreenPointOf(engine::Vec3 world, float lowerBy);
/// Shows or hides the hand (its scene object); hiding also stops its move.
void ShowHand(engine::Transform* hand, bool shown);

// ---- Locking (locked = true locks, false unlocks) ----

/// A locked tyre cannot be picked up (its Tyre component is disabled).
void LockTyre(Tyre* tyre, bool locked);
/// A dragged tyre cannot drop into a locked slot (its box collider is off).
void LockTyreSlot(TyrePosition* slot, bool locked);
void LockWeightSlot(WeightPosition* slot, bool locked);
/// A locked button is non-interactable, and so greys out with its disabled colour.
void LockButton(engine::Selectable* button, bool locked);
/// Shows or hides a slot's ghost marker (its TyreHighlight's object).
void ShowSlotHighlight(TyrePosition* slot, bool shown);
/// Starts or stops a button's glow; an empty glow is skipped.
void Glow(const engine::Ref<ButtonGlowEffect>& glow, bool on);
/// Hides or shows a control's scene object.
void HideObject(engine::GameObject* go, bool hidden);
inline void HideObject(engine::Component* c, bool hidden) { HideObject(c ? c->gameObject() : nullptr, hidden); }

// ---- Outline pulse ----

/// Makes the tyre the car's selected object and pulses its outline width 0 → 10 over 0.5 s, back and forth
/// without end, under `id`.
engine::Tween StartOutlinePulse(Tyre* tyre, int id);
/// Stops pulse `id` and leaves the tyre's outline at width 6.
void StopOutlinePulse(Tyre* tyre, int id);
/// Switches the tyre's outline off.
void OutlineOff(Tyre* tyre);

// ---- The first press on Go ----

using GoEntry = std::shared_ptr<engine::EventTrigger::Entry>;
/// Adds a pointer listener to the object of the hub's `goButtonHolder` with one PointerDown entry whose listener
/// calls `finisher(entry)` once: it removes the entry's listeners before it calls. The Go holder's own press
/// handling runs as well. False (and a log line) when the hub has no Go holder.
bool AddGoPressHook(std::function<void(const GoEntry&)> finisher, const char* who = "tutorial");
/// Removes every listener of the entry, so that it never fires again.
void ClearGoEntry(const GoEntry& entry);

// ---- Drag demonstration ----

/// A repeated hand swipe that teaches dragging tyre `tyre` into slot `slot`.
struct DragDemo {
  engine::Ref<engine::Transform> hand;
  engine::Ref<Tyre> tyre;
  engine::Ref<TyrePosition> slot;
  /// World units the slot's point is lowered (a) and the tyre's point is lowered (b).
  float slotLower = 0.5f;
  float tyreLower = 0.5f;
  /// The continue flag F: the swipe back to the slot runs only while it answers true.
  std::function<bool()> keepGoing;
  std::function<void()> onPickUp;
  std::function<void()> onPlacement;
  /// For log lines.
  const char* who = "tutorial";
};

/// The routine: waits until the tyre is picked up (its capsule collider is a trigger), runs onPickUp, then once
/// per hand cycle (up to 1.2 s) checks whether the tyre sits in the slot; when it does, runs onPlacement and
/// ends. A tyre or slot that is destroyed ends the routine. Start it from the owning component
/// (StartCoroutine); it ends with its owner.
engine::Routine DragDemonstration(DragDemo demo);

}  // namespace tutorial

namespace tutorial {

// ---- The car's numbered parts (added for Tutorial2) ----

/// Tyre n of the car's mounted tyres, slot n of its ordered tyre slots; null when out of range or no car.
Tyre* TyreAt(int n);
TyrePosition* SlotAt(int n);
/// Locks or unlocks every tyre slot but `except`, every weight slot, every mounted tyre.
void LockTyreSlots(bool locked, int except = -1);
void LockWeightSlots(bool locked);
void LockTyres(bool locked);

}  // namespace tutorial
