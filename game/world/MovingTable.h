#pragma once
// A table that carries the car across a gap. Its tween slides it; the car rides as a child of the tween's
// transform from when its frontmost tyre rests on the table (touching it, or over it inside its trigger) until
// its rearmost tyre leaves the trigger, and once given back it is not picked up again.
#include "engine/core/Core.h"

namespace engine {
class DOTweenAnimation;
}

class MovingTable : public engine::MonoBehaviour {
 public:
  /// Moves the table; the car rides under the transform it animates.
  engine::Ref<engine::DOTweenAnimation> Tween;
  /// The table's local position follows objToFollow: (0, its world y, its world x).
  bool followPos = false;
  engine::Ref<engine::GameObject> objToFollow;
  /// AddDelay's pause, in seconds.
  float delay_duration = 0;
  /// A designer's note; nothing reads it.
  bool CollidingWithCar = false;
  /// The table neither picks the car up nor gives it back.
  bool notuseCollision = false;
  /// The tween waits paused until a MovingTableStarter or AddDelay plays it.
  bool StopTillCarComesClose = false;

  /// Pauses the tween, waits delay_duration, then plays it again (a later call restarts the wait).
  void AddDelay();
  /// The car has left this table for good.
  bool CarReleased() const { return stopCollision; }
  /// The transform the car rides under: the tween's target, else this table.
  engine::Transform* Carrier() const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  void PickUp(const engine::Collider* other);
  engine::Routine Delay();
  void Follow();
  bool stopCollision = false;
  engine::Coroutine m_delay;
};
