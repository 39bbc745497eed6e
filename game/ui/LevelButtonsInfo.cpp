/*
 * Binds the references of one level button to field names in the reflection table; it adds no
 * behaviour, so the look of a level is decided by the code that uses these references.
 */
#include "game/ui/LevelButtonsInfo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelsCointainer.h"

GAPCAR_REFLECT(LevelButtonsInfo, engine::Behaviour) {
  t.Field("currentLevelButton", &LevelButtonsInfo::currentLevelButton);
  t.Field("completedLevelButton", &LevelButtonsInfo::completedLevelButton);
  t.Field("levelSelectedGlowImage", &LevelButtonsInfo::levelSelectedGlowImage);
  t.Field("lockedImage", &LevelButtonsInfo::lockedImage);
  t.Field("levelNo", &LevelButtonsInfo::levelNo);
  t.Field("starPanel", &LevelButtonsInfo::starPanel);
  t.Field("LevelsContainer", &LevelButtonsInfo::LevelsContainer);
}
