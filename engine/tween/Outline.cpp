/*
 * Tweens an outline's width and colour through getter and setter lambdas over its public fields,
 * and registers those fields for content. Both functions set the outline as the tween's target,
 * and for a null outline they log an error and return an empty handle.
 */
#include "engine/tween/Outline.h"

#include <spdlog/spdlog.h>

#include "engine/core/Reflection.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

Tween DOOutlineWidth(Outline* o, float width, float duration) {
  if (!o) {
    spdlog::error("tween: DOOutlineWidth on a null outline is not made");
    return {};
  }
  // The pointer is captured raw, so the outline must be alive whenever the tween reads or writes
  // the width.
  return DOTween::To([o] { return o->OutlineWidth; }, [o](float w) { o->OutlineWidth = w; }, width, duration)
      ->SetTarget(o);
}

Tween DOOutlineColor(Outline* o, Color color, float duration) {
  if (!o) {
    spdlog::error("tween: DOOutlineColor on a null outline is not made");
    return {};
  }
  return DOTween::To([o] { return o->OutlineColor; }, [o](Color c) { o->OutlineColor = c; }, color, duration)
      ->SetTarget(o);
}

GAPCAR_REFLECT(engine::Outline, engine::Behaviour) {
  t.Field("OutlineColor", &Outline::OutlineColor);
  t.Field("OutlineWidth", &Outline::OutlineWidth);
  t.Field("OutlineMode", &Outline::OutlineMode);
}

// These registrations expose the same two fields as tween targets for the Outline type.
GAPCAR_TWEEN_COLOR_TARGET(
    engine::Outline, [](engine::Outline& o) { return o.OutlineColor; },
    [](engine::Outline& o, engine::Color c) { o.OutlineColor = c; });
GAPCAR_TWEEN_FLOAT_TARGET(
    engine::Outline, "OutlineWidth", [](engine::Outline& o) { return o.OutlineWidth; },
    [](engine::Outline& o, float w) { o.OutlineWidth = w; });

}  // namespace engine
