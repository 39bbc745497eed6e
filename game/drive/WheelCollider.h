#pragma once
// A ray-cast wheel on a rigid body, for the keyboard test component (the engine has no wheel collider): each
// step it finds the ground below within its suspension travel, pushes the body up with a damped spring at the
// wheel, and drives it along the wheel's forward with its motor torque.
#include "engine/core/Core.h"

class WheelCollider : public engine::MonoBehaviour {
 public:
  float radius = 0.3f;
  /// Suspension travel below the wheel's rest point.
  float suspensionDistance = 0.2f;
  float spring = 3000;
  float damper = 300;
  /// Newton-metres; negative drives backwards.
  float motorTorque = 0;
  /// Layers the wheel stands on.
  int layerMask = -1;

  /// The wheel touched the ground in the last step.
  bool isGrounded() const { return m_grounded; }
  void FixedUpdate() override;

 private:
  bool m_grounded = false;
};
