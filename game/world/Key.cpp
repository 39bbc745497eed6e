/*
 * Shows the key only where it can be earned and lets the car collect it once. Start registers the
 * key's holder with the car and hides it on levels that do not qualify. OnTriggerEnter then hands
 * the key to the HUD, plays the sound and hides the holder.
 */
#include "game/world/Key.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(Key, engine::Behaviour) {}

namespace {

// A limit on the level index; it only happens to equal the layer number below.
constexpr int kLastKeyLevel = 10;
constexpr int kIgnoredLayer = 10;

// The parent is shown and hidden as a whole, so anything beside the key under it goes too; a key
// without a parent stands for itself.
engine::GameObject* Holder(engine::Transform* t) {
  engine::Transform* parent = t->parent();
  return parent ? parent->gameObject() : t->gameObject();
}

}  // namespace

void Key::Start() {
  if (CarManager* hub = CarManager::Instance()) hub->gameKey = Holder(transform());
  LevelManager* lm = LevelManager::Instance();
  const int id = lm ? lm->LevelID : PlayerPrefs::GetInt("LevelID");
  const int furthest = lm ? lm->LevelNum : PlayerPrefs::GetInt("LevelNum");
  // Level 4 with 6 as the furthest hides the key, as does 11 with 11; 10 with 10 still shows it.
  if (id != furthest || id > kLastKeyLevel) Holder(transform())->SetActive(false);
}

void Key::OnTriggerEnter(engine::Collider* other) {
  if (m_taken || !other || other->gameObject()->layer() == kIgnoredLayer) return;
  // Only the car collects it: a moving table or a rolling ball passing through leaves it.
  if (!other->GetComponentInParent<CarManager>()) return;
  m_taken = true;
  // The HUD is given the key's transform before the holder is hidden.
  if (UIManager* hud = UIManager::Instance()) hud->KeyPlacement(transform());
  if (InventoryUIManager* inv = InventoryUIManager::Instance())
    if (engine::AudioSource* a = inv->keyCollectSound.Get()) a->Play();
  Holder(transform())->SetActive(false);
}
