/*
 * Registers a platform slot's occupied flag under its field name.
 */
#include "game/parts/PlatformPosition.h"

GAPCAR_REFLECT(PlatformPosition, engine::Behaviour) {
  t.Field("isPositionOccupied", &PlatformPosition::isPositionOccupied);
}
