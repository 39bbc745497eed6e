/*
 * Registers BridgeChecker with no fields, since it carries no data.
 */
#include "game/world/BridgeChecker.h"

GAPCAR_REFLECT(BridgeChecker, engine::Behaviour) {}
