// The shipped level order: every level index is served a template, the designed levels in their order, and the
// repeat cycle never plays one template twice in a row, also where the designed levels hand over to it; the cycle
// replays no lesson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestGame.h"
#include "game/flow/LevelManager2.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/Tutorial2.h"
#include "game/tutorial/Tutorial5.h"
#include "game/tutorial/TutorialForTyreRemove.h"
#include "game/tutorial/Tutorial_Level_2.h"
#include "game/ui/LevelSelection.h"

namespace {

// The template the shipped play scene places for a player whose furthest and current level index is `index`,
// started from the level map as the player starts it.
std::string TemplateAt(engine::testing::TestGame& game, int index) {
  engine::PlayerPrefs::SetInt("LevelNum", index);
  engine::PlayerPrefs::SetInt("LevelID", index);
  if (!game.LoadScene("Gameplay")) return "<no scene>";
  game.Frames(1);
  const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
  if (!lm2) return "<no LevelManager2>";
  if (!lm2->currentLevel) {
    LevelSelection* map = LevelSelection::Instance();
    if (!map) return "<no level map>";
    map->LevelStartButton();
  }
  return lm2->currentLevel ? lm2->currentLevel->name() : "<none>";
}

// The placed level brings a lesson of the pointing hand.
bool TeachesALesson() {
  return engine::FindObjectOfType<Tutorial>(true) || engine::FindObjectOfType<Tutorial2>(true) ||
         engine::FindObjectOfType<Tutorial5>(true) || engine::FindObjectOfType<Tutorial_Level_2>(true) ||
         engine::FindObjectOfType<TutorialForTyreRemove>(true);
}

}  // namespace

TEST(LevelOrder, EveryIndexIsServedAndNoTemplatePlaysTwiceInARow) {
  engine::testing::TestGame game;
  std::vector<std::string> played;
  int designed = 0;
  for (int index = 0; index <= 60; ++index) {
    played.push_back(TemplateAt(game, index));
    SCOPED_TRACE("level index " + std::to_string(index));
    const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
    ASSERT_NE(lm2, nullptr);
    designed = lm2->LevelCount;
    if (index >= designed) {
      EXPECT_FALSE(TeachesALesson()) << played.back() << " in the repeat cycle";
    }
    EXPECT_EQ(played.back().rfind("Level_", 0), 0u) << played.back();
    if (index > 0) {
      EXPECT_NE(played[size_t(index) - 1], played.back()) << "after index " << index - 1;
    }
  }
  EXPECT_EQ(designed, 40);
  for (int index = 0; index < designed; ++index) {
    EXPECT_EQ(played[size_t(index)], "Level_" + std::to_string(index + 1)) << "the designed levels in their order";
  }
}
