// Components the content places, each driven through the player's path: the zoom slider held, the course
// triggers the car drives through (the camera swing, the slope that locks the parts, the background load before
// the finish), and the ready-made car of level 6 built without an error.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "engine/tween/Outline.h"
#include "game/parts/Tyre.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/UIManager.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;
using engine::Vec3;

namespace {
// A path below the HUD root, the form Tap takes here; At needs the same path with HUD/ in front.
const char* kWeight = "EverythingElse/ExceptZoom/StripView/ButtonsBG/WeightButton";
}  // namespace

TEST(ZoomSlider, HoldingItStopsTheFollowAndHidesTheRestOfTheHudUntilReleased) {
  DriveLevel l(cartest::kPlainBuild);
  engine::GameObject* slider = l.hud().ZoomSlider->gameObject();
  ASSERT_TRUE(l.camera().PositionBool);
  ASSERT_TRUE(l.finger.Down(slider));
  EXPECT_FALSE(l.camera().PositionBool);
  EXPECT_FALSE(l.hud().EverythingElse->activeSelf());
  // activeInHierarchy also needs every parent to be active, so this holds only while the slider
  // lies outside EverythingElse, which the press has just switched off.
  EXPECT_TRUE(slider->activeInHierarchy()) << "the slider stays up while held";
  l.finger.Up();
  EXPECT_TRUE(l.camera().PositionBool);
  EXPECT_TRUE(l.hud().EverythingElse->activeSelf());
}

TEST(ChangeScrollViewHeight, ThePartStripsViewIsAsTallAsTheStripFromTheFirstFrameOfALevel) {
  // The view clips the strip sideways only: it takes the strip's height, whatever the strip is given.
  DriveLevel l(cartest::kPlainBuild);
  engine::RectTransform* strip = l.hud().ButtonsBG.Get();
  ASSERT_NE(strip, nullptr);
  auto* view = strip->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->gameObject()->name(), "StripView");
  EXPECT_FLOAT_EQ(view->rect().height, strip->rect().height);
  // Equal heights so far could come from matching scene values. Growing the strip by 40 at run
  // time and giving it one frame shows that the view copies the height.
  strip->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, strip->rect().height + 40.0f);
  l.game.Frames(1);
  EXPECT_FLOAT_EQ(view->rect().height, strip->rect().height) << "a taller strip is not cut off";
}

TEST(ChangeCameraAngle, Level8SwingsTheCameraOnceAndTheDriveKeepsItsSavedBuild) {
  DriveLevel l(8);
  l.Build(2, 3);  // level 8's winning build: two platforms, three small tyres and a weight
  l.Tap(kWeight, 0.6);
  CameraFollower& cam = l.camera();
  // The camera's last yaw while its follower was still enabled. The wait below takes the follower
  // being disabled as the start of the swing and stops sampling there, so later turns are measured
  // from the angle before it.
  float yawBefore = 0;
  bool swung = false;
  ASSERT_TRUE(l.HoldGoUntil([&] {
    if (!swung && !cam.enabled()) swung = true;
    if (!swung) yawBefore = cam.transform()->eulerAngles().y;
    return swung;
  }, 10)) << "the car reaches the trigger on the far table";
  ASSERT_EQ(engine::PlayerPrefs::GetInt("ActiveTyresCount"), 3) << "Go saved the build";
  // The turn since yawBefore, wrapped into 0 to 360: from 350 to 20 gives 20 - 350 + 360 = 30, and
  // from 10 to 40 gives 390, which fmod brings to 30.
  const auto turned = [&] { return std::fmod(cam.transform()->eulerAngles().y - yawBefore + 360.0f, 360.0f); };
  l.game.Seconds(0.4);
  EXPECT_TRUE(cam.enabled()) << "the camera follows again after the swing";
  EXPECT_NEAR(turned(), 30.0f, 0.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ActiveTyresCount"), 3) << "re-enabling the camera keeps the build";
  EXPECT_FALSE(cam.ZoomBool);
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.Won(); }, 10)) << "the build wins with the camera swung";
  EXPECT_NEAR(turned(), 30.0f, 0.5f) << "the other parts crossing the trigger do not swing it again";
}

TEST(CarUnSetBoolEnabler, OnTheSlopeOfLevel9NoPartCanBePickedUpUntilTheTyresLeaveIt) {
  DriveLevel l(9);
  l.Build(2, 4);  // level 9's winning build
  CarManager& hub = l.hub();
  const engine::Bounds slope = l.At("Course/Slope1")->GetComponent<engine::Collider>()->bounds();
  // The lowest and highest x of the tyres' centres, read afresh at each call. The car drives
  // towards +x, so first is the rear tyre and second the front one. The reversed starting extremes
  // make the first tyre replace both.
  const auto tyresX = [&] {
    std::pair<float, float> r{1e9f, -1e9f};
    for (const auto& t : hub.ActiveTyres) {
      r.first = std::min(r.first, t->transform()->position().x);
      r.second = std::max(r.second, t->transform()->position().x);
    }
    return r;
  };
  ASSERT_FALSE(hub.CarUnSetBool);
  ASSERT_TRUE(l.HoldGoUntil([&] { return hub.CarUnSetBool; }, 10)) << "a tyre touches the slope";
  // The position is the tyre's centre, which is still short of the slope's edge when the rim
  // touches it, hence the margin.
  EXPECT_GT(tyresX().second, slope.min().x - 0.3f) << "the front tyre is at the slope";
  // A tap on a tyre while on the slope selects nothing.
  hub.currentOutlinedObj = nullptr;
  l.TapWorld(hub.ActiveTyres.front()->transform()->position(), 0.0);
  EXPECT_EQ(hub.currentOutlinedObj.Get(), nullptr);
  // A win also ends the wait, so a lock that is never cleared shows up in the next check.
  ASSERT_TRUE(l.HoldGoUntil([&] { return !hub.CarUnSetBool || l.Won(); }, 10));
  EXPECT_FALSE(hub.CarUnSetBool) << "cleared when the tyres leave the slope";
  EXPECT_GT(tyresX().first, slope.max().x - 0.5f) << "only once the rear tyre is at the top";
}

TEST(SceneLoaderHelper, TheFirstTyrePastTheTriggerBeforeTheFinishStartsTheBackgroundLoad) {
  // The run without the request is the control: the same build and drive must reach the finish
  // with no load started.
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "background loads on" : "background loads off");
    DriveLevel l(3);
    l.game.Spawn("LevelManager")->AddComponent<LevelManager>();
    if (async) l.hud().AsyncTypeEnabler();
    l.Build(2, 3);  // level 3's winning build
    LevelManager* lm = LevelManager::Instance();
    const float trigger = l.At("Course/FinishLine/SceneLoaderTrigger")->transform()->position().x;
    float front = -1e9f;
    ASSERT_TRUE(l.HoldGoUntil([&] {
      // Reset at every poll, so that front ends as the foremost tyre's x at the poll that ended
      // the wait, not the farthest x of the whole drive.
      front = -1e9f;
      for (const auto& t : l.hub().ActiveTyres) front = std::max(front, t->transform()->position().x);
      return lm->_asyncOperation != nullptr || l.Won();
    }, 14)) << "the car reaches the finish";
    if (!async) {
      EXPECT_TRUE(l.Won());
      EXPECT_EQ(lm->_asyncOperation, nullptr) << "no background load unless the HUD asks for one";
      continue;
    }
    ASSERT_NE(lm->_asyncOperation, nullptr);
    EXPECT_FALSE(l.hub().OnetimeSound) << "the trigger, not the finish line, started it";
    EXPECT_LT(front, trigger) << "when the front tyre reached the trigger";
    // The centre may be up to 0.5 short of the trigger's own position, because the colliders meet
    // before the centres do.
    EXPECT_GT(front, trigger - 0.5f);
  }
}

TEST(TyreButtonHandler, Level6sReadyMadeCarIsBuiltWithoutARoutineOnAHiddenPopUpAndTheFrameFitsItsButtons) {
  // Cleared before the level is created, so that the log searched below covers the building of the
  // car.
  engine::Log::ClearRecent();
  DriveLevel l(6);
  EXPECT_FALSE(engine::Log::RecentContains("a routine cannot start on an inactive object"));
  EXPECT_FALSE(l.hub().ActiveTyres.empty());
  EXPECT_EQ(l.hud().TyreAddButtons.size(), l.hub().ActiveTyres.size());
  // Opened by the player, the frame fits the buttons the hidden build left.
  engine::GameObject* bg = l.At("HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG");
  ASSERT_FALSE(bg->activeInHierarchy());
  l.Tap("EverythingElse/ExceptZoom/StripView/ButtonsBG/TyreButton");
  ASSERT_TRUE(bg->activeInHierarchy());
  auto* frame = l.At("HUD/EverythingElse/ExceptZoom/TyrePopUp")->GetComponent<TyreButtonHandler>();
  int shown = 0;
  // Each active child adds one. The count has to follow the tap, since no child is active in the
  // hierarchy under a closed pop-up.
  for (engine::Transform* c : frame->TyrePopupObj->children()) shown += c->gameObject()->activeInHierarchy();
  // The widths are indexed by shown buttons minus one, so three buttons use entry 2. With none
  // shown, the index would wrap round to a huge size_t.
  ASSERT_GT(shown, 0);
  ASSERT_LE(size_t(shown), frame->TyrePopUpBGWidh.size());
  EXPECT_FLOAT_EQ(engine::RectTransform::Of(bg)->rect().width, frame->TyrePopUpBGWidh[size_t(shown - 1)]);
}
