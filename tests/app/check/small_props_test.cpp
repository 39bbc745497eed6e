// The checker's rules for seesaws, bridges and bridges of planks, each on a tiny fixture that shows one fault.
#include "tests/app/check/CheckRun.h"

TEST(SmallProps, ASeesawWhoseTiltRunsOnFramesIsReportedAtItsReference) {
  checktest::ExpectReported("small_seesaw_tween_on_frames",
                            "prefabs/Seesaw.json:/children/0/children/0/components/2/doAnimScript: SeasawMove.doAnimScript: "
                            "the tween Seesaw/Beam moves the car's ground on frames");
}

TEST(SmallProps, APlankTriggerWithoutItsPairAndAPlankOffTheBridgeLayersAreReported) {
  for (const char* line : {"prefabs/Planks.json:/children/2/components/2: BridgePlankHelper.SiblingTrigger: empty",
                           "prefabs/Planks.json:/children/2/components/2: BridgePlankHelper: the plank Planks/Plank2 is "
                           "on the layer \"Default\"",
                           "prefabs/Planks.json:/children/2/components/2: BridgePlankHelper: Planks holds one trigger"})
    checktest::ExpectReported("small_planks_without_sibling", line);
}
