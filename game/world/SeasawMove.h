#pragma once
// A seesaw's plank: the first tyre to reach its trigger tips it over to the far side, and the car rides the swing.
// While a tyre is in the trigger the car counts as swinging, so the stuck check lets it stand.
#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {
class Collider;
class DOTweenAnimation;
}  // namespace engine

class SeasawMove : public engine::MonoBehaviour {
 public:
  /// The tilt; it must advance on the fixed step, since it moves the plank's colliders.
  engine::Ref<engine::DOTweenAnimation> doAnimScript;
  /// Given to the plank's box colliders by SetColliderSlip.
  engine::PhysicMaterialPtr zeroFric;
  bool once = false;

  /// Every box collider on this object takes zeroFric (wired to the tilt's end, so the car glides off).
  void SetColliderSlip();

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};
