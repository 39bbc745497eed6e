#pragma once
// A cargo station, loading or unloading. A loading station's pile moves block by block onto the car's stack,
// each block waiting for the car to stand still; an unloading station takes the stack's top blocks into its slots
// as the car passes. The station's area trigger starts a pass (LoadBlocks or UnloadBlocks) and ends it when the car
// has left (CarLeftArea); that wiring is content (see CargoArea).
//
// Every block move stores the count on the car. On a retry the stored blocks come back onto the car at once from
// the loading stations' piles, shared out in course order: the station the car reaches first (smallest x) gives
// as many as its pile held, the next one the rest, and so on; the piles stay as the reload left them.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class HingeJoint;
class Rigidbody;
}  // namespace engine

class DialogueBoxCounter;
class StacksParent;

class platformLoading2 : public engine::MonoBehaviour {
 public:
  /// Unloading station: its slots, in the order they fill.
  std::vector<engine::Ref<engine::Transform>> hingeJointsTransformParent;
  /// The station's pile: a loading station gives from its end; an unloading station appends what it receives.
  std::vector<engine::Ref<engine::Transform>> hingeJointsTransform;
  /// Set when a pass starts; while it is false a pending pass ends.
  bool InsideArea = false;
  /// Body of the last block stacked by a normal load.
  engine::Ref<engine::Rigidbody> rb1;
  /// Bodies of the blocks stacked by the retry load.
  std::vector<engine::Ref<engine::Rigidbody>> rb2;
  /// The stored count read when the station starts.
  int32_t StackCounterIndex = 0;
  engine::Ref<DialogueBoxCounter> dialogueBoxCounter;

  /// The car came into the area: loads up to StackLimit blocks, each once the car stands still.
  void LoadBlocks();
  /// The car came into the area: moves up to StackLimit blocks from the top of the stack into the slots.
  void UnloadBlocks();
  /// The car has left the area: a pending pass ends.
  void CarLeftArea();
  /// The retry reload of this station's share of the stored count (started by the station itself).
  engine::Routine LoadBlocksOnRetry();

  void Awake() override;
  void Start() override;

 private:
  engine::Routine Loading();
  engine::Routine Unloading();
  engine::Routine HoldCarAtRest();
  /// How many of the stored blocks this station gives back on a retry, and which stations give theirs first.
  int RetryShare(std::vector<engine::Ref<platformLoading2>>& before) const;
  engine::HingeJoint* StackJoint(StacksParent& stacks, engine::Transform* block, bool breakable);
  void CountDown();

  size_t m_startPile = 0;
  int m_retryShare = 0;
  bool m_retryPlacing = false;  // its reload is putting blocks on stack places
  std::vector<engine::Ref<platformLoading2>> m_retryBefore;
  bool m_passRunning = false;
};
