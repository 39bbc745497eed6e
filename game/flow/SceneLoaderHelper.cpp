/*
 * Calls LevelManager's SceneLoader on the first "Tyre" contact. Once is set before the manager is
 * looked up, so later tyres do nothing even if none was found.
 */
#include "game/flow/SceneLoaderHelper.h"

#include "engine/physics/Collider.h"
#include "game/flow/LevelManager.h"

GAPCAR_REFLECT(SceneLoaderHelper, engine::Behaviour) {}

void SceneLoaderHelper::OnTriggerEnter(engine::Collider* other) {
  if (Once || !other || !other->CompareTag("Tyre")) return;
  Once = true;
  if (LevelManager* lm = LevelManager::Instance()) lm->SceneLoader();
}
