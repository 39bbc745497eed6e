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
};
