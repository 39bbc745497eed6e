#pragma once
// A pooled body segment: its tyre slots (per body design) and weight slots, its place on the car, and its
// selection by touch.
#include <vector>

#include "engine/core/Core.h"

class KeepTyrePossesRef;
class TyrePosition;
class WeightPosition;
class PlatformPosition;

class Platform : public engine::MonoBehaviour {
 public:
  /// One slot group per body design, indexed by platformtype.
  std::vector<engine::Ref<KeepTyrePossesRef>> TyrePossesparent;
  /// The tyre slots of the current design.
  std::vector<engine::Ref<TyrePosition>> TyrePos;
  std::vector<engine::Ref<WeightPosition>> WeightPos;
  /// The slot it occupies on the car.
  engine::Ref<PlatformPosition> CurrentPlatformPos;
  int UILayer = 0;

  /// Takes the car's body design and that design's slots.
  void SetTyreReferences();
  /// TyrePos ← a copy of the current design's slot list.
  void SetTyrePosses();
  /// Detaches the tyres and weights of a deleted platform and returns them to their pools.
  void PlatformDeleted();

  void Start() override;
  void Update() override;

 private:
  int bodyType = 0;
};
