/*
 * Registers giftImg with an empty field list, as it holds no data.
 */
#include "game/ui/giftImg.h"

GAPCAR_REFLECT(giftImg, engine::Behaviour) {}
