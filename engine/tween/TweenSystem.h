#pragma once
/// The engine system that advances tweens: normal tweens in the Tweens phase of each frame (after Update,
/// delayed calls and routines; scaled or unscaled time per tween), fixed-update tweens after each fixed step.
#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  void Run(FramePhase phase) override;
  tweening::TweenManager& manager() { return m_manager; }

 private:
  tweening::TweenManager m_manager;
};

}  // namespace engine
