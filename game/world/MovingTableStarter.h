#pragma once
// The trigger that sets a waiting moving table off: the first thing that is not course ground entering it plays
// the table's tweens.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class DOTweenAnimation;
}

class MovingTableStarter : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<engine::DOTweenAnimation>> Tweens;

  void OnTriggerEnter(engine::Collider* other) override;

 private:
  bool Once = false;
};
