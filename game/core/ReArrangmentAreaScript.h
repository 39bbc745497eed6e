#pragma once
// A checkpoint's rearrangement area: a box trigger whose width follows the car's length.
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
};
