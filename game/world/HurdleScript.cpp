/*
 * Swaps the physics material of the parent's collider, according to the car's current platform
 * count, while something on the Platform layer stays in this trigger.
 */
#include "game/world/HurdleScript.h"

#include "engine/physics/Collider.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(HurdleScript, engine::Behaviour) {
  t.Field("enableTyreCondition", &HurdleScript::enableTyreCondition);
}

namespace {
constexpr size_t kSlipperyUpTo = 3;
}

void HurdleScript::OnTriggerStay(engine::Collider* other) {
  static const int platformLayer = engine::LayerMask::NameToLayer("Platform");
  if (!enableTyreCondition || !other || other->gameObject()->layer() != platformLayer) return;
  CarManager* hub = CarManager::Instance();
  engine::Transform* parent = transform()->parent();
  engine::Collider* strip = parent ? parent->gameObject()->GetComponent<engine::Collider>() : nullptr;
  if (!hub || !strip) return;
  // Three active platforms still give ZeroFriction; the fourth switches to SomeFriction.
  const engine::PhysicMaterialPtr& m = hub->ActivePlatforms.size() <= kSlipperyUpTo ? hub->ZeroFriction : hub->SomeFriction;
  // Stay events repeat while the contact lasts, so the material is assigned only when it changes.
  if (strip->sharedMaterial() != m) strip->SetSharedMaterial(m);
}
