#pragma once
// A friction switch on a strip of the course (a trigger under the strip's object): a car of at most three added
// platforms finds the strip slippery, a longer one finds grip.
#include "engine/core/Core.h"

class HurdleScript : public engine::MonoBehaviour {
 public:
  bool enableTyreCondition = false;

  void OnTriggerStay(engine::Collider* other) override;
};
