// Level 17's winning build drives one trajectory at every frame rate a player may have: the seesaw, the bridges
// and the planks move on the step clock.
#include <gtest/gtest.h>

#include "app/bot/LevelBot.h"
#include "engine/render/Draw2D.h"
#include "engine/testing/TestGame.h"

TEST(Level17Determinism, TheWinningBuildDrivesOneTrajectoryAtEveryFrameRate) {
  using P = bot::Timeline::Path;
  engine::Draw2D::SetRecording(false);
  engine::testing::TestGame game;
  bot::LevelBot level(game.engine(), 17);
  bot::Addition build;
  build.platforms = 2;
  build.tyreButtons = {0, 0, 0, 0};
  build.tyreSizes = {0, 0, 0, 0};
  const bot::Timeline timelines[] = {{.path = P::Starter},
                                     {.frameSeconds = 1.0 / 90.0, .path = P::Starter},
                                     {.frameSeconds = 0.02, .path = P::Starter},
                                     {.jitterSeed = 17, .path = P::Starter},
                                     {.path = P::Starter, .idleBeforeGo = 3}};
  bot::AttemptResult first;
  for (const bot::Timeline& t : timelines) {
    SCOPED_TRACE(t.Describe());
    bot::AttemptResult r = level.Play({build}, false, t);
    ASSERT_EQ(r.kind, bot::AttemptResult::Kind::Won) << r.why;
    ASSERT_GT(r.trajectorySteps, 500);
    if (&t == timelines) {
      first = std::move(r);
      continue;
    }
    EXPECT_EQ(r.trajectorySteps, first.trajectorySteps);
    EXPECT_EQ(r.trajectory, first.trajectory);
  }
}
