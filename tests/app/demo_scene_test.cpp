#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/testing/TestGame.h"

using namespace engine;

TEST(RenderTestScene, LoadsCleanAndPlaysTheGameSoundsOnKeys) {
  engine::testing::TestGame game;
  ASSERT_TRUE(game.LoadScene("RenderTest"));
  game.Frames(2);
  AudioSystem::ClearPlayedLog();
  for (KeyCode k : {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::I}) {
    InputEvent down;
    down.type = InputEvent::KeyDown;
    down.key = k;
    InputSystem::Feed(down);
    game.Frames(1);
    InputEvent up = down;
    up.type = InputEvent::KeyUp;
    InputSystem::Feed(up);
    game.Frames(1);
  }
  std::vector<std::string> played;
  for (auto& p : AudioSystem::PlayedLog()) played.push_back(p.clip);
  EXPECT_EQ(played, (std::vector<std::string>{"ButtonClick", "TyreDrop", "BGMusic"}));
}
