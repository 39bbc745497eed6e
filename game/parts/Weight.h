#pragma once
// A pooled weight: held upright, dragged between weight slots and dropped into one.
#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

class WeightPosition;

class Weight : public engine::MonoBehaviour {
 public:
  /// Designer: the weight can never be deleted.
  bool nonDeletable = false;

  engine::Ref<WeightPosition> currentWeightPos;
  engine::Ref<WeightPosition> TargetWeightPos;
  bool inHand = false;
  /// Its local height when it started, + 0.1 (both).
  float minY = 0, maxY = 0;
  float currPosZ = 0;
  engine::Vec3 currLocalRot{};
  engine::Vec3 StartingEulerAngles{};
  engine::Ref<engine::Rigidbody> rigidBody;
  bool TimeSpent = false;
  engine::Vec3 newPos{};

  /// One second after the first activation: only its height stays free.
  void TimeSpender();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;

 private:
  void Press();
  void Drag(engine::Vec2 pointer);
  void Release();
  bool m_pressed = false;
};
