#pragma once
// Put on every block that joins the car's stack: a finger on any block slides the whole stack (its holder) along
// the car, lifted a little, between the car's first and last tyre slots; lifting the finger sets it down again.
#include "engine/core/Core.h"

class StackBlock : public engine::MonoBehaviour {
 public:
  engine::Vec3 newPos{};
  /// The pressed block's world z, kept by the holder while it is dragged.
  float currPosZ = 0;
  /// Local Euler angles the holder keeps while dragged.
  engine::Vec3 currLocalRot{};
  /// The clamp box of the holder: its rest height and 0.1 above; 0.1 inside the first and last tyre slots.
  float minY = 0, maxY = 0, minX = 0, maxX = 0;

  void Start() override;
  void Update() override;

 private:
  void ClampBox();
  void Press();
  void Drag(engine::Vec2 pointer);
  void Release();
  bool m_pressed = false;
};
