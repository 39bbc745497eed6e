// The keyboard test scene's own aids: a fixed desktop-sized screen and a block the tester drags about.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"

namespace {

struct ScreenRestorer {
  ~ScreenRestorer() { engine::Screen::ResetToDefault(); }
};

TEST(ChangeHelper, TheKeyboardTestSceneRunsOnAFixed640By480Screen) {
  ScreenRestorer restore;
  engine::Screen::ResetToDefault();
  engine::testing::TestGame game;
  engine::Log::ClearRecent();
  ASSERT_TRUE(game.LoadScene("VehicleTest"));
  game.Frames(2);
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 480);
  EXPECT_TRUE(engine::Log::RecentContains("ChangeOrientation"));
}

TEST(MoverUI, DraggingInTheKeyboardTestSceneCarriesTheBlockAcrossTheCarsLine) {
  ScreenRestorer restore;
  // The control adds the finger's travel from the press (in pixels) to the block's own position and puts the
  // block at the camera's world point there: a long drag to the right lands it right of the car's line (x > 0,
  // the camera looks down +z from x = 0), a drag to the left sends it further left.
  struct Case {
    float dx;    // pixels the finger moves sideways
    float minX;  // the block's x must end above this...
    float maxX;  // ...and below this
  };
  for (const Case c : {Case{480.f, 0.f, 1e6f}, Case{-100.f, -1e6f, -4.5f}}) {
    SCOPED_TRACE(c.dx);
    engine::testing::TestGame game;
    ASSERT_TRUE(game.LoadScene("VehicleTest"));
    game.Seconds(0.5);
    engine::GameObject* block = game.Find("DragBlock");
    ASSERT_NE(block, nullptr);
    const engine::Vec3 start = block->transform()->position();
    game.Seconds(0.5);
    EXPECT_EQ(block->transform()->position(), start) << "no finger, no move";
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 s = cam->WorldToScreenPoint(start);
    engine::testing::Pointer finger(game.engine());
    finger.Drag({s.x, s.y}, {s.x + c.dx, s.y}, 0.3);
    const engine::Vec3 end = block->transform()->position();
    EXPECT_GT(end.x, c.minX) << "from " << start.x << " to " << end.x;
    EXPECT_LT(end.x, c.maxX) << "from " << start.x << " to " << end.x;
    EXPECT_NEAR(end.y, start.y, 1e-3f) << "a flat drag keeps the block's height";
    game.Seconds(0.5);
    EXPECT_EQ(block->transform()->position(), end) << "it stays where the finger left it";
  }
}

}  // namespace
