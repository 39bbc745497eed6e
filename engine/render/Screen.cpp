#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }

void Screen::SetResolution(int width, int height, float dpi) {
  // A minimised window reports 0 × 0; keep the divisions of aspect ratios finite.
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
  g_dpi = dpi > 0 ? dpi : kDefaultDpi;
}

void Screen::ResetToDefault() { SetResolution(kDefaultWidth, kDefaultHeight, kDefaultDpi); }

}  // namespace engine
