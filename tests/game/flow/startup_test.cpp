// Start-up and the scene-wide pieces: the start-up scene brings up the play scene and leaves, the loading bar,
// the logo overlay, the sounds that outlive reloads and the two contact sounds.
#include <gtest/gtest.h>

#include "app/GameStart.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/LogoCanvas.h"
#include "game/flow/SoundsManager.h"
#include "game/flow/loadingCanvas.h"
#include "tests/game/flow/FlowGame.h"

namespace flowtest {
namespace {

// Counts log entries whose clip name matches exactly. The log belongs to AudioSystem and not to
// one scene, so a test that expects an exact count clears it first, just before the car is
// dropped.
int Plays(const std::string& clip) {
  int n = 0;
  for (const auto& p : engine::AudioSystem::PlayedLog()) n += p.clip == clip ? 1 : 0;
  return n;
}

// Runs the real start through StartGame instead of loading a scene directly, so both scenes are
// loaded together for a while. The play scene has to be the active one from early on, while the
// splash is still there on top of it.
TEST(StartUp, TheSplashBringsUpThePlaySceneWithTheStoredLevelAndLeavesAfterFiveSeconds) {
  ResetProcessFlags();
  engine::testing::TestGame game;
  ASSERT_TRUE(StartGame(game.engine()));
  game.Frames(2);
  StartFromMap();
  ASSERT_NE(engine::SceneManager::GetSceneByName("Gameplay"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Gameplay");
  const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>();
  ASSERT_NE(lm2, nullptr);
  ASSERT_TRUE(lm2->currentLevel);
  EXPECT_EQ(lm2->currentLevel->name(), "Level_1");
  // The level's camera is the main one: the splash camera only clears the screen behind it.
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_NE(engine::Camera::main()->GetComponent<CameraFollower>(), nullptr);

  // The two waits bracket the five seconds: the splash must still be loaded at 4.8 s and be gone
  // by 5.2 s. The few frames run earlier add a little to both, which the margins absorb.
  game.Seconds(4.8);
  EXPECT_NE(engine::SceneManager::GetSceneByName("Splash"), nullptr);
  game.Seconds(0.4);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Splash"), nullptr);
  // A count of one shows that the splash scene was unloaded, not just hidden, and the live car hub
  // shows that the play scene did not go with it.
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
  EXPECT_NE(CarManager::Instance(), nullptr);
}

// Loads the splash scene by itself, so the bar is seen to run by the clock without any play scene
// being brought up through StartGame.
TEST(StartUp, TheLoadingBarIsATimedAnimationOfTwoSeconds) {
  engine::testing::TestGame game;
  ASSERT_TRUE(game.LoadScene("Splash"));
  const loadingCanvas* bar = game.Find("SplashCanvas/Loading")->GetComponent<loadingCanvas>();
  const engine::Text* label = game.Find("SplashCanvas/Loading/Percent")->GetComponent<engine::Text>();
  const engine::Image* fill = game.Find("SplashCanvas/Loading/Bar/Fill")->GetComponent<engine::Image>();
  // One second of two is half way, so the fill is 0.5 and the label reads 50%. The fill gets a
  // tolerance because time moves in frames; the label is compared as whole text.
  game.Seconds(1.0);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.01f);
  EXPECT_EQ(label->text, "50%");
  EXPECT_TRUE(bar->startLoading);
  game.Seconds(1.0);
  EXPECT_EQ(label->text, "100%");
  // The label is full at 2.0 s, but the flag and the hidden canvas are checked only at 2.5 s, so
  // the test does not fix the exact frame of the finish. The label can still be read then because
  // the canvas is deactivated, not destroyed.
  game.Seconds(0.5);
  EXPECT_EQ(label->text, "100%");
  EXPECT_FALSE(bar->startLoading);
  EXPECT_FALSE(game.Find("SplashCanvas")->activeSelf()) << "the splash picture goes once the bar has run";
}

TEST(StartUp, TheLogoOverlayGrowsInThenTheLogoFadesIn) {
  engine::testing::TestGame game;
  ASSERT_TRUE(game.LoadScene("Gameplay"));
  game.Frames(1);
  LogoCanvas* logo = LogoCanvas::Instance();
  ASSERT_NE(logo, nullptr);
  EXPECT_FALSE(logo->Logo_New->gameObject()->activeSelf());
  logo->MainMenuAnimateEnabler();
  EXPECT_TRUE(logo->MainMenuBG_New->gameObject()->activeSelf());
  // Just after one second the background has reached full size while the logo's alpha is still
  // below 0.3, which proves the order of the two effects. Half a second later, at 1.55 s, the fade
  // must be complete.
  game.Seconds(1.05);
  EXPECT_NEAR(logo->MainMenuBG_New->localScale().x, 1.0f, 1e-4f);
  EXPECT_LT(logo->Logo_New->color.a, 0.3f);
  game.Seconds(0.5);
  EXPECT_NEAR(logo->Logo_New->color.a, 1.0f, 1e-4f);
}

// The manager and music pointers are taken before the restart and used again after it, so the test
// depends on the first manager and its audio source surviving the reload.
TEST(StartUp, TheFirstSoundsManagerOutlivesReloadsAndItsMusicCarriesOn) {
  FlowGame f;
  f.LaunchPlayScene(1.0);
  SoundsManager* first = SoundsManager::Instance();
  ASSERT_NE(first, nullptr);
  engine::AudioSource* music = first->Sound(SoundType::BGMusic);
  ASSERT_TRUE(music && music->isPlaying());
  f.levels().LevelRestart();
  ASSERT_TRUE(f.UntilReloaded(1.0));
  EXPECT_EQ(SoundsManager::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<SoundsManager>().size(), 1u) << "the reload's copy removes itself";
  EXPECT_TRUE(music->isPlaying());
}

// Contact tests in an otherwise empty scene, where each test places its own surfaces and then
// drops a car on them. Googletest builds a new fixture, and so a new game, for each test.
class ContactSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessFlags();
    game.NewScene("Contacts");
    game.InstantiateJson(R"({"name": "TempParent"})");
  }
  /// A bare car hub with a body, dropped from `height`.
  CarManager* DropCar(float height) {
    // The height is spliced into the JSON as text, so 3 becomes "position": [0, 3.000000, 0]. The
    // result is null if the object or its hub could not be made, and callers must check it.
    engine::GameObject* car = game.InstantiateJson(R"({"name": "Car", "position": [0, )" + std::to_string(height) +
                                                   R"(, 0], "components": [{"type": "Rigidbody", "mass": 1},
                                                    {"type": "BoxCollider", "size": [1, 0.3, 0.5]}, {"type": "CarManager"}]})");
    CarManager* hub = car ? car->GetComponent<CarManager>() : nullptr;
    if (!hub) return nullptr;
    // The hub holds a car still until it sets off; this one is dropped as Go lets it go.
    game.Frames(1);
    hub->HoldStill(false);
    return hub;
  }
  engine::testing::TestGame game;
};

// The water is a trigger spanning y 0.5 to 1.5 and the ground's top is at 0. A car dropped from 3
// therefore enters the water first, plays FallDown and sets FallSoundPlayed, then passes through
// and lands on the ground without playing Hit.
TEST_F(ContactSounds, TheFallingCarSoundsOnlyTheFirstSurfaceItReaches) {
  game.InstantiateJson(R"({"name": "Water", "position": [0, 1, 0], "components": [
      {"type": "BoxCollider", "size": [6, 1, 6], "isTrigger": true},
      {"type": "AudioSource", "clip": "FallDown", "playOnAwake": false}, {"type": "EnvironmentCollisionSound"}]})");
  game.InstantiateJson(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [6, 1, 6]},
      {"type": "AudioSource", "clip": "Hit", "playOnAwake": false}, {"type": "EnvironmentCollisionSound"}]})");
  engine::AudioSystem::ClearPlayedLog();
  CarManager* car = DropCar(3);
  ASSERT_NE(car, nullptr);
  game.Seconds(2.0);
  EXPECT_TRUE(car->FallSoundPlayed);
  EXPECT_LT(car->transform()->position().y, 0.5f) << "the car came to rest on the ground";
  EXPECT_EQ(Plays("FallDown"), 1);
  EXPECT_EQ(Plays("Hit"), 0);
}

TEST_F(ContactSounds, APropTouchedTwicePlaysOnce) {
  game.InstantiateJson(R"({"name": "Prop", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [6, 1, 6]},
      {"type": "AudioSource", "clip": "GlassBreak", "playOnAwake": false}, {"type": "PlayAudioOnCall"}]})");
  engine::AudioSystem::ClearPlayedLog();
  CarManager* car = DropCar(1);
  ASSERT_NE(car, nullptr);
  game.Seconds(1.0);
  EXPECT_EQ(Plays("GlassBreak"), 1);
  // Lifting the car back to y = 1 breaks the contact, so the second landing is a new touch. The
  // height check below matters: without it, a count of 1 could also mean that the car never came
  // down again.
  car->transform()->SetPosition({0, 1, 0});
  game.Seconds(1.5);
  EXPECT_LT(car->transform()->position().y, 0.5f) << "it came down on the prop again";
  EXPECT_EQ(Plays("GlassBreak"), 1);
}

}  // namespace
}  // namespace flowtest
