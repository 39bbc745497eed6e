/*
 * OnCollisionStay renews the hold by setting the button's isPushing and zeroing m_stepsOff.
 * FixedUpdate counts the steps since that touch and calls HelperReleased once when the limit is
 * passed.
 */
#include "game/world/ButtonMoverHurdleHelper.h"

#include "engine/physics/Collision.h"
#include "game/core/CarManager.h"
#include "game/world/ButtonMoverHurdle.h"

GAPCAR_REFLECT(ButtonMoverHurdleHelper, engine::Behaviour) {
  t.Field("_ButtonMoverHurdle", &ButtonMoverHurdleHelper::_ButtonMoverHurdle);
}

void ButtonMoverHurdleHelper::OnCollisionStay(const engine::Collision& c) {
  CarManager* hub = CarManager::Instance();
  if (!hub || c.gameObject != hub->gameObject()) return;
  ButtonMoverHurdle* b = _ButtonMoverHurdle.Get();
  if (!b) return;
  b->isPushing = true;
  m_holding = true;
  m_stepsOff = 0;
}

void ButtonMoverHurdleHelper::FixedUpdate() {
  // With the limit at 25, the 26th step in a row without a touch lets go.
  if (!m_holding || ++m_stepsOff <= kLetGoSteps) return;
  m_holding = false;
  if (ButtonMoverHurdle* b = _ButtonMoverHurdle.Get()) b->HelperReleased();
}
