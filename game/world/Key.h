#pragma once
// The level's key on the first levels: when the car reaches it, the HUD flies its picture into the level's key
// slot. It shows only on a first play of a gift level (the furthest level, level index 10 at most).
#include "engine/core/Core.h"

namespace engine {
class Collider;
}

class Key : public engine::MonoBehaviour {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  bool m_taken = false;  // several parts of the car may enter in the same step
};
