#pragma once
// The press-and-hold Go control. While its component is disabled it ignores presses (the HUD disables it for the
// first second of a level).
#include "engine/core/Core.h"

class GoButtonHolder : public engine::MonoBehaviour {
 public:
  bool PointerDownBool = false;
  bool ReArrangementAreaBool = false;
  bool onceDone2 = false;
  bool onceDone3 = false;
  bool firstTime = false;
};
