/*
 * Registers ButtonBallForcer with no fields, since it carries no data.
 */
#include "game/world/ButtonBallForcer.h"

GAPCAR_REFLECT(ButtonBallForcer, engine::Behaviour) {}
