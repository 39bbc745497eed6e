#include "game/world/Slope.h"

#include "engine/physics/Collision.h"

GAPCAR_REFLECT(Slope, engine::Behaviour) {}

void Slope::OnCollisionEnter(const engine::Collision& c) {
  // The player's object is told apart here and left alone: nothing on a ramp depends on it.
  [[maybe_unused]] const bool player = c.gameObject && c.gameObject->CompareTag("Player");
}
