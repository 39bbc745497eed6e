// Level 15's props at every frame rate a player may have: a car that holds Go up to the charge's pad breaks the
// tissue and the mirror, is stopped on the pad and, left there, is blown up when the fuse burns down, on the
// same steps every time.
#include <gtest/gtest.h>

#include "app/bot/LevelBot.h"
#include "engine/render/Draw2D.h"
#include "engine/testing/TestGame.h"

namespace {

TEST(BreakablesTimelines, TheBreaksAndTheBlastLandOnTheSameStepsAtEveryFrameRate) {
  engine::Draw2D::SetRecording(false);
  engine::testing::TestGame game;
  bot::LevelBot level(game.engine(), 15);
  const bot::AttemptResult probe = level.Play({}, false);
  ASSERT_EQ(probe.kind, bot::AttemptResult::Kind::Stopped) << probe.why;
  bot::Addition build;
  build.platforms = 2;
  build.weights = 1;
  build.regrip = -1;  // the player does not press again after the pad stops the car
  const bot::TyreOffer* small = nullptr;
  for (const bot::TyreOffer& o : probe.facts.offers)
    if (!small || o.size < small->size) small = &o;
  ASSERT_NE(small, nullptr);
  for (int i = 0; i < 3; ++i) {
    build.tyreButtons.push_back(small->button);
    build.tyreSizes.push_back(small->size);
  }

  struct Case {
    const char* name;
    bot::Timeline timeline;
  };
  const Case cases[] = {
      {"frames of 1/60 s", {}},
      {"frames of 1/90 s", {.frameSeconds = 1.0 / 90.0}},
      {"frames of 0.02 s", {.frameSeconds = 0.02}},
      {"uneven frames", {.jitterSeed = 42}},
  };
  bot::AttemptResult first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bot::AttemptResult r = level.Play({build}, false, c.timeline);
    ASSERT_EQ(r.kind, bot::AttemptResult::Kind::Lost) << r.why;
    ASSERT_GT(r.trajectorySteps, 300) << "the car drives to the charge";
    if (&c == cases) {
      first = std::move(r);
      continue;
    }
    EXPECT_EQ(r.trajectorySteps, first.trajectorySteps);
    EXPECT_EQ(r.trajectory, first.trajectory);
  }
}

}  // namespace
