#pragma once
// The collider of a button's slid-in platform: while the car rests on it the button counts as held, so the
// platform does not glide back from under the car. Half a second after the car's last touch the button is free
// again (tyres bounce, so a single missing contact does not count as leaving).
#include "engine/core/Core.h"

class ButtonMoverHurdle;

class ButtonMoverHurdleHelper : public engine::MonoBehaviour {
 public:
  engine::Ref<ButtonMoverHurdle> _ButtonMoverHurdle;

  void FixedUpdate() override;
  void OnCollisionStay(const engine::Collision& c) override;

 private:
  static constexpr int kLetGoSteps = 25;
  bool m_holding = false;
  int m_stepsOff = 0;
};
