/*
 * The first OnCollisionEnter uses up Once, and only a contact with the CarManager's own object
 * goes on to BreakDown. That swaps the whole object for the pieces, turns the prop's box collider
 * off, and then pushes and spins each piece in turn.
 */
#include "game/world/BreakingBad.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarManager.h"
#include "game/ui/InventoryUIManager.h"
#include "game/world/PropRandom.h"

GAPCAR_REFLECT(BreakingBad, engine::Behaviour) {
  t.Field("objType", &BreakingBad::objType);
  t.Field("Pieces", &BreakingBad::Pieces);
  t.Field("PiecesParent", &BreakingBad::PiecesParent);
  t.Field("OriginalObj", &BreakingBad::OriginalObj);
  t.Field("ExplosionForce", &BreakingBad::ExplosionForce);
  t.Field("ChunksRotation", &BreakingBad::ChunksRotation);
}

void BreakingBad::OnCollisionEnter(const engine::Collision& c) {
  if (Once) return;
  Once = true;
  CarManager* hub = CarManager::Instance();
  if (hub && c.gameObject == hub->gameObject()) BreakDown();
}

void BreakingBad::BreakDown() {
  if (InventoryUIManager* inv = InventoryUIManager::Instance()) {
    const engine::Ref<engine::AudioSource>& sound =
        objType == ObjectType::Mirror ? inv->mirrorBreakSound : inv->tissueBreakSound;
    if (engine::AudioSource* a = sound.Get()) a->Play();
  }
  if (engine::GameObject* whole = OriginalObj.Get()) whole->SetActive(false);
  if (engine::GameObject* pieces = PiecesParent.Get()) pieces->SetActive(true);
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  // Contacts are dispatched after the step, so these pushes land on the next step, as any force would.
  PropRandom random = PropRandom::For(gameObject()->Path());
  // With the default ExplosionForce of 500 this is (650, 650, 0). It is applied in each piece's
  // own axes, so pieces that are turned differently fly different ways.
  const engine::Vec3 outAndUp = (engine::Vec3{1, 0, 0} + engine::Vec3{0, 1, 0}) * (ExplosionForce * 1.3f);
  for (const engine::Ref<engine::Rigidbody>& ref : Pieces) {
    engine::Rigidbody* piece = ref.Get();
    if (!piece) continue;
    piece->AddRelativeForce(outAndUp);
    // Drawn in list order from the generator made for this object's path; an empty slot is skipped
    // before drawing and uses up no numbers.
    const float r = random.Range(-10, 10);
    const float r2 = random.Range(-10, 10);
    // With ChunksRotation at 20 and a draw between -10 and 10, this torque lies between -200 and
    // 200.
    piece->AddRelativeTorque(engine::Vec3{0, 0, 1} * (-ChunksRotation * r));
    piece->AddRelativeTorque(engine::Vec3{1, 0, 0} * (-ChunksRotation * r2));
  }
}
