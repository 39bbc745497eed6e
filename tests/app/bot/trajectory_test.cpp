// One build of level 3, reached by every path a player or a tool takes into it and played at several frame rates:
// the car must drive one trajectory, step for step.
#include <cstdio>

#include <gtest/gtest.h>

#include "app/bot/LevelBot.h"
#include "engine/render/Draw2D.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/Timeline.h"

namespace trajectory_test {

/// Moves on at every fixed step and is decided at step `decideAt` without stopping, as a car drives on past the
/// finish line.
class Runner : public engine::MonoBehaviour {
 public:
  // Fixed steps before `decided` turns true. Left at 0, the very first step decides, since the
  // count is raised before it is compared.
  int decideAt = 0;
  int steps = 0;
  bool decided = false;
  void FixedUpdate() override {
    transform()->SetPosition(transform()->position() + engine::Vec3{0.1f, 0, 0});
    // Once `decided` is true the right side is no longer evaluated, so `steps` stays at `decideAt`
    // (31 in the test below) while the line above still moves the object on.
    decided = decided || ++steps >= decideAt;
  }
};

}  // namespace trajectory_test

GAPCAR_REFLECT(trajectory_test::Runner, engine::Behaviour) {}

namespace {

using bot::AttemptResult;
using bot::Timeline;
using P = Timeline::Path;

/// The level's cheapest winning build as the bot finds it: two platforms and four small tyres.
bot::Addition CheapestBuild(const bot::StopFacts& facts) {
  bot::Addition a;
  a.platforms = 2;
  // Index of the smallest offer so far, -1 for none. The strict comparison keeps the first of
  // equals: sizes 3, 1, 1 give index 1.
  int smallest = -1;
  for (const bot::TyreOffer& o : facts.offers)
    if (smallest < 0 || o.size < facts.offers[size_t(smallest)].size) smallest = int(&o - facts.offers.data());
  // Needs at least one offer, or `smallest` is still -1 here. Both lists grow together, so entry i
  // of each describes the same tyre.
  for (int i = 0; i < 4; ++i) {
    a.tyreButtons.push_back(facts.offers[size_t(smallest)].button);
    a.tyreSizes.push_back(facts.offers[size_t(smallest)].size);
  }
  return a;
}

// Text for a failed comparison, with the values of both runs side by side as a/b. Only the steps
// both runs have are compared, so a run that merely goes on longer ends in the last message. Nine
// significant digits are enough to tell two different floats apart.
std::string FirstDifference(const AttemptResult& a, const AttemptResult& b) {
  const size_t n = std::min(a.poses.size(), b.poses.size());
  for (size_t i = 0; i < n; ++i)
    if (a.poses[i] != b.poses[i]) {
      std::string line = "first difference at step " + std::to_string(i) + ":";
      for (int k = 0; k < 7; ++k) {
        char v[96];
        std::snprintf(v, sizeof v, " %.9g/%.9g", double(a.poses[i][size_t(k)]), double(b.poses[i][size_t(k)]));
        line += v;
      }
      return line;
    }
  return "the same poses for " + std::to_string(n) + " steps, then one run ends";
}

// An empty build first makes the bot stop and report the level's tyre offers, and the real build
// is made from these. Each case then plays that same build along another timeline and is held
// against the first case.
TEST(Trajectory, OneBuildDrivesOnePathOnEveryWayIntoTheLevelAndAtEveryFrameRate) {
  engine::Draw2D::SetRecording(false);
  engine::testing::TestGame game;
  bot::LevelBot level3(game.engine(), 3);
  // Equality is judged by `trajectorySteps` and `trajectory`; the poses only serve
  // FirstDifference, which names the step where two runs part.
  level3.SetKeepPoses(true);
  const AttemptResult probe = level3.Play({}, false);
  ASSERT_EQ(probe.kind, AttemptResult::Kind::Stopped) << probe.why;
  const std::vector<bot::Addition> build{CheapestBuild(probe.facts)};

  bot::LevelBot level2(game.engine(), 2);
  const AttemptResult probe2 = level2.Play({}, false);
  ASSERT_EQ(probe2.kind, AttemptResult::Kind::Stopped) << probe2.why;
  // Level 2's guided tyre button: a platform and two more tyres win it.
  bot::Addition win2;
  win2.platforms = 1;
  // Takes up to two tyres of every offer, but no more than its quota: a quota of 1 gives one tyre,
  // a quota of 3 gives two.
  for (const bot::TyreOffer& o : probe2.facts.offers)
    for (int i = 0; i < 2 && i < o.quota; ++i) {
      win2.tyreButtons.push_back(o.button);
      win2.tyreSizes.push_back(o.size);
    }

  struct Case {
    const char* name;
    Timeline timeline;
  };
  // The first row is the reference for all the others, so moving rows changes what they are
  // compared with. A row sets only the timeline fields it is about and leaves the rest at their
  // defaults.
  const Case cases[] = {
      {"the level starter", {.path = P::Starter}},
      {"splash, map, Start", {.path = P::Splash}},
      {"level 2 won, Next", {.path = P::AfterPreviousWin, .previousBuild = {win2}}},
      {"a lost attempt, Retry", {.path = P::AfterRetry}},
      {"1 idle frame before the build", {.idleBeforeBuild = 1}},
      {"5 idle frames before the build", {.idleBeforeBuild = 5}},
      {"2 idle frames before Go", {.idleBeforeGo = 2}},
      {"frames of 0.02 s", {.frameSeconds = 0.02}},
      {"frames of 1/90 s", {.frameSeconds = 1.0 / 90.0}},
      {"uneven frames", {.jitterSeed = 42}},
      {"uneven frames through the starter", {.frameSeconds = 0.02, .jitterSeed = 5, .path = P::Starter}},
  };
  AttemptResult first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttemptResult r = level3.Play(build, false, c.timeline);
    std::string lines;
    for (const std::string& l : r.script) lines += "\n  " + l;
    ASSERT_EQ(r.kind, AttemptResult::Kind::Won) << r.why << lines;
    // Two runs that recorded next to nothing would agree trivially, so a real drive is required
    // before comparing.
    ASSERT_GT(r.trajectorySteps, 100);
    // `c` refers into the array, so its address equals `cases` for the first row only.
    if (&c == cases) {
      first = std::move(r);
      continue;
    }
    // Exact equality, without a tolerance. The message is built only if the check fails.
    EXPECT_EQ(r.trajectorySteps, first.trajectorySteps) << FirstDifference(first, r);
    EXPECT_EQ(r.trajectory, first.trajectory) << FirstDifference(first, r);
  }
}

// The runner keeps moving after it is decided, so a hasher that went on to the end of the frame
// would take in a varying number of extra steps, and the hash would depend on the frame length.
TEST(Trajectory, HashingEndsAtTheStepTheRunIsDecidedHoweverManyStepsItsFrameRuns) {
  struct Case {
    const char* name;
    // `jitter` is a share of the frame: 0.04 with 0.5 gives frames between 0.02 and 0.06 s.
    double frame, jitter;
    uint32_t seed;
  };
  // Frames of 0.05 s run two or three steps each; the run is watched for its outcome after every frame.
  const Case cases[] = {{"frames of 1/60 s", 1.0 / 60, 0, 0},
                        {"frames of 0.05 s", 0.05, 0, 0},
                        {"uneven frames", 1.0 / 60, 0.5, 1234},
                        {"uneven long frames", 0.04, 0.5, 7}};
  uint64_t hash = 0;
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TestGame game;
    // A seed of 0 selects the steady clock, so an uneven case needs a seed other than 0.
    if (c.seed)
      game.engine().SetClock(std::make_unique<engine::testing::TimelineClock>(c.frame * (1 - c.jitter),
                                                                              c.frame * (1 + c.jitter), c.seed));
    else
      game.engine().SetClock(std::make_unique<engine::testing::TimelineClock>(c.frame));
    game.NewScene();
    auto* runner = game.Spawn("Runner")->AddComponent<trajectory_test::Runner>();
    runner->decideAt = 31;
    auto* hasher = game.Spawn("Hasher")->AddComponent<engine::testing::StepHasher>();
    hasher->target = runner->gameObject();
    // The same condition ends the hashing and the run below, but the run is checked only between
    // frames, when further steps may already have passed.
    hasher->until = [runner] { return runner->decided; };
    ASSERT_TRUE(game.RunUntil([runner] { return runner->decided; }, 5));
    ASSERT_GT(hasher->steps, 20);
    if (&c == cases) {
      hash = hasher->hash;
      steps = hasher->steps;
      continue;
    }
    EXPECT_EQ(hasher->steps, steps);
    EXPECT_EQ(hasher->hash, hash);
  }
}

}  // namespace
