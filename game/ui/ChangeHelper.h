#pragma once
// Test aid: a fixed 640 × 480 screen from the start.
#include "engine/core/Core.h"

class ChangeHelper : public engine::MonoBehaviour {
 public:
  void Start() override;
};
