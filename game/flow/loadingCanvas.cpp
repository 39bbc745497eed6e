/*
 * Advances a timer each frame and derives both the bar and the percentage from it. startLoading is
 * the signal others wait on: Start raises it and Update drops it when the time is up.
 */
#include "game/flow/loadingCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

GAPCAR_REFLECT(loadingCanvas, engine::Behaviour) {
  t.Field("maxTime", &loadingCanvas::maxTime);
  t.Field("startTime", &loadingCanvas::startTime);
  t.Field("percntgeText", &loadingCanvas::percntgeText);
  t.Field("startLoading", &loadingCanvas::startLoading);
  t.Field("loadingBar", &loadingCanvas::loadingBar);
  t.Field("num", &loadingCanvas::num);
}

void loadingCanvas::Start() { startLoading = true; }

void loadingCanvas::Update() {
  if (!startLoading) return;
  // Tested before time is added, so the full bar stays up until the next update. A maxTime of 0 or
  // less ends here, before the division.
  if (startTime >= maxTime || maxTime <= 0) {
    startLoading = false;
    return;
  }
  startTime += engine::Time::deltaTime();
  const float part = startTime / maxTime;
  // The last frame can overshoot: 2.01 s of 2 s gives 1.005, which is capped at 1.
  if (engine::Image* bar = loadingBar.Get()) bar->fillAmount = std::min(part, 1.0f);
  // Frame times summed in float fall a hair short of whole percentages (60 frames of 1/60 s read 0.99999).
  num = std::clamp(int(std::floor(part * 100 + 1e-3f)), 0, 100);
  if (engine::Text* text = percntgeText.Get()) text->SetText(std::to_string(num) + "%");
}
