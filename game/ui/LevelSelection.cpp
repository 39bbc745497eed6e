#include "game/ui/LevelSelection.h"

GAPCAR_REFLECT(LevelSelection, engine::Behaviour) {}
