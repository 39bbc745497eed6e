/*
 * Polls the preferences store twice a second and shows a timed notice when saving goes from
 * working to troubled. Update also hides the notice when its time is up.
 */
#include "game/services/SaveTroubleNotice.h"

#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"

GAPCAR_REFLECT(SaveTroubleNotice, engine::Behaviour) {
  t.Field("Notice", &SaveTroubleNotice::Notice);
  t.Field("Label", &SaveTroubleNotice::Label);
  t.Field("showSeconds", &SaveTroubleNotice::showSeconds);
}

void SaveTroubleNotice::Start() {
  if (engine::GameObject* n = Notice.Get()) n->SetActive(false);
}

void SaveTroubleNotice::Update() {
  const float now = engine::Time::unscaledTime();
  if (Notice && Notice->activeSelf() && now >= m_hideAt) Notice->SetActive(false);
  if (now < m_nextCheck) return;
  m_nextCheck = now + 0.5f;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  engine::PrefsStore* store = e->prefs();
  const bool troubled = !store || store->Pending() > 0;
  // Shown only on the change into trouble: found at second 10, it hides at 14 by default and does
  // not return while the trouble lasts.
  if (troubled && !m_troubled && Notice) {
    if (Label) Label->SetText(store ? kPending : kNoStore);
    Notice->SetActive(true);
    m_hideAt = now + showSeconds;
  }
  m_troubled = troubled;
}
