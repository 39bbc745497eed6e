#pragma once
// A tower of pieces standing in the way: the car bumping into it blows it apart, which clears the way.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Rigidbody;
}

class TowerExplosion : public engine::MonoBehaviour {
 public:
  /// The tower's pieces, kinematic until the blast.
  std::vector<engine::Ref<engine::Rigidbody>> Pieces;

  /// Drops the tower's own collider, throws every piece out from its foot and plays the tower's particle systems
  /// (its dust), once.
  void Explode();
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  bool m_exploded = false;
};
