/*
 * Runs the platform layer's two entry points, one that writes a picture to disk and one that runs
 * a window loop, here offscreen, and checks what comes out. The picture tests read the PNG back
 * and look at its size and colours, or expect a failure status for a bad path. The window tests
 * rely on a behaviour that counts down its updates and requests a quit, since the loop would
 * otherwise have no end. The last test also records each presented frame, to show that a scene
 * requested in Start arrives after the first picture.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

// The process id keeps test processes that run at the same time from overwriting each other's
// pictures.
std::filesystem::path TempPng(const char* name) {
  return std::filesystem::temp_directory_path() / ("gapcar_" + std::to_string(::getpid()) + "_" + name);
}

TEST(ScreenshotTest, RenderTestSceneWritesAPortraitPictureOfTheScene) {
  testing::TestGame game;
  // The lambda runs only if the assertion fails, and then adds the recent log lines to the
  // message.
  ASSERT_TRUE(game.LoadScene("RenderTest")) << [] {
    std::string all;
    for (auto& l : Log::Recent(20)) all += l + "\n";
    return all;
  }();
  platform::WindowOptions o;
  o.width = 180;
  o.height = 320;
  auto png = TempPng("rendertest.png");
  ASSERT_EQ(platform::RunScreenshot(game.engine(), png, 1.0, o), 0);
  EXPECT_GE(game.engine().unscaledTime(), 1.0 - 1e-6);
  int w = 0, h = 0, n = 0;
  // The final 3 forces three bytes per pixel whatever the file holds; n receives the file's own
  // channel count, so the indexing below uses 3 and not n.
  unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 180);
  EXPECT_EQ(h, 320);
  // Sky at the top corner, and many different colours (table, water, crates, text) below it.
  const unsigned char* corner = px;
  EXPECT_GT(corner[2], corner[0]) << "bluish sky";
  std::set<int> colours;
  // Samples every seventh pixel and keeps the top four bits of each channel, so shades that share
  // those bits count as one colour.
  for (int i = 0; i < w * h; i += 7) colours.insert((px[i * 3] >> 4) << 8 | (px[i * 3 + 1] >> 4) << 4 | (px[i * 3 + 2] >> 4));
  EXPECT_GT(colours.size(), 40u);
  stbi_image_free(px);
  std::filesystem::remove(png);
  EXPECT_EQ(Screen::width(), Screen::kDefaultWidth) << "the screen is headless again afterwards";
}

TEST(ScreenshotTest, AnUnwritablePathFailsWithStatusOne) {
  testing::TestGame game;
  game.NewScene();
  platform::WindowOptions o;
  o.width = 64;
  o.height = 64;
  EXPECT_EQ(platform::RunScreenshot(game.engine(), "/proc/no-such-dir/shot.png", 0.0, o), 1);
  EXPECT_TRUE(Log::RecentContains("/proc/no-such-dir/shot.png"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// Asks the engine to quit after a few frames, as closing the window would.
class QuitAfterFrames : public Behaviour {
 public:
  int frames = 5;
  void Update() override {
    // Counts down before testing, so a value of 5 quits during the fifth update, and that frame is
    // still counted.
    if (--frames <= 0) Engine::Current()->RequestQuit();
  }
};
GAPCAR_REFLECT(engine::QuitAfterFrames, engine::Behaviour) {}

TEST(WindowTest, RunsFramesUntilQuitIsRequested) {
  testing::TestGame game;
  game.NewScene();
  game.Spawn("Quitter")->AddComponent<QuitAfterFrames>();
  platform::WindowOptions o;
  o.width = 90;
  o.height = 160;
  o.offscreen = true;
  EXPECT_EQ(platform::RunWindowed(game.engine(), o), 0);
  EXPECT_EQ(game.engine().frameCount(), 5u);
}

/// A first scene that asks for the big one additively as it starts, as the game's splash does.
class LoadsSceneOnStart : public Behaviour {
 public:
  void Start() override { SceneManager::LoadScene("RenderTest", LoadSceneMode::Additive); }
};
GAPCAR_REFLECT(engine::LoadsSceneOnStart, engine::Behaviour) {}

TEST(WindowTest, TheFirstFrameIsShownBeforeTheSceneItAsksForIsLoaded) {
  testing::TestGame game;
  game.NewScene("First");
  game.Spawn("Loader")->AddComponent<LoadsSceneOnStart>();
  // Set before the loop starts, so the quit comes in the fourth frame instead of the default
  // fifth.
  game.Spawn("Quitter")->AddComponent<QuitAfterFrames>()->frames = 4;
  struct Shown {
    uint64_t frame;
    bool loaded;
  };
  std::vector<Shown> shown;
  platform::WindowOptions o;
  o.width = 90;
  o.height = 160;
  o.offscreen = true;
  o.onPresented = [&] {
    Engine& e = game.engine();
    // Either sign counts as loaded: the scene found by name, or its Table object.
    shown.push_back({e.frameCount(), e.FindScene("RenderTest") != nullptr || GameObject::Find("Table") != nullptr});
  };
  ASSERT_EQ(platform::RunWindowed(game.engine(), o), 0);
  ASSERT_EQ(shown.size(), 4u) << "every frame shown once";
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].frame, i + 1);
    // Only the first picture, at index 0, may lack the scene; frames 2 to 4 must have it.
    EXPECT_EQ(shown[i].loaded, i > 0) << "frame " << shown[i].frame;
  }
  EXPECT_NE(GameObject::Find("Table"), nullptr) << "the scene did load, at the end of the first frame";
}

}  // namespace
}  // namespace engine
