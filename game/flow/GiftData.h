#pragma once
// The gift steps of the first levels: per gift level, the gift meter before and after it (in per cent) and the
// body skin picture it offers. The lists run in parallel, one entry per gift level.
#include <vector>

#include "engine/core/Core.h"

class GiftData : public engine::MonoBehaviour {
 public:
  std::vector<int32_t> StartingVal;
  std::vector<int32_t> EndingVal;
  /// Level numbers, from 1, that carry a gift step.
  std::vector<int32_t> LevelNumbers;
  /// Body skin picture per gift, one entry per five gift levels.
  std::vector<int32_t> BodySpriteNum;

  /// The last level index whose completed gift opens the chest; later gifts only change the panel's button.
  static constexpr int kLastChestLevelID = 18;
  /// Level `levelNumber` (from 1) completes the gift meter and its chest opens: a gift to win there.
  bool OpensChest(int levelNumber) const;
};
