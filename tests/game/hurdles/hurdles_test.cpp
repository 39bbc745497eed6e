// Hurdles and buttons through play: level 14 built by taps and driven by Go, and the gate's buttons on level 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Handheld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"
#include "game/ui/BtnScript.h"
#include "game/world/ButtonMoverHurdle.h"
#include "game/world/DoubleButtonMoverHurdle.h"
#include "game/world/Hurdles.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;

namespace {

constexpr int kLevel = 14;
/// The car's front bumper ahead of its object with four platforms.
constexpr float kFrontOf4 = 2.2f;
/// Its front tyre's, with five tyres put on by the pop-up (slots 1 to 5).
constexpr float kFrontTyreOf5 = 1.2f;

float LocalY(engine::GameObject* go) { return go->transform()->localPosition().y; }

/// The pendulum's swing angle about x in (−180, 180].
float Swing(engine::GameObject* pivot) {
  float a = pivot->transform()->localEulerAngles().x;
  return a > 180 ? a - 360 : a;
}

}  // namespace

TEST(Level14, ALongCarWithSpreadTyresWinsAndCarelessCarsAreStopped) {
  const struct {
    const char* what;
    int platforms, tyres;
    bool wins;
    float stuckFrom, stuckTo;  // where a careless car is given up
  } cases[] = {
      {"four platforms, five tyres", 4, 5, true, 0, 0},
      {"two platforms slide back on the icy ramp", 2, 3, false, 9.0f, 11.0f},
      {"tyres only under the main body hold one gate button at a time", 4, 3, false, 13.5f, 15.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(kLevel);
    l.Build(c.platforms, c.tyres);
    engine::GameObject* drawBridge = l.At("Course/DrawBridge/BridgeSlot/Bridge");
    engine::GameObject* pad = l.At("Course/DrawBridge/Pad");
    engine::GameObject* bridge = l.At("Course/ButtonBridge/BridgeSlot/Bridge");
    bool ridOnPad = false;
    float lowestUnderCar = 1;  // the button's bridge while the car's front crosses its gap
    ASSERT_TRUE(l.HoldGoUntil(
        [&] {
          ridOnPad = ridOnPad || l.hub().transform()->parent() == pad->transform();
          const float frontTyre = l.CarPosition().x + kFrontTyreOf5;
          if (frontTyre > 22.0f && frontTyre < 25.0f) lowestUnderCar = std::min(lowestUnderCar, LocalY(bridge));
          return l.Won() || l.Failed();
        },
        45));
    EXPECT_EQ(l.Won(), c.wins);
    EXPECT_TRUE(pad->GetComponent<BtnScript>()->once) << "every car presses the first pad";
    EXPECT_NEAR(LocalY(drawBridge), 0.0f, 0.01f) << "and its bridge rose into the first gap";
    EXPECT_TRUE(ridOnPad) << "the car rode on the pad";
    if (c.wins) {
      EXPECT_EQ(l.hub().transform()->parent(), l.hub().CarPositioner.Get()) << "given back once off the pad";
      EXPECT_TRUE(l.At("Course/Gate")->GetComponent<DoubleButtonMoverHurdle>()->completed());
      EXPECT_GT(lowestUnderCar, -0.05f) << "the held button's bridge stays up under the car";
      // Off the bridge and off the button, the bridge that never locks goes back down.
      EXPECT_TRUE(l.game.RunUntil([&] { return LocalY(bridge) < -0.3f; }, 4));
    } else {
      EXPECT_TRUE(l.hub().StuckBool);
      EXPECT_GT(l.CarPosition().x, c.stuckFrom);
      EXPECT_LT(l.CarPosition().x, c.stuckTo);
    }
  }
}

TEST(Level14, TheFrictionRampIsSlipperyUpToThreePlatformsAndGripsWithFour) {
  const struct {
    int platforms, tyres;
    bool slippery;
  } cases[] = {{2, 3, true}, {4, 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platforms);
    DriveLevel l(kLevel);
    l.Build(c.platforms, c.tyres);
    engine::Collider* ramp = l.At("Course/FrictionRamp")->GetComponent<engine::Collider>();
    ASSERT_TRUE(l.HoldGoUntil([&] { return ramp->sharedMaterial() != nullptr; }, 15)) << "the car reaches the switch";
    EXPECT_EQ(ramp->sharedMaterial(), c.slippery ? l.hub().ZeroFriction : l.hub().SomeFriction);
    ASSERT_TRUE(l.HoldGoUntil([&] { return l.CarPosition().x > 11.5f || l.Failed(); }, 12));
    EXPECT_EQ(ramp->sharedMaterial(), c.slippery ? l.hub().ZeroFriction : l.hub().SomeFriction) << "all the way up";
    EXPECT_EQ(l.Failed(), c.slippery);
  }
}

// The gate starts the pendulum; a car that stops under it is hit from the side the head comes from and pushed
// along its own forward axis away from it, once however many of its parts the head meets.
TEST(Level14, ThePendulumKnocksACarThatWaitsUnderItAwayFromTheSwingOnce) {
  const struct {
    const char* what;
    bool comingBack;   // hit on the swing back (head from +z, contact normal z > 0)
    float pushSign;
  } cases[] = {{"first pass over the car", false, +1}, {"head swinging back", true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(kLevel);
    l.Build(4, 5);
    engine::GameObject* pivot = l.At("Course/Pendulum/Pivot");
    Hurdles* pendulum = pivot->GetComponent<Hurdles>();
    ASSERT_FALSE(pendulum->IsPlaying()) << "it waits for the gate";
    ASSERT_TRUE(l.HoldGoUntil([&] { return pendulum->IsPlaying(); }, 30));
    // Wait in front of it while it swings; the stop is timed so the chosen pass finds the car underneath.
    ASSERT_TRUE(l.HoldGoUntil([&] { return l.CarPosition().x + kFrontOf4 > 17.7f; }, 5));
    l.ReleaseGo();
    int turns = 0;
    float last = Swing(pivot), dir = 0, lo = 0, hi = 0;
    auto watch = [&] {
      const float a = Swing(pivot), d = a - last;
      if (std::fabs(d) > 1e-3f) {
        if (dir != 0 && (d > 0) != (dir > 0)) ++turns;
        dir = d;
      }
      last = a;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    };
    const int wanted = c.comingBack ? 1 : 2;  // turns before the pass that hits
    ASSERT_TRUE(l.game.RunUntil([&] { watch(); return turns == wanted && std::fabs(Swing(pivot)) > 60; }, 12));
    l.HoldGoUntil([&] { watch(); return l.CarPosition().x + kFrontOf4 > 19.2f; }, 3);
    const int before = engine::Handheld::VibrateCount();
    ASSERT_TRUE(l.game.RunUntil([&] { watch(); return engine::Handheld::VibrateCount() > before; }, 4)) << "hit";
    EXPECT_NEAR(lo, -65, 0.5f);
    EXPECT_NEAR(hi, 65, 0.5f);
    EXPECT_TRUE(l.hub().isNotFreezingPosZ);
    EXPECT_FALSE(pendulum->TouchFailer) << "disarmed by the hit";
    // The push acts at the next step (the head sweeping on may catch the car again after that).
    ASSERT_TRUE(l.game.RunUntil([&] { return std::fabs(l.hub().Body()->velocity().z) > 1.0f; }, 0.1));
    EXPECT_GT(c.pushSign * l.hub().Body()->velocity().z, 1.0f) << "pushed sideways, away from the head";
    l.game.Seconds(0.15);
    EXPECT_EQ(engine::Handheld::VibrateCount(), before + 1) << "one push for all the parts it met";
    EXPECT_TRUE(l.game.RunUntil([&] { return pendulum->TouchFailer; }, 0.1)) << "armed again after 0.25 s";
    EXPECT_TRUE(l.game.RunUntil([&] { return l.hub().Fell; }, 0.4));
    EXPECT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 3));
  }
}

// The boom barrier before the finish: the car's nose is the button that turns the arm green and lifts it out of
// the way; a car that never gets there leaves it red and down.
TEST(Level14, TheBoomBarrierTurnsGreenAndLiftsWhenTheCarsNoseBumpsIt) {
  constexpr float kArmFace = 25.94f;  // the arm's near face
  const struct {
    const char* what;
    int platforms, tyres;
    bool reaches;
  } cases[] = {{"the winning car", 4, 5, true}, {"a car stuck on the icy ramp", 2, 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(kLevel);
    l.Build(c.platforms, c.tyres);
    engine::GameObject* pivot = l.At("Course/BoomBarrier/Pivot");
    Hurdles* barrier = pivot->GetComponent<Hurdles>();
    engine::Renderer* arm = l.At("Course/BoomBarrier/Pivot/Arm")->GetComponent<engine::Renderer>();
    auto lift = [&] { return 360 - pivot->transform()->localEulerAngles().x; };
    ASSERT_NE(arm->sharedMaterial, barrier->GreenMaterial);
    const engine::Color red = arm->sharedMaterial->color;
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g, 0.4f);
    ASSERT_TRUE(barrier->CarStopper);
    bool downBeforeTheCar = true, touched = false, greenAtTouch = false, stopperAtTouch = true;
    float noseAtTouch = 0;
    ASSERT_TRUE(l.HoldGoUntil(
        [&] {
          if (!touched && barrier->IsPlaying()) {
            touched = true;
            noseAtTouch = l.CarPosition().x + kFrontOf4;
            greenAtTouch = arm->sharedMaterial == barrier->GreenMaterial;
            stopperAtTouch = barrier->CarStopper;
          }
          if (!touched)
            downBeforeTheCar = downBeforeTheCar && arm->sharedMaterial != barrier->GreenMaterial &&
                               std::fabs(pivot->transform()->localEulerAngles().x) < 1e-3f;
          return l.Won() || l.Failed() || l.hub().StuckBool;
        },
        45));
    EXPECT_TRUE(downBeforeTheCar) << "red and down until the car comes";
    EXPECT_EQ(touched, c.reaches);
    EXPECT_EQ(l.Won(), c.reaches);
    if (!c.reaches) {
      EXPECT_TRUE(barrier->CarStopper);
      EXPECT_NE(arm->sharedMaterial, barrier->GreenMaterial);
      continue;
    }
    EXPECT_NEAR(noseAtTouch, kArmFace, 0.15f) << "started by the car's nose at the arm, not before";
    EXPECT_TRUE(greenAtTouch);
    EXPECT_FALSE(stopperAtTouch);
    EXPECT_GT(l.CarPosition().x, kArmFace) << "the car drove on under the lifted arm";
    EXPECT_NEAR(lift(), 80, 0.5f) << "swung up out of the way";
    EXPECT_FALSE(barrier->IsPlaying()) << "once, no loop back down";
  }
}

// Level 3's start table with the gate's two buttons on it: only a car spanning both at once opens the gate.
TEST(Gate, FiresOnceWhenBothButtonsAreHeldNotWhenPressedInTurn) {
  const struct {
    const char* what;
    int platforms, tyres;
    bool fires;
  } cases[] = {{"a short car presses one, leaves it, presses the other", 0, 2, false},
               {"a long car holds both", 2, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(3);
    engine::GameObject* gate = engine::Instantiate(engine::PrefabRef{"GateDoubleButton"});
    ASSERT_NE(gate, nullptr);
    gate->transform()->SetPosition({1.0f, 0, 0});
    // The door is moved aside so that a car the lock keeps out still rolls over both buttons.
    engine::Transform* door = gate->transform()->Find("Door");
    door->SetLocalPosition({3.9f, 0.55f, 3.0f});
    auto* lock = gate->GetComponent<DoubleButtonMoverHurdle>();
    int fired = 0;
    lock->OnComplete.AddListener([&] { ++fired; });
    l.Build(c.platforms, c.tyres);
    std::vector<int> counts{0};
    ASSERT_TRUE(l.HoldGoUntil(
        [&] {
          if (lock->ButtonsPressed != counts.back()) counts.push_back(lock->ButtonsPressed);
          return l.CarPosition().x > 4.6f || l.Failed();
        },
        10));
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    EXPECT_EQ(lock->completed(), c.fires);
    if (c.fires) {
      EXPECT_NE(std::find(counts.begin(), counts.end(), 2), counts.end());
      EXPECT_NEAR(door->localPosition().y, 1.85f, 1e-3f) << "the door opened";
    } else {
      EXPECT_EQ(counts, (std::vector<int>{0, 1, 0, 1, 0}));
      EXPECT_NEAR(door->localPosition().y, 0.55f, 1e-3f) << "the door stays shut";
    }
  }
}

TEST(Hurdle, AStartThatReachesItWhileHiddenDoesNotKeepItFromStartingLater) {
  // A gate may start a hurdle that is not shown yet; once shown, the next start must play it.
  engine::testing::TestGame game;
  game.NewScene();
  engine::GameObject* go = game.InstantiateJson(R"({ "name": "Arm", "components": [
      { "type": "Hurdles", "PlayOnCall": true,
        "_Tweens": [ { "_TweenType": "localMove", "_value": [2, 0, 0], "_duration": 0.5, "delayFirstTime": 0.3,
                       "_EaseType": "Linear", "LoopCount": 1 } ] } ] })");
  ASSERT_NE(go, nullptr);
  auto* hurdle = go->GetComponent<Hurdles>();
  go->SetActive(false);
  hurdle->Starter();
  game.Seconds(1.0);
  go->SetActive(true);
  game.Frames(1);
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
  hurdle->Starter();
  game.Seconds(1.0);
  EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 1e-4f) << "played once shown";
}
