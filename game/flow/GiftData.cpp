#include "game/flow/GiftData.h"

GAPCAR_REFLECT(GiftData, engine::Behaviour) {
  t.Field("StartingVal", &GiftData::StartingVal);
  t.Field("EndingVal", &GiftData::EndingVal);
  t.Field("LevelNumbers", &GiftData::LevelNumbers);
  t.Field("BodySpriteNum", &GiftData::BodySpriteNum);
}
