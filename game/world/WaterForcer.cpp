/*
 * Registers WaterForcer for reflection with no fields or methods.
 */
#include "game/world/WaterForcer.h"

GAPCAR_REFLECT(WaterForcer, engine::Behaviour) {}
