#pragma once
// A breakable prop across the course (tissue paper, a mirror): the first contact that begins decides its fate.
// If it is the car, the prop bursts: its sound plays, the whole look gives way to the pieces, which fly off
// spinning, and the way is clear. Anything else touching it first leaves it whole for good.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

/// Which sound a breakable makes (the inventory carries both).
enum class ObjectType : int32_t { TissuePappers = 0, Mirror = 1 };

class BreakingBad : public engine::MonoBehaviour {
 public:
  ObjectType objType = ObjectType::TissuePappers;
  /// The pieces, under PiecesParent (hidden until the break).
  std::vector<engine::Ref<engine::Rigidbody>> Pieces;
  engine::Ref<engine::GameObject> PiecesParent;
  /// The whole look, hidden at the break.
  engine::Ref<engine::GameObject> OriginalObj;
  float ExplosionForce = 500;
  float ChunksRotation = 20;

  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  void BreakDown();
  bool Once = false;
};
