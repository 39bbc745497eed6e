/*
 * Runs endless back-and-forth colour and scale tweens on a button and returns it to white and
 * normal size. Start prepares the image, StartEffect launches the loops chosen by Glow and Zoom,
 * and StopEffect kills them before easing the scale back to 1. isDesignBG decides whether the glow
 * drives the image's own colour or its material colour.
 */
#include "game/ui/ButtonGlowEffect.h"

#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

GAPCAR_REFLECT(ButtonGlowEffect, engine::Behaviour) {
  t.Field("Image", &ButtonGlowEffect::Image);
  t.Field("Glow", &ButtonGlowEffect::Glow);
  t.Field("Zoom", &ButtonGlowEffect::Zoom);
  t.Field("duration", &ButtonGlowEffect::duration);
  t.Field("ScaleSize", &ButtonGlowEffect::ScaleSize);
  t.Field("isDesignBG", &ButtonGlowEffect::isDesignBG);
  t.Method("StartEffect", &ButtonGlowEffect::StartEffect);
  t.Method("StopEffect", &ButtonGlowEffect::StopEffect);
  t.Method("GlowEffect", &ButtonGlowEffect::GlowEffect);
  t.Method("ZoomEffect", &ButtonGlowEffect::ZoomEffect);
}

namespace {
constexpr engine::Color kGreen{0, 1, 0, 1};
}

void ButtonGlowEffect::Start() {
  if (!Image) Image = GetComponent<engine::Image>();
  engine::Image* img = Image.Get();
  if (!img) return;
  img->materialColor = engine::Color::White();
  if (isDesignBG) img->color = engine::Color::White();
}

void ButtonGlowEffect::StartEffect() {
  if (Glow) GlowEffect();
  if (Zoom) ZoomEffect(ScaleSize);
}

void ButtonGlowEffect::GlowEffect() {
  engine::Image* img = Image.Get();
  if (!img) return;
  // The own-colour loop carries an id so that StopEffect can also kill it by id.
  if (isDesignBG)
    engine::DOColor(img, kGreen, duration).SetLoops(-1, engine::LoopType::Yoyo).SetId(kDesignTweenId);
  else
    engine::DOMaterialColor(img, kGreen, duration).SetLoops(-1, engine::LoopType::Yoyo);
}

void ButtonGlowEffect::ZoomEffect(float S) {
  engine::DOScale(transform(), {S, S, S}, duration).SetLoops(-1, engine::LoopType::Yoyo);
}

void ButtonGlowEffect::StopEffect() {
  // The loops have no end of their own, so they are killed first; otherwise the zoom loop would
  // compete with the closing scale tween.
  engine::DOKill(transform());
  engine::Image* img = Image.Get();
  if (img) {
    engine::DOKill(img);
    img->materialColor = engine::Color::White();
  }
  if (isDesignBG) {
    if (img) img->color = engine::Color::White();
    transform()->SetLocalScale({1, 1, 1});
    engine::DOTween::Kill(kDesignTweenId);
  }
  // With the default duration of 0.5 the button eases back to scale 1 in 0.25 s.
  engine::DOScale(transform(), 1.0f, duration / 2);
}
