// The drive: the speed ramp, the motion toward the goal, slopes, the stuck check, gaps and the spline level,
// played on the test levels through the Go button.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/camera/CameraFollower.h"
#include "engine/tween/Outline.h"
#include "game/core/CarManager.h"
#include "game/parts/Platform.h"
#include "game/parts/Tyre.h"
#include "game/ui/UIManager.h"
#include "game/world/BuildStand.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;
using engine::Vec3;

namespace {

/// Records the car's x at every fixed step.
class StepProbe : public engine::MonoBehaviour {
 public:
  std::vector<float> xs;
  void FixedUpdate() override { xs.push_back(CarManager::Instance()->transform()->position().x); }
};

std::vector<float> Steps(const std::vector<float>& xs) {
  std::vector<float> d;
  for (size_t i = 1; i < xs.size(); ++i) d.push_back(xs[i] - xs[i - 1]);
  return d;
}

/// A static wall across the table at world x.
void Wall(DriveLevel& l, float x) {
  engine::GameObject* w = l.game.Spawn("Wall");
  w->transform()->SetPosition({x + 0.1f, 0.5f, 0});
  w->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 1.0f, 2.0f});
}

}  // namespace

GAPCAR_REFLECT(StepProbe, engine::Behaviour) {}

TEST(Drive, EachHoldRampsTheStepFrom0_0024To0_0288OverOneSecond) {
  DriveLevel l(3);
  l.Build(2, 5);
  // The goal three below the car: the step toward goal + (3, 3, 0) is then level, so it is the whole step.
  engine::Transform* goal = l.At("Course/FinishGoal")->transform();
  goal->SetPosition({40, l.CarPosition().y - 3.0f, 0});
  // The car slides on a long build stand: no tyre meets the table, so nothing but the drive moves it.
  engine::GameObject* stand = l.At("BuildStand");
  stand->GetComponent<BuildStand>()->SetEnabled(false);
  stand->transform()->SetLocalScale({8, 1, 1});
  auto* probe = l.game.Spawn("Probe")->AddComponent<StepProbe>();
  // Without the lift point: the lift at the start of a hold turns the body about its centre of mass, which
  // moves the car's origin by more than the step in the first three steps.
  l.hub().Temp = nullptr;

  l.HoldGo(1.5);
  std::vector<float> first = Steps(probe->xs);
  l.game.Seconds(0.5);
  probe->xs.clear();
  l.HoldGo(0.5);
  std::vector<float> second = Steps(probe->xs);

  ASSERT_GE(first.size(), 70u);
  EXPECT_NEAR(first[1], 0.0024f, 0.0006f);
  EXPECT_NEAR(first[25], 0.0024f + 0.5f * 0.0264f, 0.0012f) << "halfway through the first second";
  EXPECT_NEAR(first[60], 0.0288f, 1e-4f);
  EXPECT_NEAR(first[70], 0.0288f, 1e-4f) << "full speed stays";
  for (size_t i = 2; i < 50; ++i) EXPECT_GE(first[i] + 1e-5f, first[i - 1]) << "step " << i;
  ASSERT_GE(second.size(), 3u);
  EXPECT_NEAR(second[1], 0.0024f, 0.0006f) << "a new hold starts slow again";
}

TEST(Drive, ACarHeldAgainstAWallFailsAfter31DrivingTicksAndNeverWhileReleased) {
  {
    DriveLevel l(3);
    l.Build(2, 5);
    Wall(l, 1.45f);
    l.PressGo();
    l.game.Frames(1);
    l.ReleaseGo();
    l.game.Seconds(4.0);
    EXPECT_FALSE(l.hub().StuckBool);
    EXPECT_FALSE(l.Failed());
  }
  DriveLevel l(3);
  l.Build(2, 5);
  Wall(l, 1.6f);
  const double start = engine::Time::unscaledTimeAsDouble();
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().StuckBool; }, 3.0));
  const double held = engine::Time::unscaledTimeAsDouble() - start;
  // Each check is a step's wait and 31 driving steps: 32 fixed steps, at every frame rate. The first check sees the
  // car reach the wall (0.1 of progress), the second one fails it.
  EXPECT_NEAR(held, 2 * 32 * 0.02, 0.06);
  EXPECT_TRUE(l.Failed());
}

TEST(Drive, TheSlopeRuleCountsPlatformsAndTyresAndTheTyreKind) {
  struct Case {
    int platforms, tyres;
    tyretype rule;
    bool tooWeak;
  };
  const Case cases[] = {
      {0, 1, tyretype::smallDesign1, true},  {0, 2, tyretype::smallDesign1, false},
      {1, 2, tyretype::smallDesign1, true},  {1, 3, tyretype::smallDesign1, false},
      {2, 3, tyretype::smallDesign1, true},  {2, 4, tyretype::smallDesign1, false},
      {3, 4, tyretype::smallDesign1, true},  {3, 5, tyretype::smallDesign1, false},
      {4, 0, tyretype::largeDesign4, false}, {0, 2, tyretype::mediumDesign1, true},
  };
  DriveLevel l(3, false);
  l.game.Frames(2);
  CarManager& hub = l.hub();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platforms << " platforms, " << c.tyres << " tyres");
    while (int(hub.ActivePlatforms.size()) < c.platforms) hub.PlatformAdder(0);
    while (int(hub.ActiveTyres.size()) < c.tyres) hub.TyreAdder();
    hub.SlopeTyreRule = c.rule;
    ASSERT_EQ(int(hub.ActivePlatforms.size()), c.platforms);
    ASSERT_EQ(int(hub.ActiveTyres.size()), c.tyres);
    EXPECT_EQ(hub.SlopeConditionChecker(), c.tooWeak);
    for (auto& t : std::vector(hub.ActiveTyres)) {
      hub.ObjSelected(t->GetComponent<engine::Outline>());
      hub.ObjDeleter(false);
    }
    while (!hub.ActivePlatforms.empty()) {
      hub.ObjSelected(hub.ActivePlatforms.back()->GetComponent<engine::Outline>());
      hub.ObjDeleter(false);
      l.game.Seconds(0.3);
    }
  }
}

TEST(Drive, TheAlternativeBodyStandsStillWithoutGroundContact) {
  for (bool alternative : {false, true}) {
    SCOPED_TRACE(alternative ? "alternative body" : "standard body");
    DriveLevel l(3);
    l.Build(0, 2);
    // The stand stays: the car rests on its belly with the tyres in the air.
    l.At("BuildStand")->GetComponent<BuildStand>()->SetEnabled(false);
    l.hub().isTriangularMesh = alternative;
    // The tyres graze the stand while the body settles after Go; the ground flag drops a second after the last graze.
    l.PressGo();
    l.game.Frames(1);
    l.ReleaseGo();
    l.game.Seconds(2.0);
    ASSERT_FALSE(l.hub().TyreTouchingGround);
    const float x0 = l.CarPosition().x;
    l.HoldGo(1.0);
    if (alternative)
      EXPECT_NEAR(l.CarPosition().x, x0, 1e-3f);
    else
      EXPECT_GT(l.CarPosition().x, x0 + 0.2f);
  }
}

TEST(Drive, ACarWithoutTyresDoesNotMove) {
  DriveLevel l(3);
  l.Build(1, 1);
  // The player deletes the only tyre before driving.
  l.hub().ObjSelected(l.hub().ActiveTyres[0]->GetComponent<engine::Outline>());
  l.Tap("EverythingElse/ExceptZoom/DeleteButton");
  ASSERT_TRUE(l.hub().ActiveTyres.empty());
  const float x0 = l.CarPosition().x;
  l.HoldGo(1.5);
  EXPECT_NEAR(l.CarPosition().x, x0, 0.01f);
}

TEST(Drive, AGapNarrowerThanTheCarIsCrossedAndAWiderOneFailsThroughTheFall) {
  for (bool wider : {false, true}) {
    SCOPED_TRACE(wider ? "wider gap" : "narrower gap");
    DriveLevel l(3);
    l.Build(2, 5);
    if (wider) {
      engine::Transform* far = l.At("Course/FarTable")->transform();
      far->SetPosition(far->position() + Vec3{1.2f, 0, 0});
    }
    l.HoldGoUntil([&] { return l.Failed() || l.Won() || l.hub().Fell; }, 14);
    if (!wider) {
      EXPECT_TRUE(l.Won());
      EXPECT_FALSE(l.hub().Fell);
      EXPECT_GT(l.CarPosition().x, 9.0f);
      continue;
    }
    EXPECT_TRUE(l.hub().Fell);
    EXPECT_FALSE(l.Won());
    EXPECT_TRUE(l.camera().PositionFallBool) << "the camera turns to watch the fall";
    EXPECT_FALSE(l.hud().EverythingElse->activeSelf());
    l.game.Seconds(0.6);
    EXPECT_TRUE(l.Failed());
  }
}

TEST(Drive, TheSplineCarriesTheCarThenTheDriveTakesItToTheGoal) {
  DriveLevel l(5);
  l.Build(2, 5);
  l.PressGo();
  ASSERT_TRUE(l.game.RunUntil([&] { return l.CarPosition().y > 0.7f; }, 5)) << "over the water on the path";
  l.ReleaseGo();
  l.game.Seconds(1.0);
  EXPECT_GT(l.CarPosition().x, 5.5f) << "the path goes on while the button is up";
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.Won() || l.Failed(); }, 20));
  EXPECT_TRUE(l.hub().splineReachedBool);
  EXPECT_TRUE(l.Won());
}

TEST(Drive, ASlopeTurnsFrictionlessUnderAWeakCarAndUnderAStandingStrongOne) {
  for (bool weak : {true, false}) {
    SCOPED_TRACE(weak ? "weak car" : "strong car");
    DriveLevel l(4);
    l.Build(1, 3);
    l.SpreadTyres({0, 4, 7});  // a tyre on the platform's rear and front slots: the gap needs them
    ASSERT_TRUE(l.HoldGoUntil([&] { return !l.hub().OutsideRearrangementArea; }, 8)) << "the rearrangement stop";
    l.game.Seconds(4.5);
    // Two platforms need four tyres: the checkpoint raised the limits.
    l.Tap(drivetest::kBody);
    if (!weak) l.AddTyreFromPopUp(1);
    ASSERT_EQ(l.hub().ActivePlatforms.size(), 2u);
    ASSERT_EQ(l.hub().ActiveTyres.size(), weak ? 3u : 4u);
    auto* slope = l.hub().Slopes[0]->GetComponent<engine::MeshCollider>();
    ASSERT_NE(slope, nullptr);
    EXPECT_EQ(slope->sharedMaterial(), nullptr) << "off the slope";
    l.PressGo();
    ASSERT_TRUE(l.game.RunUntil([&] { return l.hub().SlopeBool; }, 6)) << "the car reaches the slope";
    l.game.Frames(1);
    EXPECT_EQ(slope->sharedMaterial() == l.hub().ZeroFriction, weak) << "while driving on it";
    l.ReleaseGo();
    l.game.Frames(2);  // the material follows at the next fixed step
    if (l.hub().SlopeBool) {
      EXPECT_EQ(slope->sharedMaterial(), l.hub().ZeroFriction) << "standing on it";
    }
  }
}
