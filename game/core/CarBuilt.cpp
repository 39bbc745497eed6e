/*
 * Exposes the car recipe's two fields to reflection by name.
 */
#include "game/core/CarBuilt.h"

GAPCAR_REFLECT(CarBuilt, engine::Behaviour) {
  t.Field("_BuiltPlatforms", &CarBuilt::_BuiltPlatforms);
  t.Field("_BuiltTyres", &CarBuilt::_BuiltTyres);
}
