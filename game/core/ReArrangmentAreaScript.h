#pragma once
// A checkpoint's rearrangement area: a box trigger whose width follows the car's length. The car driving in is
// stopped once per checkpoint so the player can rebuild with the limits the checkpoint raised; its front leaving
// the area counts as the exit and saves the build.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class BoxCollider;
}

class ReArrangmentAreaScript : public engine::MonoBehaviour {
 public:
  /// Width factors; entry 1 is used.
  std::vector<float> Sizes;
  /// The stopping mark of the alternative body.
  engine::Ref<engine::Transform> Plane;
  engine::Ref<engine::BoxCollider> boxCol;
  /// The tutorials were considered.
  bool Once = false;

  void Start() override;
  /// Local scale ← (Sizes[1], 1, 1).
  void ChangeSize();

  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};
