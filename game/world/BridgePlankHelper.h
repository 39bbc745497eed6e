#pragma once
// One of a pair of moving triggers that run along a bridge of planks: the exit trigger shows each plank it
// meets and makes it solid, the other hides each plank and lets the car fall through it. Once it has met as
// many planks as the bridge has, it hands over to its sibling and switches itself off.
//
// The pair and the planks are the children of one object, and nothing else is: the planks are counted as that
// object's children less the two triggers.
#include "engine/core/Core.h"

namespace engine {
class Collider;
}

class BridgePlankHelper : public engine::MonoBehaviour {
 public:
  bool isExitTrigger = false;
  engine::Ref<engine::GameObject> SiblingTrigger;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  int32_t siblingCount = 0;
  int32_t iterator = 0;
};
