/*
 * Exposes the gift lists to reflection and decides from them whether a level's gift opens the
 * chest.
 */
#include "game/flow/GiftData.h"

#include <algorithm>

#include "game/flow/LevelManager2.h"

GAPCAR_REFLECT(GiftData, engine::Behaviour) {
  t.Field("StartingVal", &GiftData::StartingVal);
  t.Field("EndingVal", &GiftData::EndingVal);
  t.Field("LevelNumbers", &GiftData::LevelNumbers);
  t.Field("BodySpriteNum", &GiftData::BodySpriteNum);
}

bool GiftData::OpensChest(int levelNumber) const {
  // Level numbers start at 1 and the limit is an index, so 19 (index 18) still passes and 20 does
  // not.
  if (levelNumber < 1 || levelNumber - 1 > kLastChestLevelID) return false;
  // The first entry of the level counts, as the gift step takes it.
  const auto it = std::find(LevelNumbers.begin(), LevelNumbers.end(), levelNumber);
  const size_t a = size_t(it - LevelNumbers.begin());
  return it != LevelNumbers.end() && a < EndingVal.size() && float(EndingVal[a]) == LevelManager2::kGiftComplete;
}
