/*
 * Registers the slot's fields for reflection; Weight::Release sets the occupancy flag and the
 * weight reference together.
 */
#include "game/parts/WeightPosition.h"

#include "game/parts/Weight.h"
#include "game/parts/WeightHighlight.h"

GAPCAR_REFLECT(WeightPosition, engine::Behaviour) {
  t.Field("isPositionOccupied", &WeightPosition::isPositionOccupied);
  t.Field("Weight", &WeightPosition::Weight);
  t.Field("WeightHighlighter", &WeightPosition::WeightHighlighter);
}
