/*
 * Owns the tween manager, makes it current on construction, and advances it in two frame phases;
 * fixed tweens get the fixed step as both scaled and unscaled time.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Engine.h"

namespace engine {

TweenSystem::TweenSystem(Engine&) { m_manager.MakeCurrent(); }

TweenSystem::~TweenSystem() = default;

void TweenSystem::Run(FramePhase phase) {
  if (phase == FramePhase::Tweens)
    m_manager.Update(UpdateType::Normal, Time::deltaTime(), Time::unscaledDeltaTime());
  else if (phase == FramePhase::FixedStep)
    m_manager.Update(UpdateType::Fixed, Time::fixedDeltaTime(), Time::fixedDeltaTime());
}

GAPCAR_REGISTER_SYSTEM(TweenSystem);

}  // namespace engine
