// The key of the first levels, and the decorative movers that run on the physics step.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestGame.h"
#include "game/core/CarManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Curve.h"
#include "game/world/Rotater.h"
#include "game/world/WaterMove.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;

// Two conditions must hold together: LevelID equals LevelNum, and it is at most 10. The pair 2 and
// 5 breaks the first, 11 and 11 the second.
TEST(Key, ShowsOnlyOnTheFirstPlayOfALevelUpToIndexTen) {
  struct Case {
    int id, furthest;
    bool shown;
  };
  for (const Case& c : {Case{2, 2, true}, Case{10, 10, true}, Case{2, 5, false}, Case{11, 11, false}}) {
    SCOPED_TRACE(testing::Message() << "LevelID " << c.id << ", LevelNum " << c.furthest);
    DriveLevel l(3, false);
    // Written after the level is built and before the next frames run, so these values replace
    // whatever was stored during its construction.
    engine::PlayerPrefs::SetInt("LevelID", c.id);
    engine::PlayerPrefs::SetInt("LevelNum", c.furthest);
    l.game.Frames(2);
    engine::GameObject* key = l.At("Course/LevelKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(l.hub().gameKey.Get(), key) << "the hub knows the key's holder";
    EXPECT_EQ(key->activeSelf(), c.shown);
  }
}

TEST(Key, TheCarCollectsItAndTheHudFliesItToItsSlot) {
  DriveLevel l(3);
  l.Build(2, 5);
  engine::GameObject* key = l.At("Course/LevelKey");
  UIManager& hud = l.hud();
  ASSERT_TRUE(key->activeSelf());
  // The picture must start hidden, or finding it active later would say nothing about the key
  // being collected.
  ASSERT_FALSE(hud.KeyImg->gameObject()->activeSelf());
  ASSERT_TRUE(l.HoldGoUntil([&] { return !key->activeSelf(); }, 12)) << "the car reaches the key";
  EXPECT_TRUE(hud.KeyImg->gameObject()->activeSelf()) << "the key's picture sets off";
  engine::GameObject* slot = hud.KeysComplete[size_t(hud.KeyIndex)].Get();
  ASSERT_NE(slot, nullptr);
  // The slot fills some time after the pickup, so the test waits up to two seconds for it.
  EXPECT_TRUE(l.game.RunUntil([&] { return slot->activeSelf(); }, 2)) << "and fills the key slot";
}

// At 90 frames a second against a step of 0.02 seconds, some frames contain no step at all.
// Movement tied to frames would drift away from the step count, which is what the samples expose.
TEST(Movers, TurnAndScrollByTheStepNotByTheFrame) {
  engine::testing::TestGame game({.frameSeconds = 1.0 / 90.0});
  game.NewScene();
  engine::GameObject* fan = game.Spawn("Fan");
  auto* rotater = fan->AddComponent<Rotater>();
  rotater->Speed = 1;
  rotater->rotateDegreesPerSecond = {{0, 90, 0}, engine::Space::Self};
  engine::GameObject* water = game.Spawn("Water");
  water->AddComponent<engine::MeshFilter>();
  auto* surface = water->AddComponent<engine::MeshRenderer>();
  auto* move = water->AddComponent<WaterMove>();
  move->MeshRenderer = surface;
  move->offsetChanger = {50, 0};

  struct Sample {
    uint64_t step;
    float yaw, offsetX;
  };
  std::vector<Sample> samples;
  uint64_t steps = 0;
  const float dt = engine::Time::fixedDeltaTime();
  for (int frame = 0; frame < 90; ++frame) {
    const float before = engine::Time::fixedTime();
    game.Frames(1);
    // Turns elapsed fixed time into whole steps. Rounding is needed because float subtraction may
    // give 0.0199999, which a plain cast would cut down to 0 steps.
    steps += uint64_t(std::lround((engine::Time::fixedTime() - before) / dt));
    samples.push_back({steps, fan->transform()->localEulerAngles().y, surface->material()->mainTextureOffset.x});
  }
  // Guards against an empty proof: if the clock had stood still, every sample would match at step
  // 0.
  ASSERT_GT(steps, 40u);
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << "after " << s.step << " steps");
    // 90 degrees a second over 0.02 seconds is 1.8, so 50 steps give 90 degrees; fmod follows the
    // wrap of Euler angles at 360.
    EXPECT_NEAR(s.yaw, std::fmod(1.8f * float(s.step), 360.0f), 1e-2f) << "1.8 degrees a step";
    // The offset set at a step is the one advanced by the steps before it.
    if (s.step > 0) EXPECT_NEAR(s.offsetX, 0.0005f * float(s.step - 1), 1e-6f) << "0.0005 a step";
  }
}

// The end values of 14 and -14 are the tilts at which the seesaw rests before and after it tips,
// with level at 0.35.
TEST(Movers, TheSeesawCarriesItsSwingCurve) {
  DriveLevel l(17, false);
  auto* curve = l.At("Course/Seesaw/Beam/Plank")->GetComponent<Curve>();
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->animationCurve.keys.size(), 3u);
  EXPECT_FLOAT_EQ(curve->animationCurve.Evaluate(-1), 14.0f);
  EXPECT_NEAR(curve->animationCurve.Evaluate(0.35f), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(curve->animationCurve.Evaluate(5), -14.0f);
  EXPECT_LT(curve->animationCurve.Evaluate(0.2f), 14.0f);
}
