#pragma once
// The block stack carried on the car (cargo levels): the holder, its stack places and the record of the blocks on
// it. Stations move blocks on and off (platformLoading2); the drive reads only the count of blocks on the car: the
// level-complete panel waits until they have been unloaded.
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class HingeJoint;
class Rigidbody;
}  // namespace engine

class StacksParent : public engine::Singleton<StacksParent> {
 public:
  /// The store key holding the blocks on the car after the last completed move.
  static constexpr std::string_view kStoredCount = "StackCounter";
  /// Mass the holder gains per block it carries (and has with none).
  static constexpr float kMassPerBlock = 0.6875f;

  /// The most blocks one loading or unloading pass moves.
  int32_t StackLimit = 0;
  /// Blocks now on the car; index of the next free stack place.
  int32_t StackCounter = 0;
  /// Copy of the stored count set by the rebuild (informational).
  int32_t StackCounterRetry = 0;
  /// Stack place k is the parent of the k-th block on the car, from the bottom.
  std::vector<engine::Ref<engine::Transform>> StackersParent;
  /// Entry k belongs to the block at stack place k; entries above the stack top stay until a load replaces them.
  std::vector<engine::Ref<engine::HingeJoint>> hingeJoints;
  std::vector<engine::Ref<engine::Transform>> hingeJointsTransform;
  /// The holder that carries the stack; the bottom block hangs from it.
  engine::Ref<engine::Rigidbody> rb;

  /// Records the block joining at place `StackCounter` (replacing a stale entry or appending).
  void Record(engine::HingeJoint* joint, engine::Transform* block);
  /// The body a block at `place` hangs from: the block below, or the holder for the bottom one.
  engine::Rigidbody* BodyBelow(int place) const;
  /// The blocks on the car ride on: each body gets the single freeze of its z position.
  void FreeStackOnZ() const;
  /// The blocks on the car are held as the car is at a station, moved by nothing (`hold`), or let go to ride on
  /// free on their z position.
  void HoldStack(bool hold) const;
  /// The joints of the blocks on the car break under `limit` of force and of torque.
  void SetBreakLimits(float limit) const;
  /// Holder mass for the blocks on the car.
  void UpdateHolderMass() const;
  /// Stores the count of blocks on the car.
  void Store() const;
  /// The holder was placed by hand (the stack dragged): it keeps that place on the car from now on.
  void HolderMoved();

  void Start() override;
  /// Carries the holder along with the car as a moved body, so the stack's joints feel the car's speed.
  void FixedUpdate() override;

 private:
  engine::Vec3 m_holderLocalPos{};
  engine::Quat m_holderLocalRot{};
  bool m_holderPlaced = false;
};
