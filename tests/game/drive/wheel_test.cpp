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
    l.AddTyreFromPopUp(button);  // lets 0.6 s pass: the wheel takes its start 0.3 s after the tyre shows
    ::Tyre* tyre = l.hub().ActiveTyres.back().Get();
    wheel* w = tyre->_wheel.Get();
    const engine::Vec3 seat = tyre->transform()->localPosition();  // the tyre stays on its slot on the stand
    EXPECT_NEAR(w->WheelstartPos.y - seat.y, lift, 1e-5f);
    EXPECT_NEAR(w->WheelstartPos.x, seat.x, 1e-5f);
    EXPECT_NEAR(w->suspensionRange, w->radius * 0.5f, 1e-6f);
  }
}

TEST(Wheel, TheTyreFollowsTheGroundWithinItsRangeAndKeepsTheLastDistanceOverAHole) {
  DriveLevel l(3);
  l.Build(2, 3);  // level 3's winning build
  ::Tyre* front = l.hub().ActiveTyres.back().Get();
  wheel* w = front->_wheel.Get();
  const float rest = front->transform()->localPosition().y;
  // On the start table the suspension moves the tyre, within its range of its start height.
  float low = 1e9f, high = -1e9f;
  ASSERT_TRUE(l.HoldGoUntil([&] {
    const float y = front->transform()->localPosition().y;
    if (l.CarPosition().x > 1.0f) {
      low = std::min(low, y);
      high = std::max(high, y);
    }
    return l.CarPosition().x > 4.6f;
  }, 8));
  ASSERT_TRUE(w->StartEffect);
  EXPECT_GT(high - low, 1e-3f) << "the tyre follows the ground";
  EXPECT_GE(low, rest - 0.016f - 1e-4f);
  EXPECT_LE(high, rest + 0.022f + 1e-4f);
  // Over the water the ray meets nothing within 10: the distance stays at the last value, capped at the range.
  ASSERT_TRUE(l.HoldGoUntil([&] { return front->transform()->position().x > 5.3f; }, 4)) << "the front tyre over the water";
  const float over = w->groundDist;
  EXPECT_LE(over, w->suspensionRange + 1e-6f);
  l.PressGo();
  for (int i = 0; i < 6 && front->transform()->position().x < 5.7f; ++i) {
    l.game.Frames(1);
    EXPECT_FLOAT_EQ(w->groundDist, over) << "frame " << i;
  }
  l.ReleaseGo();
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
