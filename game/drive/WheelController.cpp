/*
 * Copies the vertical axis, scaled by Acceleration, into the motor torque of each assigned wheel
 * every frame; the wheels turn it into force in their own physics step.
 */
#include "game/drive/WheelController.h"

#include "engine/input/Input.h"
#include "game/drive/WheelCollider.h"

GAPCAR_REFLECT(WheelController, engine::Behaviour) {
  t.Field("WheelColliders", &WheelController::WheelColliders);
  t.Field("WheelMeshes", &WheelController::WheelMeshes);
  t.Field("Acceleration", &WheelController::Acceleration);
}

void WheelController::Update() {
  const float torque = engine::Input::GetAxis("Vertical") * float(Acceleration);
  for (const auto& w : WheelColliders)
    if (WheelCollider* c = w.Get()) c->motorTorque = torque;
}
