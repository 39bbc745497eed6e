#pragma once
// The wheel on each tyre: its start placement and the values the tyre and its adders set (radius, the seated
// local position). The ground-following suspension and the trails belong with the drive.
#include "engine/core/Core.h"
#include "engine/physics/RaycastHit.h"

class Tyre;

class wheel : public engine::MonoBehaviour {
 public:
  engine::Ref<::Tyre> _Tyre;
  engine::Ref<engine::GameObject> vehicleObj;
  engine::Ref<engine::GameObject> wheelObj;
  engine::Ref<engine::GameObject> turnObj;
  bool frontTire = false;
  /// The tyre's capsule radius (also set by Tyre::TyreSetter).
  float radius = 0;
  float wheelHangDistance = 1;
  float suspensionRange = 0;
  float groundDist = 10;
  /// Layers the ground ray sees.
  int _LayerMask = -1;
  /// Local to the tyre's parent.
  engine::Vec3 goalPos{}, PrevGoalPos{}, WheelstartPos{};
  engine::Vec3 down{};
  engine::RaycastHit hit{};
  /// The suspension runs.
  bool StartEffect = false;
  bool touchGround = false;
  bool wheelLB = false, wheelLF = false, wheelRB = false, wheelRF = false;

  /// 0.3 s after activation: takes the wheel's objects, start placement and suspension range.
  void Starter();
  /// 0.4 s after activation: the suspension may run.
  void StartEffectEnabler();
  /// One frame later, the seated local position becomes the start position.
  engine::Routine WheelStartPosSetter();
  /// False when the tyre's slot sits high on the body (local height 0.15 or more).
  bool isTouchingGround() const;
  void setTouchGround(bool b);

  void Awake() override;
  void OnEnable() override;
};
