/*
 * Releases and pushes out the tower's pieces when the car hub's object hits it, or when Explode is
 * called by other means; m_exploded lets either route do so once.
 */
#include "game/world/TowerExplosion.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(TowerExplosion, engine::Behaviour) {
  t.Field("Pieces", &TowerExplosion::Pieces);
  t.Method("Explode", &TowerExplosion::Explode);
}

void TowerExplosion::OnCollisionEnter(const engine::Collision& c) {
  CarManager* hub = CarManager::Instance();
  if (hub && c.gameObject == hub->gameObject()) Explode();
}

void TowerExplosion::Explode() {
  // The car meets the tower with several of its colliders in one step; one blast.
  if (m_exploded) return;
  m_exploded = true;
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  // The blast starts 0.1 above the tower's origin along its own up axis, so it tilts with the
  // tower.
  const engine::Vec3 centre = transform()->position() + transform()->up() * 0.1f;
  for (const engine::Ref<engine::Rigidbody>& ref : Pieces) {
    engine::Rigidbody* piece = ref.Get();
    if (!piece) continue;
    // Forces do not move a kinematic body, so each piece is released before its push.
    piece->SetIsKinematic(false);
    piece->AddExplosionForce(500, centre, 20, 0);
  }
  for (engine::ParticleSystem* dust : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) dust->Play();
}
