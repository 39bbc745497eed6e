#pragma once
// An explosive charge with fuses. The car touching it lights the fuses and lets go of the Go button; the end
// of a fuse (its path's completion, wired in content) blows the charge. A car still within _Distance is blown
// up and the level fails; farther away only the bang is heard.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class DOTweenPath;
}

class Explosion : public engine::MonoBehaviour {
 public:
  /// The fuses: sparks that travel their paths (inactive until lit).
  std::vector<engine::Ref<engine::DOTweenPath>> Paths;
  float _Distance = 0;
  /// The effect put on a car caught by the blast.
  engine::PrefabRef ParticleEffect;
  engine::Ref<engine::GameObject> InstantiatedObj;
  /// The car's "Body", hidden by the blast.
  engine::Ref<engine::GameObject> CarChild;

  /// Lights every fuse (once).
  void Starter();
  /// The blast.
  void LevelFailer();
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  bool Started = false;
  bool m_blown = false;
};
