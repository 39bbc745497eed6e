#pragma once
// A tyre slot, and the side trigger that sees tyres overlapping it.
#include <vector>

#include "engine/core/Core.h"

class Tyre;
class TyreHighlight;

/// A tyre slot (tagged "TyrePos", with a trigger collider). Named "TyrePos" + its number by the main body.
class TyrePosition : public engine::MonoBehaviour {
 public:
  bool isPositionOccupied = false;
  /// The tyre seated here.
  engine::Ref<::Tyre> Tyre;
  /// Up to two tyres whose bodies overlap the slot's side trigger (kept by TyrePosSupport).
  std::vector<engine::Ref<::Tyre>> TriggeredTyre;
  /// Ghost marker shown while a dragged tyre would land here.
  engine::Ref<::TyreHighlight> TyreHighlight;

  /// Active, not occupied and not overlapped by any tyre.
  bool IsFree() const;
  bool TriggeredContains(const ::Tyre* t) const;
};

/// A trigger beside a tyre slot: records the tyres overlapping it into the slot's TriggeredTyre.
class TyrePosSupport : public engine::MonoBehaviour {
 public:
  engine::Ref<::TyrePosition> TyrePosition;

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void Record(engine::Collider* other);
};
