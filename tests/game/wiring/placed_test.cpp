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
#include "game/ui/UIManager.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;
using engine::Vec3;

TEST(ZoomSlider, DISABLED_HoldingItStopsTheFollowAndHidesTheRestOfTheHudUntilReleased) {
  DriveLevel l(1);
  engine::GameObject* slider = l.hud().ZoomSlider->gameObject();
  ASSERT_TRUE(l.camera().PositionBool);
  ASSERT_TRUE(l.finger.Down(slider));
  EXPECT_FALSE(l.camera().PositionBool);
  EXPECT_FALSE(l.hud().EverythingElse->activeSelf());
  EXPECT_TRUE(slider->activeInHierarchy()) << "the slider stays up while held";
  l.finger.Up();
  EXPECT_TRUE(l.camera().PositionBool);
  EXPECT_TRUE(l.hud().EverythingElse->activeSelf());
}

TEST(ChangeCameraAngle, DISABLED_Level8SwingsTheCameraOnceAndTheDriveKeepsItsSavedBuild) {
  DriveLevel l(8);
  l.Build(2, 5);
  CameraFollower& cam = l.camera();
  float yawBefore = 0;
  bool swung = false;
  ASSERT_TRUE(l.HoldGoUntil([&] {
    if (!swung && !cam.enabled()) swung = true;
    if (!swung) yawBefore = cam.transform()->eulerAngles().y;
    return swung;
  }, 10)) << "the car reaches the trigger";
  ASSERT_EQ(engine::PlayerPrefs::GetInt("ActiveTyresCount"), 5) << "Go saved the build";
  l.game.Seconds(0.4);
  EXPECT_TRUE(cam.enabled());
  EXPECT_NEAR(std::fmod(cam.transform()->eulerAngles().y - yawBefore + 360.0f, 360.0f), 30.0f, 0.5f);
  l.game.Seconds(0.2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ActiveTyresCount"), 5) << "re-enabling the camera keeps the build";
  EXPECT_FALSE(cam.ZoomBool);
}

TEST(CarUnSetBoolEnabler, DISABLED_OnTheSlopeOfLevel9NoPartCanBePickedUpUntilTheTyresLeaveIt) {
  DriveLevel l(9);
  l.Build(2, 5);
  CarManager& hub = l.hub();
  ASSERT_FALSE(hub.CarUnSetBool);
  ASSERT_TRUE(l.HoldGoUntil([&] { return hub.CarUnSetBool; }, 10)) << "a tyre touches the slope";
  EXPECT_GT(l.CarPosition().x, 8.0f);
  // A tap on a tyre while on the slope selects nothing.
  hub.currentOutlinedObj = nullptr;
  l.TapWorld(hub.ActiveTyres.front()->transform()->position(), 0.0);
  EXPECT_EQ(hub.currentOutlinedObj.Get(), nullptr);
  ASSERT_TRUE(l.HoldGoUntil([&] { return !hub.CarUnSetBool || l.Won(); }, 10));
  EXPECT_FALSE(hub.CarUnSetBool) << "cleared when the tyres leave the slope";
}

TEST(SceneLoaderHelper, DISABLED_TheFirstTyrePastTheTriggerBeforeTheFinishStartsTheBackgroundLoad) {
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "background loads on" : "background loads off");
    DriveLevel l(3);
    engine::testing::TestGame& g = l.game;
    g.Spawn("LevelManager")->AddComponent<LevelManager>();
    if (async) l.hud().AsyncTypeEnabler();
    l.Build(2, 5);
    LevelManager* lm = LevelManager::Instance();
    ASSERT_TRUE(l.HoldGoUntil([&] { return l.CarPosition().x > 7.5f; }, 10));
    EXPECT_EQ(lm->_asyncOperation == nullptr, !async);
  }
}

TEST(TyrePopUp, DISABLED_Level6sReadyMadeCarIsBuiltWithoutAnErrorAndItsTyreButtonsAreKept) {
  engine::Log::ClearRecent();
  DriveLevel l(6);
  l.game.Seconds(3.0);
  EXPECT_FALSE(engine::Log::RecentContains("TyrePopUp: a routine cannot start on an inactive object"));
  EXPECT_EQ(l.hud().TyreAddButtons.size(), l.hub().ActiveTyres.size());
  EXPECT_FALSE(l.hub().ActiveTyres.empty());
}
TEST(Dbg, L3) {
    DriveLevel l(3);
    l.game.Spawn("LevelManager")->AddComponent<LevelManager>();
    l.hud().AsyncTypeEnabler();
    l.Build(2, 3);
    LevelManager* lm = LevelManager::Instance();
    l.PressGo();
    for (int i = 0; i < 150; ++i) {
      l.game.Seconds(0.1);
      float fx = -99; for (auto& t : l.hub().ActiveTyres) fx = std::max(fx, t->transform()->position().x);
      printf("t=%.1f x=%.2f front=%.2f async=%d won=%d fail=%d lm=%p\n", i*0.1, l.CarPosition().x, fx, lm->_asyncOperation!=nullptr, l.Won(), l.Failed(), (void*)lm);
      if (l.Won() || l.Failed()) break;
    }
}
TEST(Dbg, L9) {
    DriveLevel l(9);
    l.Build(2, 4);
    l.PressGo();
    for (int i = 0; i < 150; ++i) {
      l.game.Seconds(0.1);
      float fx = -99; for (auto& t : l.hub().ActiveTyres) fx = std::max(fx, t->transform()->position().x);
      printf("t=%.1f x=%.2f front=%.2f unset=%d won=%d fail=%d\n", i*0.1, l.CarPosition().x, fx, l.hub().CarUnSetBool, l.Won(), l.Failed());
      if (l.Won() || l.Failed()) break;
    }
}
