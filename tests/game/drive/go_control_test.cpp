// The Go control: the first press starts the drive and the motor; holding drives, releasing stops the car and
// brings back the hold hint.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"
#include "tests/game/drive/DriveLevel.h"
#include "tests/game/drive/SoundsFixture.h"

using drivetest::DriveLevel;

namespace {

// Adds the sounds to a level so the motor clips can be checked. Sound and Playing go through
// SoundsManager::Instance(), so they need the sounds object that the constructor instantiates; the
// first test asserts that it is there.
struct GoLevel : DriveLevel {
  GoLevel() : DriveLevel(3, false) {
    sounds = game.InstantiateJson(drivetest::kSoundsJson);
    game.Seconds(4.0);
  }
  engine::AudioSource* Sound(SoundType t) const { return SoundsManager::Instance()->Sound(t); }
  bool Playing(SoundType t) const { return Sound(t)->isPlaying(); }
  engine::GameObject* sounds = nullptr;
};

}  // namespace

TEST(GoControl, FirstPressStartsTheDriveAndTheMotorThenHoldAndReleaseDriveAndStop) {
  GoLevel l;
  ASSERT_NE(l.sounds, nullptr);
  l.Build(2, 5);
  GoButtonHolder& go = *l.hud().goButtonHolder;

  l.PressGo();
  EXPECT_TRUE(l.hub().GoBool);
  EXPECT_TRUE(go.firstTime);
  EXPECT_TRUE(l.Playing(SoundType::MotorStarted));
  EXPECT_FALSE(l.Playing(SoundType::MotorRunning));
  // Waits by the clip's own length plus 0.05 s, so a start sound of another length still leaves
  // the check just after its end.
  l.game.Seconds(l.Sound(SoundType::MotorStarted)->clip->length() + 0.05);
  EXPECT_TRUE(l.Playing(SoundType::MotorRunning)) << "the running motor follows the start";
  EXPECT_TRUE(l.hub().MoveBool);
  const float x1 = l.CarPosition().x;
  l.game.Seconds(0.5);
  EXPECT_GT(l.CarPosition().x, x1 + 0.05f);

  l.ReleaseGo();
  EXPECT_FALSE(l.hub().MoveBool);
  EXPECT_FALSE(l.Playing(SoundType::MotorRunning));
  EXPECT_TRUE(l.Playing(SoundType::MotorHold));
  EXPECT_TRUE(l.hud().TapnHold->gameObject()->activeSelf()) << "the hold hint comes back";
  // Standing still is judged against driving: over the same half second the car may shift by up to
  // 0.02 here, while a driving car has to gain more than 0.05.
  const float x2 = l.CarPosition().x;
  l.game.Seconds(0.5);
  EXPECT_NEAR(l.CarPosition().x, x2, 0.02f);

  // The first release left the hint on. Hiding it by hand makes the last check prove that the
  // second release shows it again.
  l.hud().TapnHold->gameObject()->SetActive(false);
  l.PressGo();
  EXPECT_TRUE(l.Playing(SoundType::MotorRunning)) << "later presses go straight to the running motor";
  EXPECT_FALSE(l.Playing(SoundType::MotorHold));
  l.game.Seconds(0.5);
  EXPECT_GT(l.CarPosition().x, x2 + 0.05f);
  l.ReleaseGo();
  EXPECT_TRUE(l.hud().TapnHold->gameObject()->activeSelf()) << "and again at the next release";
}

TEST(GoControl, AReleaseBeforeTheMotorStartEndsCancelsTheRunningMotor) {
  GoLevel l;
  l.Build(1, 2);
  l.PressGo();
  // The release has to fall inside the start sound. The wait after it runs 0.2 s past that sound's
  // end, the moment at which an uncancelled start would have switched to the running motor.
  l.game.Frames(2);
  l.ReleaseGo();
  l.game.Seconds(l.Sound(SoundType::MotorStarted)->clip->length() + 0.2);
  EXPECT_FALSE(l.Playing(SoundType::MotorRunning));
  EXPECT_TRUE(l.Playing(SoundType::MotorHold));
}

TEST(GoControl, PastTheStartTheStripShrinksAndTheDriveOffsetComesBackOnce) {
  DriveLevel l(3);
  l.Build(2, 5);
  // The strip must begin wider than 0.5, or the later check for a scale below 0.01 could pass
  // without any shrinking.
  const engine::Vec3 before = l.hud().ButtonsBG->transform()->localScale();
  ASSERT_GT(before.x, 0.5f);
  // Drives until the hub's local x passes 0.7, then presses again for 0.4 s so the strip has time
  // to shrink before it is measured.
  l.HoldGoUntil([&] { return l.hub().transform()->localPosition().x > 0.7f; }, 3);
  l.PressGo();
  l.game.Seconds(0.4);
  EXPECT_LT(l.hud().ButtonsBG->transform()->localScale().x, 0.01f);
  EXPECT_TRUE(l.hud().goButtonHolder->onceDone3);
  EXPECT_NEAR(l.camera().Damping, 30.0f, 1e-4f);
  l.ReleaseGo();
}
