// What the course does to the car: the water's ripples, a train's hit, a ball's hit, and the tyres' spin and
// smoke while the car drives.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Spinner.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"
#include "game/parts/Tyre.h"
#include "game/ui/UIManager.h"
#include "tests/game/drive/DriveLevel.h"
#include "tests/game/drive/SoundsFixture.h"

using drivetest::DriveLevel;

TEST(Hazards, ACarTippingIntoTheWaterSendsRipplesWhereItFalls) {
  DriveLevel l(3);
  l.Build(1, 2);  // a platform in front, the tyres at the back: the nose drops into the gap
  engine::GameObject* ripple = l.hub().RippleEffect.Get();
  ASSERT_NE(ripple, nullptr);
  EXPECT_FALSE(ripple->activeSelf());
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().Fell; }, 8));
  ASSERT_TRUE(l.game.RunUntil([&] { return ripple->activeSelf(); }, 3)) << "the car reaches the water";
  const engine::Vec3 at = ripple->transform()->position();
  EXPECT_NEAR(at.y, -0.02f, 1e-4f);
  EXPECT_GT(at.x, 4.0f);
  EXPECT_LT(at.x, 7.0f) << "where the car went in";
  EXPECT_NEAR(l.camera().Damping, 0.02f, 1e-6f);
  EXPECT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 2));
}

TEST(Hazards, ATrainFreesTheCarOfItsConstraintsAndPushesItAway) {
  DriveLevel l(3);
  l.Build(2, 5);
  // A standing train across the start table, on the trains' layer.
  engine::GameObject* train = l.game.Spawn("Train");
  train->SetLayer(22);
  train->transform()->SetPosition({3.6f, 0.35f, 0});
  train->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  train->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 0.6f, 2.0f});
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().hitByTrain; }, 6));
  EXPECT_EQ(l.hub().Body()->constraints(), engine::RigidbodyConstraints::None);
  l.game.Frames(3);
  EXPECT_LT(l.hub().Body()->velocity().x, -0.1f) << "thrown back from the train";
}

TEST(Hazards, ABallHitSoundsOnceAndTheCarFallsASecondLater) {
  DriveLevel l(3);
  l.game.InstantiateJson(drivetest::kSoundsJson);
  l.Build(2, 5);
  engine::GameObject* ball = engine::Instantiate(engine::PrefabRef{"CourseBall"});
  ASSERT_NE(ball, nullptr);
  ball->transform()->SetPosition({3.6f, 0.3f, 0});
  ASSERT_TRUE(l.HoldGoUntil([&] { return l.hub().BallForceApplied; }, 6));
  EXPECT_TRUE(SoundsManager::Instance()->Sound(SoundType::Hit)->isPlaying());
  EXPECT_FALSE(l.hub().Fell);
  l.game.Seconds(0.9);
  EXPECT_FALSE(l.hub().Fell);
  l.game.Seconds(0.2);
  EXPECT_TRUE(l.hub().Fell) << "Falling 1 s after the hit";
}

TEST(Hazards, TheTyresSpinAndSmokeWhileTheCarDrivesAndStopAtTheFinish) {
  DriveLevel l(3);
  l.Build(2, 5);
  CarManager& hub = l.hub();
  ASSERT_EQ(hub.TyreRotators.size(), 5u);
  for (auto& s : hub.TyreRotators) EXPECT_FALSE(s->enabled());
  l.PressGo();
  l.game.Seconds(1.5);
  for (auto& s : hub.TyreRotators) EXPECT_TRUE(s->enabled());
  // The first press surveys the car as it was built (the level start's survey, made before any tyre was on,
  // does not stand in for it).
  EXPECT_EQ(hub.MinTyre.Get(), hub.ActiveTyres[0].Get());
  l.ReleaseGo();
  l.game.Frames(2);
  l.PressGo();
  l.game.Seconds(0.5);
  ASSERT_TRUE(hub.MinTyre);
  EXPECT_EQ(hub.MinTyre.Get(), hub.ActiveTyres[0].Get()) << "the back tyre, on slot 1";
  for (engine::ParticleSystem* smoke : {hub.ParticleEffectSmokeLeft.Get(), hub.ParticleEffectSmokeRight.Get()}) {
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform()->parent(), hub.MinTyre->transform());
    EXPECT_TRUE(smoke->gameObject()->activeInHierarchy());
    EXPECT_TRUE(smoke->isEmitting());
  }
  l.ReleaseGo();
  l.game.Frames(1);
  EXPECT_FALSE(hub.ParticleEffectSmokeLeft->isEmitting()) << "the smoke stops with the car";
  ASSERT_TRUE(l.HoldGoUntil([&] { return hub.StuckBool; }, 14)) << "the finish";
  EXPECT_TRUE(l.Won());
  for (auto& s : hub.TyreRotators) EXPECT_FALSE(s->enabled());
}

TEST(Hazards, TheFloorCheckIgnoresTheCarWhileAPartIsInHand) {
  DriveLevel l(3);
  l.Build(0, 2);
  ::Tyre* tyre = l.hub().ActiveTyres[0].Get();
  const engine::Vec2 a = l.ScreenOf(tyre->transform()->position());
  l.finger.Down(a);
  for (int i = 1; i <= 10; ++i) l.finger.Move(a + engine::Vec2{6.0f * float(i), 0});
  ASSERT_TRUE(l.hub().inHand);
  // A floor check raised around the car while the player drags the tyre.
  engine::GameObject* floor = l.game.Spawn("FloorCheckFixture");
  floor->SetTag("FloorCheck");
  auto* box = floor->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({4, 2, 4});
  floor->transform()->SetPosition(l.CarPosition());
  l.game.Seconds(0.5);
  EXPECT_FALSE(l.hub().Fell);
  EXPECT_FALSE(l.hub().FallingDown);
  l.finger.Up();
  ASSERT_TRUE(l.game.RunUntil([&] { return l.hub().Fell; }, 1)) << "the stay counts once the part is dropped";
}
