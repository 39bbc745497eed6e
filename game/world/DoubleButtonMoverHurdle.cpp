/*
 * Tallies button pushes across the whole scene through ButtonMoverHurdle's two static events and
 * invokes OnComplete once, when the tally equals the number of listed buttons. The listeners are
 * held from OnEnable to OnDisable.
 */
#include "game/world/DoubleButtonMoverHurdle.h"

#include "game/world/ButtonMoverHurdle.h"

GAPCAR_REFLECT(DoubleButtonMoverHurdle, engine::Behaviour) {
  t.Field("_ButtonMoverHurdle", &DoubleButtonMoverHurdle::_ButtonMoverHurdle);
  t.Field("ButtonsPressed", &DoubleButtonMoverHurdle::ButtonsPressed);
  t.Field("OnComplete", &DoubleButtonMoverHurdle::OnComplete);
  t.Method("ButtonsPressedIncreaser", &DoubleButtonMoverHurdle::ButtonsPressedIncreaser);
  t.Method("ButtonsPressedDecreaser", &DoubleButtonMoverHurdle::ButtonsPressedDecreaser);
}

// Only the list's size is used, so a push by a button outside the list counts as well.
void DoubleButtonMoverHurdle::Awake() { counter = int32_t(_ButtonMoverHurdle.size()); }

void DoubleButtonMoverHurdle::OnEnable() {
  engine::Ref<DoubleButtonMoverHurdle> self(this);
  m_pushedListener = ButtonMoverHurdle::ButtonPushed.Add([self] {
    if (DoubleButtonMoverHurdle* d = self.Get()) d->ButtonsPressedIncreaser();
  });
  m_unpushedListener = ButtonMoverHurdle::ButtonUnPushed.Add([self] {
    if (DoubleButtonMoverHurdle* d = self.Get()) d->ButtonsPressedDecreaser();
  });
}

void DoubleButtonMoverHurdle::OnDisable() {
  // The events are static and outlive this object, so its listeners have to be taken off by id.
  ButtonMoverHurdle::ButtonPushed.Remove(m_pushedListener);
  ButtonMoverHurdle::ButtonUnPushed.Remove(m_unpushedListener);
  m_pushedListener = m_unpushedListener = 0;
}

void DoubleButtonMoverHurdle::ButtonsPressedIncreaser() { ++ButtonsPressed; }

void DoubleButtonMoverHurdle::ButtonsPressedDecreaser() { --ButtonsPressed; }

void DoubleButtonMoverHurdle::FixedUpdate() {
  // Tested for equality once per physics step: a tally that reaches the count and drops again
  // between two steps does not complete, nor does an empty list.
  if (CompletedBool || counter <= 0 || ButtonsPressed != counter) return;
  CompletedBool = true;
  OnComplete.Invoke();
}
