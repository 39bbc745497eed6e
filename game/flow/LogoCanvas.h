#pragma once
// The overlay shown while the next level loads: a background that grows in, then a logo that fades in.
#include "engine/core/Core.h"

namespace engine {
class Image;
}

class LogoCanvas : public engine::Singleton<LogoCanvas> {
 public:
  engine::Ref<engine::Image> Logo_New;
  /// Left smaller than full size by the designer, so it grows in.
  engine::Ref<engine::Transform> MainMenuBG_New;
  bool logoshown = false;

  /// Plays the overlay: the background scales to 1 in 1 s, then the logo's alpha goes to 1 in 0.5 s.
  void MainMenuAnimateEnabler();
};
