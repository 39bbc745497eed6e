/*
 * Turns the first qualifying contact at the end of the course into a win: OnTriggerEnter picks a
 * delay by which object touched, marks the HUD as won and schedules MoveBoolDisabler by name,
 * which starts the car's Finish2.
 */
#include "game/world/FinishTarget.h"

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/core/CarManager.h"
#include "game/parts/TyrePosition.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(FinishTarget, engine::Behaviour) {
  t.Field("finishParticles", &FinishTarget::finishParticles);
  t.Field("StickMen", &FinishTarget::StickMen);
  t.Method("MoveBoolDisabler", &FinishTarget::MoveBoolDisabler);
}

namespace {
// The bounds and null tests let a car with fewer slots, or an empty one, simply not match.
bool IsSlotObject(const CarManager& hub, size_t index, const engine::GameObject* go) {
  return index < hub.TyrePositions.size() && hub.TyrePositions[index] &&
         hub.TyrePositions[index]->gameObject() == go;
}
}  // namespace

void FinishTarget::OnTriggerEnter(engine::Collider* other) {
  UIManager* hud = UIManager::Instance();
  CarManager* hub = CarManager::Instance();
  if (!other || !hub || (hud && (hud->levelfailed || hud->LevelWin))) return;
  engine::GameObject* go = other->gameObject();
  // Stays negative unless a branch below accepts the contact.
  float delay = -1;
  // With this flag set only slot 9 counts, and a tyre elsewhere does not fall through to the layer
  // test.
  if (hud && hud->levelTutorailBoolForGameWin) {
    if (IsSlotObject(*hub, 9, go)) delay = 0.8f;
  } else if (IsSlotObject(*hub, 0, go)) {
    delay = 0.8f;
  } else if (go->layer() == engine::LayerMask::NameToLayer("Tyre")) {
    delay = 1.5f;
  }
  if (delay < 0) return;
  // Set before the delay, so that another part entering meanwhile is turned away by the test at
  // the top.
  if (hud) hud->LevelWin = true;
  Invoke("MoveBoolDisabler", delay);
}

void FinishTarget::MoveBoolDisabler() {
  if (CarManager* hub = CarManager::Instance()) hub->Finish2();
}
