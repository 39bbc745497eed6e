/*
 * Builds tweens that animate one property of a UI component through a getter and a setter lambda.
 * Each function first passes its pointer to Missing and returns an empty Tween when it is null.
 * The lambdas keep the raw pointer and use it for as long as the tween runs, so the target set on
 * the tween is what ties it to the component's life. The scale functions hand over to the
 * transform overloads instead of making their own lambdas.
 */
#include "engine/ui/UITweens.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {

GAPCAR_TWEEN_COLOR_TARGET(engine::Graphic, [](engine::Graphic& g) { return g.color; },
                          [](engine::Graphic& g, engine::Color c) { g.color = c; });
// This setter stores the number as it comes, while DOFillAmount below clamps it to 0..1.
GAPCAR_TWEEN_FLOAT_TARGET(engine::Image, "fillAmount", [](engine::Image& i) { return i.fillAmount; },
                          [](engine::Image& i, float f) { i.fillAmount = f; });
GAPCAR_TWEEN_FLOAT_TARGET(engine::CanvasGroup, "alpha", [](engine::CanvasGroup& g) { return g.alpha; },
                          [](engine::CanvasGroup& g, float a) { g.alpha = a; });

namespace {
// Returns true for a null pointer, after logging `what`, the name of the calling function. Callers
// must check before they build the tween, since the lambdas dereference the pointer with no check
// of their own.
template <class T>
bool Missing(T* p, const char* what) {
  if (p) return false;
  spdlog::error("{}: no component given; no tween made", what);
  return true;
}
}  // namespace

Tween DOFade(Graphic* g, float alpha, float duration) {
  if (Missing(g, "DOFade")) return {};
  // The end value is an alpha alone, but the getter and setter pass the whole colour.
  return DOTween::ToAlpha([g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration)->SetTarget(g);
}

Tween DOColor(Graphic* g, Color c, float duration) {
  if (Missing(g, "DOColor")) return {};
  return DOTween::To([g] { return g->color; }, [g](Color v) { g->color = v; }, c, duration)->SetTarget(g);
}

Tween DOMaterialColor(Graphic* g, Color c, float duration) {
  if (Missing(g, "DOMaterialColor")) return {};
  // Writes materialColor and leaves color alone, so it can run beside DOColor or DOFade on the
  // same graphic without both writing one field.
  return DOTween::To([g] { return g->materialColor; }, [g](Color v) { g->materialColor = v; }, c, duration)->SetTarget(g);
}

Tween DOFillAmount(Image* i, float fill, float duration) {
  if (Missing(i, "DOFillAmount")) return {};
  // The clamp is applied to each written value, not to the end value. A linear tween from 0 to 1.5
  // over 3 s therefore reads full at 2 s and stays there for the last second.
  return DOTween::To([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = Clamp01(v); }, fill, duration)->SetTarget(i);
}

Tween DOFade(CanvasGroup* g, float alpha, float duration) {
  if (Missing(g, "DOFade")) return {};
  // Unlike the fill amount, the alpha is written unclamped.
  return DOTween::To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration)->SetTarget(g);
}

Tween DOScale(RectTransform* r, Vec3 to, float duration) {
  if (Missing(r, "DOScale")) return {};
  // No SetTarget(r) here: the target is the transform, so that is what to pass when killing this
  // tween.
  return DOScale(r->transform(), to, duration);
}

Tween DOScale(RectTransform* r, float to, float duration) {
  if (Missing(r, "DOScale")) return {};
  return DOScale(r->transform(), to, duration);
}

Tween DOAnchorPos(RectTransform* r, Vec2 to, float duration, bool snapping) {
  if (Missing(r, "DOAnchorPos")) return {};
  return DOTween::To([r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, duration)
      ->SetTarget(r)
      ->SetSnapping(snapping);
}

Tween DOAnchorPosX(RectTransform* r, float to, float duration, bool snapping) {
  if (Missing(r, "DOAnchorPosX")) return {};
  // The setter reads y afresh on each write, so an X and a Y tween can run together on one
  // element. DOAnchorPos writes both axes and would overwrite either of them.
  return DOTween::To([r] { return r->anchoredPosition().x; },
                     [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, to, duration)
      ->SetTarget(r)
      ->SetSnapping(snapping);
}

Tween DOAnchorPosY(RectTransform* r, float to, float duration, bool snapping) {
  if (Missing(r, "DOAnchorPosY")) return {};
  return DOTween::To([r] { return r->anchoredPosition().y; },
                     [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, to, duration)
      ->SetTarget(r)
      ->SetSnapping(snapping);
}

Tween DOSizeDelta(RectTransform* r, Vec2 to, float duration, bool snapping) {
  if (Missing(r, "DOSizeDelta")) return {};
  return DOTween::To([r] { return r->sizeDelta(); }, [r](Vec2 s) { r->SetSizeDelta(s); }, to, duration)
      ->SetTarget(r)
      ->SetSnapping(snapping);
}

Tween DOPunchAnchorPos(RectTransform* r, Vec2 punch, float duration, int vibrato, float elasticity) {
  if (Missing(r, "DOPunchAnchorPos")) return {};
  // Punch works on Vec3, so the position goes in with z 0 and z is dropped on the way back.
  return DOTween::Punch([r] { Vec2 p = r->anchoredPosition(); return Vec3{p.x, p.y, 0}; },
                        [r](Vec3 p) { r->SetAnchoredPosition({p.x, p.y}); }, {punch.x, punch.y, 0}, duration, vibrato,
                        elasticity)
      ->SetTarget(r);
}

Tween DOShakeAnchorPos(RectTransform* r, float duration, float strength, int vibrato, float randomness, bool snapping,
                       bool fadeOut) {
  if (Missing(r, "DOShakeAnchorPos")) return {};
  // The same strength goes to x and y, with 0 for z. Shake takes fadeOut before snapping, the
  // reverse of this function's own parameters; both are bools, so a swap would compile unnoticed.
  return DOTween::Shake([r] { Vec2 p = r->anchoredPosition(); return Vec3{p.x, p.y, 0}; },
                        [r](Vec3 p) { r->SetAnchoredPosition({p.x, p.y}); }, duration, Vec3{strength, strength, 0},
                        vibrato, randomness, fadeOut, snapping)
      ->SetTarget(r);
}

Tween DONormalizedPos(ScrollRect* s, Vec2 to, float duration) {
  if (Missing(s, "DONormalizedPos")) return {};
  return DOTween::To([s] { return s->normalizedPosition(); }, [s](Vec2 v) { s->SetNormalizedPosition(v); }, to, duration)
      ->SetTarget(s);
}

Tween DOHorizontalNormalizedPos(ScrollRect* s, float to, float duration) {
  if (Missing(s, "DOHorizontalNormalizedPos")) return {};
  return DOTween::To([s] { return s->horizontalNormalizedPosition(); },
                     [s](float v) { s->SetHorizontalNormalizedPosition(v); }, to, duration)
      ->SetTarget(s);
}

Tween DOVerticalNormalizedPos(ScrollRect* s, float to, float duration) {
  if (Missing(s, "DOVerticalNormalizedPos")) return {};
  return DOTween::To([s] { return s->verticalNormalizedPosition(); },
                     [s](float v) { s->SetVerticalNormalizedPosition(v); }, to, duration)
      ->SetTarget(s);
}

Tween DOValue(Slider* s, float to, float duration) {
  if (Missing(s, "DOValue")) return {};
  // Goes through SetValue on each step, so whatever that setter does happens throughout the tween,
  // not just at its end.
  return DOTween::To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, duration)->SetTarget(s);
}

}  // namespace engine
