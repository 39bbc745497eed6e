/*
 * Logs a line and requests a 640 by 480 resolution at start.
 */
#include "game/ui/ChangeHelper.h"

#include "engine/render/Screen.h"

GAPCAR_REFLECT(ChangeHelper, engine::Behaviour) {}

void ChangeHelper::Start() {
  spdlog::info("ChangeOrientation");
  engine::Screen::SetResolution(640, 480, engine::Screen::dpi());
}
