#include "game/flow/EnviroManager.h"

GAPCAR_REFLECT(EnviroManager, engine::Behaviour) {
  t.Field("environments", &EnviroManager::environments);
  t.Field("EnvironmentNumberAtLevel", &EnviroManager::EnvironmentNumberAtLevel);
}
