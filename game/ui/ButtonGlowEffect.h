#pragma once
// The pulse the tutorials put on a button: its colour toward green and/or its size, back and forth, until stopped.
// A tyre design button tints its own colour under tween id 131, so its glow stops cleanly beside others.
#include "engine/core/Core.h"

namespace engine {
class Image;
}

class ButtonGlowEffect : public engine::Singleton<ButtonGlowEffect> {
 public:
  static constexpr int kDesignTweenId = 131;

  engine::Ref<engine::Image> Image;
  bool Glow = false;
  bool Zoom = false;
  float duration = 0.5f;
  float ScaleSize = 1.1f;
  bool isDesignBG = false;

  void Start() override;
  void StartEffect();
  void StopEffect();
  void GlowEffect();
  void ZoomEffect(float ScaleSize);
};
