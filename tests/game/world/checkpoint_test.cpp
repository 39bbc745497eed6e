// Checkpoints on the course: the bar, the flag, the limit increases and their stored values, the rebuild of the
// limits at a stored checkpoint, and the rearrangement area behind the checkpoint.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollower.h"
#include "game/services/RemoteConfigManager.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/Taskbar.h"
#include "game/ui/UIManager.h"
#include "game/world/CheckPointFlag.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;
using engine::PlayerPrefs;

namespace {

/// Drives Level 4's car (one platform, three tyres spread over body and platform) until it stands in the
/// rearrangement area.
void DriveToTheArea(DriveLevel& l) {
  l.Build(1, 3);
  l.SpreadTyres({0, 4, 7});  // a tyre on the platform's rear and front slots: the gap needs them
  ASSERT_TRUE(l.HoldGoUntil([&] { return !l.hub().OutsideRearrangementArea; }, 10));
}

}  // namespace

TEST(CheckPoint, IncreasesRaiseTheLimitsOneSecondLaterAndAreStoredOnce) {
  DriveLevel l(4);
  CarManager& hub = l.hub();
  hub.CheckPointTyres = {1, 1};
  hub.CheckPointPlatforms = {1, 1};
  hub.CheckPointWeights = {0, 0};
  hub.CheckpointTyreStyles.resize(2, {tyreEnumSize::small, tyreEnumDesign::Design1, 1});
  // A second checkpoint just behind the first one.
  engine::GameObject* second = l.game.Spawn("SecondCheckPoint");
  second->SetTag("CheckPoint");
  second->transform()->SetPosition({7.3f, 0.6f, 0});
  auto* box = second->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({0.2f, 1.2f, 2.0f});
  hub.CheckPointsObj.push_back(engine::Ref<engine::GameObject>(second));

  l.Build(1, 3);
  l.SpreadTyres({0, 4, 7});  // a tyre on the platform's rear and front slots: the gap needs them
  ASSERT_TRUE(l.HoldGoUntil([&] { return hub.CheckPointTriggeredObj.Get() != nullptr; }, 8));
  EXPECT_EQ(hub.TyreLimit, 3);
  EXPECT_EQ(l.hud().Taskbar->TaskCompleteCount, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("StartingAngleIndex"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("levelFailCount"), 1);
  ASSERT_TRUE(l.HoldGoUntil([&] { return hub.CheckPointTriggeredObj.Get() == second; }, 2));
  l.game.Seconds(1.1);
  // Both raised: the first by (1, 1, 0) when it fired, the second after that.
  EXPECT_EQ(hub.TyreLimit, 5);
  EXPECT_EQ(hub.PlatformLimit, 4);
  EXPECT_EQ(hub.WeightLimit, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("TyreLimit"), 4) << "stored after the first checkpoint only";
  EXPECT_EQ(PlayerPrefs::GetInt("PlatformLimit"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("WeightLimit"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("CheckPoint"), 1);
  EXPECT_FALSE(second->activeSelf()) << "a passed checkpoint trigger is hidden";
  EXPECT_EQ(l.At("Course/CheckPoint1/Trigger")->tag(), "Untagged");
}

TEST(CheckPoint, TheFlagIsRaisedInTwoTurnsAndSwapped) {
  DriveLevel l(4);
  CheckPointFlag* flag = l.hub().Flags[0].Get();
  l.Build(1, 3);
  l.SpreadTyres({0, 4, 7});  // a tyre on the platform's rear and front slots: the gap needs them
  l.HoldGoUntil([&] { return l.hub().CheckPointTriggeredObj.Get() != nullptr; }, 8);
  l.game.Seconds(0.3);
  EXPECT_NEAR(flag->transform()->localEulerAngles().z, 90.0f, 12.0f) << "the first turn ends at 90";
  EXPECT_TRUE(flag->ChildFlag->activeSelf());
  EXPECT_FALSE(flag->ParentFlag->activeSelf());
  l.game.Seconds(0.7);
  EXPECT_NEAR(std::fabs(flag->transform()->localEulerAngles().z), 180.0f, 1.0f);
}

TEST(CheckPoint, ARebuildAtAStoredCheckpointRaisesTheLimitsStepByStep) {
  struct Case {
    const char* what;
    int base, current;
    std::vector<int32_t> increases;
    int index, expected;
  };
  const Case cases[] = {
      {"1 → 2 → 4", 2, 1, {1, 2}, 1, 4},
      {"already at the target", 2, 5, {1, 2}, 1, 5},
      {"first checkpoint only", 2, 2, {1, 2}, 0, 3},
      {"index beyond the list", 2, 2, {1}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(4, false);
    l.game.Frames(2);
    CarManager& hub = l.hub();
    hub.fixedStartTyreLimit = c.base;
    hub.TyreLimit = c.current;
    hub.CheckPointTyres = c.increases;
    hub.CheckpointTyreStyles.assign(c.increases.size(), {tyreEnumSize::small, tyreEnumDesign::Design1, 1});
    // The platform limit follows the platform increases alone.
    hub.fixedStartPlatformLimit = 2;
    hub.PlatformLimit = 2;
    hub.CheckPointPlatforms = {3};
    hub.CheckPointHandler(c.index);
    EXPECT_EQ(hub.TyreLimit, c.expected);
    EXPECT_EQ(hub.PlatformLimit, 5);
  }
}

TEST(ReArrangement, TheCarStopsOncePerCheckpointAndItsExitSavesTheBuild) {
  DriveLevel l(4);
  CarManager& hub = l.hub();
  DriveToTheArea(l);
  GoButtonHolder& go = *l.hud().goButtonHolder;
  EXPECT_FALSE(hub.MoveBool);
  EXPECT_TRUE(hub.IsCarExitFromRearrangement);
  EXPECT_TRUE(go.ReArrangementAreaBool);
  const float stoppedAt = l.CarPosition().x;
  l.HoldGo(1.0);
  EXPECT_NEAR(l.CarPosition().x, stoppedAt, 0.02f) << "the control is ignored until the camera is back";
  l.game.Seconds(4.0);
  EXPECT_FALSE(go.ReArrangementAreaBool);
  ASSERT_TRUE(l.HoldGoUntil([&] { return hub.OutsideRearrangementArea; }, 4)) << "the front leaves the area";
  EXPECT_TRUE(PlayerPrefs::HasKey("ActiveTyresCount")) << "the build is saved at the exit";

  // Backing into the area again without a new checkpoint does not stop the car.
  hub.transform()->SetPosition({stoppedAt, l.CarPosition().y, 0});
  l.game.Seconds(0.2);
  l.PressGo();
  l.game.Seconds(0.3);
  EXPECT_TRUE(hub.MoveBool);
  l.ReleaseGo();
}

TEST(ReArrangement, GoLetGoAfterTheCheckpointStillBringsTheCarIntoTheAreaAndTheWholeRebuild) {
  for (double after : {0.5, 0.8, 1.2}) {
    SCOPED_TRACE(after);
    DriveLevel l(4);
    CarManager& hub = l.hub();
    l.Build(1, 3);
    l.SpreadTyres({0, 4, 7});  // a tyre on the platform's rear and front slots: the gap needs them
    ASSERT_TRUE(l.HoldGoUntil([&] { return bool(hub.CheckPointTriggeredObj); }, 10)) << "the checkpoint's chime";
    l.PressGo();
    l.game.Seconds(after);
    l.ReleaseGo();
    GoButtonHolder& go = *l.hud().goButtonHolder;
    ASSERT_TRUE(l.game.RunUntil([&] { return go.ReArrangementAreaBool; }, 6)) << "the car rolls on to the stop";
    EXPECT_FALSE(hub.OutsideRearrangementArea) << "it stands in the area";
    l.game.Seconds(5.0);
    EXPECT_FALSE(go.ReArrangementAreaBool) << "the camera is back on the build";
    EXPECT_FALSE(hub.MoveBool);
    EXPECT_TRUE(l.At("HUD/EverythingElse")->activeInHierarchy()) << "the whole rebuild screen";
    EXPECT_TRUE(l.At("HUD/" + std::string(drivetest::kBody))->activeInHierarchy());
  }
}

TEST(ReArrangement, TheTiltButtonTurnsTheCar10DegreesAPressAboutItsRearrangementPoint) {
  DriveLevel l(4);
  DriveToTheArea(l);
  CarManager& hub = l.hub();
  const engine::Vec3 pivot = hub.RearrangementAreaObj->position();
  const float z0 = hub.transform()->eulerAngles().z;
  for (int i = 0; i < 3; ++i) l.hud().AddForceOnBody();
  float turned = hub.transform()->eulerAngles().z - z0;
  if (turned < -180) turned += 360;
  EXPECT_NEAR(turned, 30.0f, 0.5f);
  EXPECT_NEAR(engine::Distance(hub.RearrangementAreaObj->position(), pivot), 0.0f, 1e-4f);
}

TEST(Taskbar, OneSegmentPerCheckpointPlusTheFinishEachWithACompletedEvent) {
  DriveLevel l(4);
  ::Taskbar& bar = *l.hud().Taskbar;
  ASSERT_TRUE(bar.gameObject()->activeInHierarchy());
  EXPECT_TRUE(bar.Tasks[0]->activeSelf());
  EXPECT_TRUE(bar.Tasks[1]->activeSelf());
  EXPECT_FALSE(bar.Tasks[2]->activeSelf());
  EXPECT_FLOAT_EQ(bar.GetComponent<engine::RectTransform>()->rect().width, bar.imgXsize[1]);
  EXPECT_EQ(bar.LevelNum->text, "LEVEL 1");

  engine::Log::ClearRecent();
  l.game.Spawn("Analytics")->AddComponent<RemoteConfigManager>()->analyticsInitialized = true;
  RemoteConfigManager::Analytics_Ready = true;
  for (int i = 0; i < 5; ++i) bar.TaskComplete();
  l.game.Frames(2);
  RemoteConfigManager::Analytics_Ready = false;
  EXPECT_EQ(bar.TaskCompleteCount, 4) << "beyond the last segment nothing happens";
  EXPECT_EQ(PlayerPrefs::GetInt("TaskCompleteCount"), 4);
  for (int c = 0; c < 4; ++c)
    EXPECT_TRUE(engine::Log::RecentContains("Level_0_Checkpoint_" + std::to_string(c) + "_Completed")) << c;
}

TEST(ReArrangement, ATyreDraggedToAFreeSlotInTheAreaSitsThere) {
  // After Go the tyres are colliders of the car's body, as the slots are: the drop must still find its slot.
  DriveLevel l(4);
  DriveToTheArea(l);
  l.game.Seconds(5.0);  // the camera back on the build
  CarManager& hub = l.hub();
  ::Tyre* tyre = hub.ActiveTyres.front().Get();
  ASSERT_NE(tyre, nullptr);
  TyrePosition* to = nullptr;
  for (const auto& s : hub.TyrePositions)
    if (s && s->gameObject()->activeInHierarchy() && !s->isPositionOccupied) to = s.Get();
  ASSERT_NE(to, nullptr) << "a free slot on the car";
  l.DragWorld(tyre->transform()->position(), to->transform()->position());
  l.game.Seconds(0.5);
  EXPECT_EQ(tyre->currentTyrePos.Get(), to) << "seated in the slot it was dropped on";
}
