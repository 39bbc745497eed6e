#pragma once
// The area trigger of a cargo station: tells the station, through calls bound in content, when the car's stack
// holder (the body of StacksParent, with a collider of its own) comes in and when it has left. It is the stack,
// not the car's nose, that has to be at the station: a long car and a short one stop with their cargo alike.
#include <set>

#include "engine/core/Core.h"
#include "engine/tween/ContentEvent.h"

class CargoArea : public engine::MonoBehaviour {
 public:
  /// The holder came in (e.g. the station's LoadBlocks or UnloadBlocks, the car's goButtonHolderDisabler).
  engine::ContentEvent onCarEnter;
  /// No collider of the holder is inside any more (e.g. the station's CarLeftArea).
  engine::ContentEvent onCarExit;

  /// Whether the holder is inside.
  bool CarInside() const { return !m_inside.empty(); }

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  std::set<uint64_t> m_inside;  // instance ids of the holder's colliders inside
};
