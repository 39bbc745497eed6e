/*
 * Checks particle emission, lifetimes, playback control and content loading by counting live
 * particles as a headless game advances. Most tests build their system through Make, which applies
 * the settings before the object wakes. Rates and lifetimes are picked so the expected count
 * follows from simple arithmetic. The content test goes through JSON instead, and also checks that
 * a bad key is refused by name.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

class ParticlesTest : public ::testing::Test {
 protected:
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup) {
    GameObject* go = game.Spawn("Fx");
    // The object stays inactive until setup has run, so a system that plays on awake starts with
    // the test's settings and not the defaults.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    setup(*ps);
    go->SetActive(true);
    return ps;
  }
  void SetUp() override { game.NewScene(); }
  testing::TestGame game;
};

TEST_F(ParticlesTest, RateOverTimeEmitsThatManyPerSecond) {
  auto* ps = Make([](ParticleSystem& p) {
    p.rateOverTime = 10;
    // Lives far longer than the test mean nothing dies, so the live count equals the number
    // emitted.
    p.startLifetime = 100;
  });
  game.Seconds(1.0);
  EXPECT_EQ(ps->particleCount(), 10);
  game.Seconds(1.0);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticlesTest, ShortLivesReachASteadyCount) {
  auto* ps = Make([](ParticleSystem& p) {
    p.rateOverTime = 20;
    p.startLifetime = 0.5f;
  });
  game.Seconds(2.0);
  // Births and deaths balance at 20 per second * 0.5 s = 10 alive, give or take one at the frame
  // edges.
  EXPECT_NEAR(ps->particleCount(), 10, 1);
}

TEST_F(ParticlesTest, BurstThenNothingOnceTheLivesEnd) {
  auto* ps = Make([](ParticleSystem& p) {
    p.loop = false;
    p.duration = 1;
    p.rateOverTime = 0;
    p.startLifetime = 0.5f;
    p.bursts = {ParticleBurst{0, 30, 1, 0}};
  });
  game.Frames(1);
  EXPECT_EQ(ps->particleCount(), 30);
  // The particles die at 0.5 s but the system runs for 1 s, so here it is empty and still playing.
  // The next 0.5 s takes it past its end.
  game.Seconds(0.6);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "plays until its duration is over";
  game.Seconds(0.5);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  game.Frames(1);
  EXPECT_EQ(ps->particleCount(), 30) << "plays again from the start";
}

// An effect's random draws come from our own generator seeded by a fixed hash of the object's path, so it looks
// the same with every standard library (a phone's, a browser's): these numbers hold everywhere.
TEST_F(ParticlesTest, UnseededEffectsDrawTheSameNumbersOnEveryPlatform) {
  auto* ps = Make([](ParticleSystem& p) {
    p.loop = false;
    p.rateOverTime = 0;
    p.startLifetime = MinMax(1, 3);
    p.startSize = MinMax(0, 10);
    p.bursts = {ParticleBurst{0, 2, 1, 0}};
  });
  game.Frames(1);
  ASSERT_EQ(ps->particleCount(), 2);
  // The first two values lie in the ranges set above, 1 to 3 and 0 to 10. The object's name feeds
  // the seed, so renaming "Fx" in Make would change these numbers, as would drawing them in
  // another order.
  const struct { float lifetime, size, seed; } want[] = {{2.2208514f, 9.737505f, 0.32048219f},
                                                         {2.080822f, 3.4272575f, 0.94473732f}};
  for (int i = 0; i < 2; ++i) {
    const auto& p = ps->particles()[size_t(i)];
    EXPECT_FLOAT_EQ(p.lifetime, want[i].lifetime) << i;
    EXPECT_FLOAT_EQ(p.size, want[i].size) << i;
    EXPECT_FLOAT_EQ(p.seed, want[i].seed) << i;
  }
}

TEST_F(ParticlesTest, RepeatedBurstCyclesAndLoopsRefireThem) {
  auto* ps = Make([](ParticleSystem& p) {
    p.duration = 1;
    p.rateOverTime = 0;
    p.startLifetime = 100;
    // Five particles at 0.1, 0.3 and 0.5 s make 15 by 0.55 s. The second loop repeats them at 1.1,
    // 1.3 and 1.5 s, making 30 by 1.55 s.
    p.bursts = {ParticleBurst{0.1f, 5, 3, 0.2f}};
  });
  game.Seconds(0.55);
  EXPECT_EQ(ps->particleCount(), 15);
  game.Seconds(1.0);
  EXPECT_EQ(ps->particleCount(), 30) << "the next loop fires its bursts again";
}

TEST_F(ParticlesTest, StopDrainsClearEmptiesAndDeactivationForgets) {
  auto* ps = Make([](ParticleSystem& p) {
    p.rateOverTime = 30;
    p.startLifetime = 1;
  });
  game.Seconds(0.5);
  int before = ps->particleCount();
  EXPECT_GT(before, 10);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  // About 15 were born over the first 0.5 s, each living 1 s. At 1.2 s those born before 0.2 s are
  // gone and the rest remain, so the count has dropped without reaching 0.
  game.Seconds(0.7);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_LT(ps->particleCount(), before);
  game.Seconds(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  game.Seconds(0.5);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  game.Seconds(0.1);
  EXPECT_GT(ps->particleCount(), 0) << "Clear keeps playing";
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying()) << "playOnAwake plays again on activation";
}

TEST_F(ParticlesTest, GravityPullsWorldSpaceParticlesDown) {
  auto* ps = Make([](ParticleSystem& p) {
    p.simulationSpace = ParticleSystem::SimulationSpace::World;
    p.rateOverTime = 0;
    p.startSpeed = 0;
    p.startLifetime = 10;
    // With no radius and no start speed the particle is born at the emitter, and gravity alone
    // moves it.
    p.shapeRadius = 0;
    p.gravityModifier = 1;
    p.playOnAwake = false;
  });
  ps->transform()->SetPosition({0, 10, 0});
  // The system does not play on awake, so this is its only particle, and it is simulated all the
  // same.
  ps->Emit(1);
  game.Seconds(1.0);
  ASSERT_EQ(ps->particleCount(), 1);
  // Semi-implicit Euler at 60 Hz lands a little below the exact 4.905.
  EXPECT_NEAR(ps->particles()[0].position.y, 10 - 4.905f, 0.1f);
}

TEST_F(ParticlesTest, ContentReadsBurstsAndRangesAndRejectsBadKeys) {
  std::vector<std::string> problems;
  GameObject* go = game.InstantiateJson(R"({"name": "Smoke", "components": [{"type": "ParticleSystem",
      "startSpeed": [1, 3], "rateOverTime": 0, "loop": false,
      "bursts": [{"time": 0, "count": [7, 7]}], "startColors": ["#ff0000", "#00ff00"]}]})", &problems);
  ASSERT_NE(go, nullptr) << (problems.empty() ? "" : problems[0]);
  auto* ps = go->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->startSpeed, MinMax(1, 3));
  game.Frames(1);
  EXPECT_EQ(ps->particleCount(), 7);

  // Without this, a message left from the first load could be taken for the second's.
  problems.clear();
  EXPECT_EQ(game.InstantiateJson(R"({"name": "Bad", "components": [{"type": "ParticleSystem",
      "bursts": [{"time": 0, "amount": 3}]}]})", &problems), nullptr);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("amount"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace engine
