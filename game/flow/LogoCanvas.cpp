/*
 * Plays a two-step overlay in which the end of the background's scaling triggers the logo's fade.
 * Without a background the fade starts at once.
 */
#include "game/flow/LogoCanvas.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

GAPCAR_REFLECT(LogoCanvas, engine::Behaviour) {
  t.Field("Logo_New", &LogoCanvas::Logo_New);
  t.Field("MainMenuBG_New", &LogoCanvas::MainMenuBG_New);
  t.Field("logoshown", &LogoCanvas::logoshown);
  t.Method("MainMenuAnimateEnabler", &LogoCanvas::MainMenuAnimateEnabler);
}

void LogoCanvas::MainMenuAnimateEnabler() {
  if (engine::Transform* bg = MainMenuBG_New.Get()) bg->gameObject()->SetActive(true);
  if (engine::Image* logo = Logo_New.Get()) logo->gameObject()->SetActive(true);
  // The callback holds a Ref instead of a raw pointer, because it runs a second later and must
  // check again that the image is there.
  engine::Ref<engine::Image> logo = Logo_New;
  auto fadeIn = [logo] {
    if (engine::Image* l = logo.Get()) engine::DOFade(l, 1, 0.5f);
  };
  if (engine::Transform* bg = MainMenuBG_New.Get())
    engine::DOScale(bg, engine::Vec3(1, 1, 1), 1.0f).OnComplete(fadeIn);
  else
    fadeIn();
}
