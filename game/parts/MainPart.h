#pragma once
// The main body of the car: its tyre slot groups per body design, the numbering of every tyre slot of the car,
// and the body switch.
#include <vector>

#include "engine/core/Core.h"

class KeepTyrePossesRef;

class MainPart : public engine::MonoBehaviour {
 public:
  /// One slot group per body design, indexed by platformtype.
  std::vector<engine::Ref<KeepTyrePossesRef>> tyreRef;

  /// On creation: takes the car's body design and numbers the slots.
  void Switcher();
  /// Numbers every tyre slot of the car: the main body's first, then each pooled platform's, in pool order.
  void AddTyreRef();
  /// The body switch: toggles between the level's design and design 1, then re-seats the tyres.
  /// A body skin chosen in the inventory: the car takes that design's own tyre slots, and the placed tyres move
  /// onto them. The body switch then toggles between this design and the alternative body.
  void DesignSetter(int design);
  void Switcher2();

  void Awake() override;

  int BodyType() const { return bodyType; }

 private:
  int bodyType = 0;
  int startingBodyType = 0;
};
