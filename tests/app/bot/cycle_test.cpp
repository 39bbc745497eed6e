// The shipped level order: every level index is served a template, and the repeat cycle never plays one template
// twice in a row, also where the designed levels hand over to the cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestGame.h"
#include "game/flow/LevelManager2.h"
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

}  // namespace

TEST(LevelOrder, EveryIndexIsServedAndNoTemplatePlaysTwiceInARow) {
  engine::testing::TestGame game;
  std::vector<std::string> played;
  for (int index = 0; index <= 60; ++index) {
    played.push_back(TemplateAt(game, index));
    SCOPED_TRACE("level index " + std::to_string(index));
    EXPECT_EQ(played.back().rfind("Level_", 0), 0u) << played.back();
    if (index > 0) {
      EXPECT_NE(played[size_t(index) - 1], played.back()) << "after index " << index - 1;
    }
  }
  for (int index = 0; index < 23; ++index) {
    EXPECT_EQ(played[size_t(index)], "Level_" + std::to_string(index + 1)) << "the designed levels in their order";
  }
}
