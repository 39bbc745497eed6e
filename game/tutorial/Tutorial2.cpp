#include "game/tutorial/Tutorial2.h"

GAPCAR_REFLECT(Tutorial2, engine::Behaviour) {}
