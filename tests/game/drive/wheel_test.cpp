// The wheel's suspension on the car's tyres, and the vehicle controller's wheel size.
#include <gtest/gtest.h>

#include "engine/core/MeshData.h"
#include "game/core/CarManager.h"
#include "game/drive/vehicleController.h"
#include "game/drive/wheel.h"
#include "game/parts/Tyre.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;

TEST(Wheel, ASmallTyreStarts0_015AboveItsSeatAndALargerOne0_025) {
  for (auto [button, lift] : {std::pair{1, 0.015f}, std::pair{2, 0.025f}}) {
    SCOPED_TRACE(button == 1 ? "small" : "medium");
    DriveLevel l(3);
    l.AddTyreFromPopUp(button);
    ::Tyre* tyre = l.hub().ActiveTyres.back().Get();
    wheel* w = tyre->_wheel.Get();
    // Starter runs 0.3 s after the tyre became active, from where the tyre is then.
    tyre->transform()->SetLocalPosition({0, 0, 0});
    w->Starter();
    EXPECT_NEAR(w->WheelstartPos.y, lift, 1e-6f);
    EXPECT_NEAR(w->suspensionRange, w->radius * 0.5f, 1e-6f);
  }
}

TEST(Wheel, TheTyreFollowsTheGroundWithinItsRangeAndKeepsTheLastDistanceOverAHole) {
  DriveLevel l(3);
  l.Build(2, 5);
  l.HoldGoUntil([&] { return l.CarPosition().x > 4.6f; }, 6);
  ::Tyre* front = l.hub().ActiveTyres.back().Get();
  wheel* w = front->_wheel.Get();
  ASSERT_TRUE(w->StartEffect);
  // Over the water: the ray meets nothing within 10, so the distance stays at the capped last value.
  EXPECT_LE(w->groundDist, w->suspensionRange + 1e-6f);
  for (int i = 0; i < 30; ++i) {
    l.game.Frames(1);
    const float y = front->transform()->localPosition().y;
    EXPECT_GE(y, -0.016f - 1e-4f);
    EXPECT_LE(y, 0.022f + 1e-4f);
  }
}

TEST(VehicleController, TheWheelSizeComesFromTheMeshBounds) {
  struct Case {
    engine::Vec3 size;
    float expected;
  };
  for (const Case& c : {Case{{1, 2, 1}, 1}, Case{{1, 2, 3}, 3}, Case{{2, 2, 1}, 2}, Case{{1, 1, 1}, 1}}) {
    engine::testing::TestGame game;
    game.NewScene();
    auto* vc = game.Spawn("Car")->AddComponent<vehicleController>();
    engine::MeshData mesh;
    mesh.bounds = {{}, c.size * 0.5f};
    EXPECT_FLOAT_EQ(vc->getDiameter(&mesh), c.expected);
  }
}
