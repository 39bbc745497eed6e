/*
 * Checks keyframe animation and motion trails by running a headless game and reading component
 * state, with nothing drawn. Each test starts from a new scene, builds its object from JSON or
 * code, then advances the game by frames or seconds before comparing values. Poses and trail
 * points only change as the game advances, so each expectation depends on the time that has passed
 * before it.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override { game.NewScene(); }
  testing::TestGame game;
};

// Position keys are offsets from the rest pose, so Cheer peaks at 1 + 0.5 = 1.5 high. With
// transitionDuration 0 a state change has no blend to wait for.
constexpr const char* kCheerer = R"({"name": "Fan", "position": [0, 1, 0], "components": [{"type": "Animator",
  "defaultState": "Idle", "transitionDuration": 0,
  "states": [
    {"name": "Idle", "length": 1, "tracks": [{"path": "", "property": "position", "keys": [[0, 0,0,0], [1, 0,0,0]]}]},
    {"name": "Cheer", "length": 0.5, "loop": false, "next": "Idle", "tracks": [
      {"path": "", "property": "position", "keys": [[0, 0,0,0], [0.25, 0,0.5,0], [0.5, 0,0,0]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, 0,0,0], [0.25, 0,0,90], [0.5, 0,0,0]]}]}],
  "transitions": [{"from": "Any", "to": "Cheer", "trigger": "Win"}]}],
  "children": [{"name": "Arm", "position": [0.2, 0, 0]}]})";

TEST_F(EffectsTest, AnimatorPlaysKeyframesOnTheRestPoseAndMovesOn) {
  std::vector<std::string> problems;
  GameObject* fan = game.InstantiateJson(kCheerer, &problems);
  ASSERT_NE(fan, nullptr) << (problems.empty() ? "" : problems[0]);
  auto* anim = fan->GetComponent<Animator>();
  Transform* arm = fan->transform()->Find("Arm");
  game.Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->Play("Cheer");
  // 0.25 s lands on Cheer's middle key, where both the lift and the arm's turn are at their peak.
  game.Seconds(0.25);
  EXPECT_NEAR(fan->transform()->localPosition().y, 1.5f, 0.02f) << "offset added to the rest height";
  EXPECT_NEAR(arm->localEulerAngles().z, 90, 2);
  EXPECT_NEAR(arm->localPosition().x, 0.2f, 1e-5f) << "untouched properties keep their rest values";
  // 0.25 + 0.3 = 0.55 s passes Cheer's length of 0.5, so its next state takes over.
  game.Seconds(0.3);
  EXPECT_EQ(anim->currentStateName(), "Idle") << "a finished state that does not loop moves on";
  EXPECT_NEAR(fan->transform()->localPosition().y, 1.0f, 0.02f);

  anim->SetTrigger("Win");
  game.Frames(1);
  EXPECT_EQ(anim->currentStateName(), "Cheer");
  anim->speed = 0;
  float y = fan->transform()->localPosition().y;
  game.Seconds(0.2);
  EXPECT_FLOAT_EQ(fan->transform()->localPosition().y, y) << "speed 0 holds the pose";
}

TEST_F(EffectsTest, AnimatorContentErrorsNameTheProblem) {
  std::vector<std::string> problems;
  EXPECT_EQ(game.InstantiateJson(R"({"name": "A", "components": [{"type": "Animator", "states": [
      {"name": "S", "tracks": [{"property": "colour", "keys": [[0, 1, 2, 3]]}]}]}]})", &problems), nullptr);
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("colour"), std::string::npos) << problems[0];
}

TEST_F(EffectsTest, TrailLaysPointsAsItMovesAndForgetsOldOnes) {
  GameObject* go = game.Spawn("Wheel");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  // The last position is 29 * 0.05 = 1.45, and points are laid about every second frame.
  for (int i = 0; i < 30; ++i) {
    go->transform()->SetPosition({float(i) * 0.05f, 0, 0});
    game.Frames(1);
  }
  // 1.45 units at one point per 0.1: about 15 points, of which those younger than 0.5 s remain.
  EXPECT_GE(trail->positionCount(), 8);
  EXPECT_LE(trail->positionCount(), 16);
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 1.4f, 0.11f);
  // 0.6 s outlasts the trail's 0.5 s, so each point laid on the way has expired.
  game.Seconds(0.6);
  EXPECT_EQ(trail->positionCount(), 1) << "standing still keeps only the point it stands on";
  trail->emitting = false;
  trail->autodestruct = true;
  game.Seconds(0.6);
  EXPECT_EQ(game.Find("Wheel"), nullptr) << "autodestruct removes the faded trail's object";
}

}  // namespace
}  // namespace engine
