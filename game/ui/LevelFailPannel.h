#pragma once
// The failure panel. Its start (the first frame after it opens) shows the skip button from the third failure
// in a row on, counting the failures in "levelFailCount" until then.
#include "engine/core/Core.h"

class LevelFailPannel : public engine::MonoBehaviour {
 public:
  void Start() override;
  void EnableSkipButton();
};
