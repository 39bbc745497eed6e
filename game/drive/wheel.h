#pragma once
// The wheel on each tyre: a small visual suspension that lets the tyre sink or rise a few hundredths toward the
// ground below it, smoothly; and the wheel trails (a puddle trail, a fire trail) of the keyboard vehicle
// controller, whose rig puts a wheel on each of its wheel colliders.
#include "engine/core/Core.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"

namespace engine {
class TrailRenderer;
}

class Tyre;
class vehicleController;

class wheel : public engine::MonoBehaviour {
 public:
  engine::Ref<::Tyre> _Tyre;
  engine::Ref<engine::GameObject> vehicleObj;
  /// The object the suspension moves (the tyre itself).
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
  /// Which corner of the vehicle controller's rig this wheel reports for.
  bool wheelLB = false, wheelLF = false, wheelRB = false, wheelRF = false;

  // Trails (vehicle controller only).
  float tireTrailWidth = 0.5f;
  engine::Ref<engine::GameObject> trailObj;
  engine::Ref<engine::TrailRenderer> trail;
  bool hasTrail = false;
  float trailLife = 0;
  engine::Ref<engine::GameObject> fireTrailObj;
  bool hasFireTrail = false;
  bool shrinkFireTrail = false;
  /// The vehicle controller whose rig made this wheel (empty on the car's tyres).
  engine::Ref<vehicleController> _controller;

  /// 0.3 s after activation: takes the wheel's objects, start placement and suspension range.
  void Starter();
  /// 0.4 s after activation: the suspension may run.
  void StartEffectEnabler();
  /// One frame later, the seated local position becomes the start position.
  engine::Routine WheelStartPosSetter();
  /// False when the tyre's slot sits high on the body (local height 0.15 or more).
  bool isTouchingGround() const;
  /// Also tells the vehicle controller which corner touches; leaving the ground ends the current trail.
  void setTouchGround(bool b);
  void hitPuddle(engine::MaterialPtr material);
  void createTrailRenderer(engine::MaterialPtr material);
  void abandonCurrentTrail();
  void attachFireTrail(engine::GameObject* obj);
  void abandonFireTrail();
  /// Does nothing (the boost's fire trails come through attachFireTrail).
  void enterSpeedBoost(engine::GameObject* left, engine::GameObject* right);

  void Awake() override;
  void OnEnable() override;
  /// The suspension moves the tyre's colliders, so it runs on the fixed step.
  void FixedUpdate() override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
};
