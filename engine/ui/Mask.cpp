/*
 * Registers the two clipping components for reflection and marks both as not repeatable.
 */
#include "engine/ui/Mask.h"

#include "engine/core/Reflection.h"

namespace engine {

GAPCAR_REFLECT(engine::RectMask2D, engine::Behaviour) { t.DisallowMultiple(); }
GAPCAR_REFLECT(engine::Mask, engine::Behaviour) {
  t.Field("showMaskGraphic", &Mask::showMaskGraphic);
  t.DisallowMultiple();
}

}  // namespace engine
