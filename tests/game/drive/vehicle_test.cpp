// The keyboard test scene: the arcade car's rig, its drive and steering from the arrows and W/A/S/D, and the
// wheel-collider rig's motors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputEvent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/testing/TestGame.h"
#include "game/drive/WheelCollider.h"
#include "game/drive/vehicleController.h"
#include "game/drive/wheel.h"

namespace {

// Feeds a key event straight into the input system. No frame runs here, so the caller has to let
// time pass before the game can act on it.
void Key(engine::InputEvent::Type type, engine::KeyCode k) {
  engine::InputEvent e;
  e.type = type;
  e.key = k;
  engine::InputSystem::Feed(e);
}

// Loads the scene and gives it a second to settle. A failed load is kept in `ok`, which tests
// assert first, because car() and body() dereference what they find without a check.
struct VehicleScene {
  VehicleScene() {
    ok = game.LoadScene("VehicleTest");
    game.Seconds(1.0);
  }
  // Ends with the key up and runs no frame after it, so values read straight after Hold are still
  // those of the last frame with the key down.
  void Hold(engine::KeyCode k, double seconds) {
    Key(engine::InputEvent::KeyDown, k);
    game.Seconds(seconds);
    Key(engine::InputEvent::KeyUp, k);
  }
  vehicleController& car() const { return *game.Find("Vehicle")->GetComponent<vehicleController>(); }
  engine::Transform& body() const { return *car().physicsBody->transform(); }
  engine::testing::TestGame game;
  bool ok = false;
};

// The heading in degrees around the vertical: 0 along +z, 90 along +x, and -45 for a forward of
// (-1, 0, 1). It jumps between 180 and -180, so comparing two headings works just for cars that
// stay away from facing -z.
float Yaw(const engine::Transform& t) {
  const engine::Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace

TEST(VehicleTest, TheRigHasACapsulePerWheelMeshAndASuspensionBody) {
  VehicleScene s;
  ASSERT_TRUE(s.ok);
  vehicleController& car = s.car();
  // Has to stop the test on another count, since the loop below indexes four colliders.
  ASSERT_EQ(car._colliders.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* c = car._colliders[i].Get();
    EXPECT_EQ(c->name(), "colliders" + std::to_string(i));
    EXPECT_NEAR(c->GetComponent<engine::CapsuleCollider>()->radius(), 0.3f, 1e-4f) << "half the tyre's 0.6";
    EXPECT_TRUE(c->GetComponent<wheel>()->wheelLB);
  }
  EXPECT_EQ(car.physicsBody->name(), "Vehicle physics");
  EXPECT_EQ(car.suspensionBody->name(), "Vehicle suspension");
  EXPECT_EQ(s.game.Find("Vehicle wheels/WheelLB")->name(), "WheelLB") << "the wheel meshes ride on the holder";
  EXPECT_EQ(car.tiresOnGround, 1) << "every wheel reports as the left back one";
}

TEST(VehicleTest, TheArrowsAndWASDDriveSteerAndBrake) {
  // Each key pair gets a freshly loaded scene, so the second run starts from rest and not from
  // where the first one ended.
  for (auto [forward, left] : {std::pair{engine::KeyCode::UpArrow, engine::KeyCode::LeftArrow},
                               std::pair{engine::KeyCode::W, engine::KeyCode::A}}) {
    VehicleScene s;
    ASSERT_TRUE(s.ok);
    const engine::Vec3 p0 = s.body().position();
    s.Hold(forward, 1.5);
    const engine::Vec3 p1 = s.body().position();
    EXPECT_GT(p1.z - p0.z, 1.0f) << "forward is +z";
    EXPECT_NEAR(p1.x, p0.x, 0.3f);
    EXPECT_GT(s.car().zVel, 1.0f);
    // Turning needs speed: left while rolling turns the heading to the left.
    const float yaw0 = Yaw(s.body());
    // Forward stays down while left is held, so the car keeps its speed through the turn. A left
    // turn lowers the heading, and it has to fall by more than 10 degrees.
    Key(engine::InputEvent::KeyDown, forward);
    s.Hold(left, 1.0);
    Key(engine::InputEvent::KeyUp, forward);
    EXPECT_LT(Yaw(s.body()), yaw0 - 10.0f);
    EXPECT_LT(s.car().inputX, -0.3f);
    // Braking while rolling forward lights the brake lights.
    Key(engine::InputEvent::KeyDown, forward == engine::KeyCode::W ? engine::KeyCode::S : engine::KeyCode::DownArrow);
    s.game.Frames(3);
    EXPECT_TRUE(s.car().brakesON);
  }
}

TEST(VehicleTest, TheWheelColliderRigDrivesItsMotorsFromTheVerticalAxis) {
  VehicleScene s;
  ASSERT_TRUE(s.ok);
  engine::GameObject* rig = s.game.Find("WheelTester");
  auto* wheelFL = s.game.Find("WheelTester/WheelFL")->GetComponent<WheelCollider>();
  // The wheel must touch the ground first, or its torque could not be expected to move the rig.
  EXPECT_TRUE(wheelFL->isGrounded());
  const float z0 = rig->transform()->position().z;
  s.Hold(engine::KeyCode::W, 1.0);
  // Reads the torque of the last held frame, as no frame has run since the key up.
  EXPECT_NEAR(wheelFL->motorTorque, 20.0f, 2.0f);
  EXPECT_GT(rig->transform()->position().z, z0 + 0.5f);
}
