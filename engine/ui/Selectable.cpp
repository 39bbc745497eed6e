/*
 * Turns pointer events and interactability into one of four states and shows that state on the
 * target graphic as a tint or a swapped sprite. The pointer handlers record a flag and call
 * UpdateState, which picks the state and passes it to ApplyState when it differs from the one last
 * applied. Interactability joins the control's own flag with the canvas groups above it, whose
 * list is cached against the engine's world version. Enabling registers the control with the
 * current event system, and disabling takes it out again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GAPCAR_REFLECT(engine::Selectable, engine::Behaviour) {
  t.Property<bool>("interactable", &Selectable::interactable, &Selectable::SetInteractable);
  t.Field("transition", &Selectable::transition);
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Field("normalColor", &Selectable::normalColor);
  t.Field("highlightedColor", &Selectable::highlightedColor);
  t.Field("pressedColor", &Selectable::pressedColor);
  t.Field("disabledColor", &Selectable::disabledColor);
  t.Field("colorMultiplier", &Selectable::colorMultiplier);
  t.Field("fadeDuration", &Selectable::fadeDuration);
  t.Field("highlightedSprite", &Selectable::highlightedSprite);
  t.Field("pressedSprite", &Selectable::pressedSprite);
  t.Field("disabledSprite", &Selectable::disabledSprite);
}

Graphic* Selectable::image() const { return targetGraphic.Get(); }

void Selectable::Awake() {
  if (!RectTransform::Of(gameObject())) gameObject()->AddComponent<RectTransform>();
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (EventSystem* es = EventSystem::current()) es->AddSelectable(this);
  // Without this reset, a control whose new state equals the stored one (Normal at first) would
  // skip ApplyState and never show its normal colour on enabling.
  m_stateApplied = false;
  UpdateState(true);
}

void Selectable::OnDisable() {
  if (EventSystem* es = EventSystem::current()) es->RemoveSelectable(this);
  // Both flags persist across disabling, so a control switched off while held would otherwise come
  // back as Pressed.
  m_pointerDown = m_pointerInside = false;
  // Goes past UpdateState so that even a non-interactable control returns to Normal, which also
  // puts back a swapped sprite.
  ApplyState(State::Normal, true);
}

void Selectable::SetInteractable(bool on) {
  if (m_interactable == on) return;
  m_interactable = on;
  if (gameObject() && IsActiveAndEnabled()) UpdateState();
}

const std::vector<CanvasGroup*>& Selectable::GroupsAbove() const {
  Engine* e = Engine::Current();
  // The engine is compared as well as the version, since two engines could carry the same version
  // number. With no engine the list is gathered anew on each call.
  if (e && e == m_groupsEngine && e->worldVersion() == m_groupsVersion) return m_groups;
  m_groups.clear();
  for (RectTransform* r = RectTransform::Of(gameObject()); r; r = r->parentRect())
    if (CanvasGroup* g = r->parts().canvasGroup) m_groups.push_back(g);
  m_groupsEngine = e;
  m_groupsVersion = e ? e->worldVersion() : 0;
  return m_groups;
}

bool Selectable::IsInteractable() const {
  if (!m_interactable) return false;
  // Walks from the nearest group outwards. A disabled group is passed over together with its
  // ignoreParentGroups flag. A group's own lock is tested before that flag, so a locked group
  // blocks the control even if it ignores its parents, while an unlocked one that ignores them
  // hides a locked group higher up.
  for (CanvasGroup* g : GroupsAbove()) {
    if (!g->IsActiveAndEnabled()) continue;
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

void Selectable::UpdateState(bool instant) {
  // The order sets the priority: Disabled wins over any pointer flag. A held press that slides off
  // the control shows Normal, and Pressed again if the pointer returns before release.
  State s = !IsInteractable()                    ? State::Disabled
            : (m_pointerDown && m_pointerInside) ? State::Pressed
            : m_pointerInside                    ? State::Highlighted
                                                 : State::Normal;
  if (s != m_state || !m_stateApplied) ApplyState(s, instant);
}

void Selectable::ApplyState(State s, bool instant) {
  // Recorded before the graphic is looked up, so currentState stays right for a control that has
  // nothing to tint.
  m_state = s;
  m_stateApplied = true;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (transition == Transition::ColorTint) {
    Color c = s == State::Disabled ? disabledColor
              : s == State::Pressed ? pressedColor
              : s == State::Highlighted ? highlightedColor
                                        : normalColor;
    g->CrossFadeColor(c * colorMultiplier, instant ? 0 : fadeDuration);
  } else if (transition == Transition::SpriteSwap) {
    auto* img = dynamic_cast<Image*>(g);
    if (!img) return;
    // Null in the normal state and wherever no sprite is set for the state. The last branch is a
    // temporary, so the whole expression yields a copy that the reference keeps alive.
    const SpritePtr& swap = s == State::Disabled ? disabledSprite
                            : s == State::Pressed ? pressedSprite
                            : s == State::Highlighted ? highlightedSprite
                                                      : SpritePtr();
    if (swap) {
      // Remember the sprite code or content gave the image, to put it back in the normal state.
      if (!m_baseSpriteKnown) {
        m_baseSprite = img->sprite;
        m_baseSpriteKnown = true;
      }
      img->sprite = swap;
    } else if (m_baseSpriteKnown) {
      // With base sprite A, highlighting saves A, pressing leaves the saved A alone, and returning
      // to normal puts A back. Dropping the flag makes the next swap save whatever sprite the
      // image has by then.
      img->sprite = m_baseSprite;
      m_baseSpriteKnown = false;
    }
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  m_pointerDown = true;
  UpdateState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  m_pointerDown = false;
  UpdateState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_pointerInside = true;
  UpdateState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_pointerInside = false;
  UpdateState();
}

}  // namespace engine
