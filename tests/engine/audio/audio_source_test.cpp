/*
 * Checks that an AudioSource reports the same playing state, time and log entries with an audio
 * device as without one. The fixture chooses the SDL driver, starts a game and spawns a source
 * with a half-second tone; the tests then step the game's clock and read the source back. The
 * mixer is asked only where a device opens. The played log outlives a single source, so tests that
 * read it clear it first. Two tests at the end use games of their own, for the device's real-time
 * playback and for the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

using audiotest::Tone;

/// Runs the test with SDL's dummy audio driver (a device that plays into nothing) or with a driver that
/// does not exist (no device: the game runs silent). Sources must behave the same in both.
struct Driver {
  const char* name;
  const char* sdlDriver;
  bool opens;
};

void PrintTo(const Driver& d, std::ostream* os) { *os << d.name; }

// Sets an environment variable for the lifetime of the object and then puts the old state back. A
// variable that did not exist before is removed again, not left as an empty string.
class ScopedEnv {
 public:
  ScopedEnv(const char* key, const char* value) : m_key(key) {
    // The value is copied into a string, because the pointer from getenv may no longer be valid
    // after setenv.
    if (const char* old = std::getenv(key)) m_old = old;
    setenv(key, value, 1);
  }
  ~ScopedEnv() {
    if (m_old) setenv(m_key, m_old->c_str(), 1);
    else unsetenv(m_key);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* m_key;
  std::optional<std::string> m_old;
};

class AudioSourceTest : public ::testing::TestWithParam<Driver> {
 protected:
  AudioSourceTest() : env("SDL_AUDIODRIVER", GetParam().sdlDriver) {
    game.emplace();
    game->NewScene();
    speaker = game->Spawn("Speaker")->AddComponent<AudioSource>();
    // Off, so that nothing sounds or is logged before a test starts the source itself.
    speaker->playOnAwake = false;
    speaker->clip = Tone("Beep", 0.5);
  }
  AudioSystem& sys() { return *game->engine().GetSystem<AudioSystem>(); }

  // Declared before `game` on purpose: the driver is set before the engine starts, and members are
  // destroyed in reverse order, so it is restored only after the game is gone.
  ScopedEnv env;
  std::optional<testing::TestGame> game;
  AudioSource* speaker = nullptr;
};

TEST_P(AudioSourceTest, DeviceOpensOnlyWhereThereIsOne) {
  EXPECT_EQ(sys().deviceOpen(), GetParam().opens) << sys().deviceError();
  EXPECT_EQ(sys().mixer() != nullptr, GetParam().opens);
  EXPECT_EQ(sys().deviceError().empty(), GetParam().opens);
}

TEST_P(AudioSourceTest, OneShotPlaysForTheClipLengthAndIsLogged) {
  AudioSystem::ClearPlayedLog();
  speaker->Play();
  EXPECT_TRUE(speaker->isPlaying());
  EXPECT_EQ(speaker->time(), 0.0f);
  if (GetParam().opens) {
    EXPECT_EQ(sys().mixer()->ActiveVoices(), 1);
  }
  // A frame is 1/60 s, so 15 frames are 0.25 s. The 14 after that reach 0.483 s, just inside the
  // 0.5 s clip, and two more reach 0.517 s, just past it.
  game->Frames(15);
  EXPECT_NEAR(speaker->time(), 0.25f, 1e-4);
  game->Frames(14);  // 0.483 s
  EXPECT_TRUE(speaker->isPlaying());
  game->Frames(2);  // past the clip's end
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(speaker->time(), 0.0f);

  ASSERT_EQ(AudioSystem::PlayedLog().size(), 1u);
  EXPECT_EQ(AudioSystem::PlayedLog()[0].clip, "Beep");
  EXPECT_EQ(AudioSystem::PlayedLog()[0].object, "Speaker");
}

TEST_P(AudioSourceTest, PlayDelayedWaitsGameTime) {
  AudioSystem::ClearPlayedLog();
  game->Frames(6);
  Time::SetTimeScale(0.5f);  // game time runs at half speed: 0.5 s of it takes 1 s
  double start = Time::timeAsDouble();
  speaker->PlayDelayed(0.5f);
  // At half speed 0.95 s is 0.475 s of game time, still short of the 0.5 s delay. The next 0.1 s
  // brings it to 0.525 s, and the source has started.
  game->Seconds(0.95);
  EXPECT_TRUE(speaker->isDelayed());
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_TRUE(AudioSystem::PlayedLog().empty());
  game->Seconds(0.1);
  EXPECT_TRUE(speaker->isPlaying());
  ASSERT_EQ(AudioSystem::PlayedLog().size(), 1u);
  EXPECT_NEAR(AudioSystem::PlayedLog()[0].time - start, 0.5, 0.02);
  // Playback itself runs in real time, as audio does.
  game->Seconds(0.4);
  // The sound began about 1 s after the call, so it is now some 0.45 s in. The next 0.1 s passes
  // its 0.5 s end; had playback followed the time scale, it would be only about halfway.
  EXPECT_TRUE(speaker->isPlaying());
  game->Seconds(0.1);
  EXPECT_FALSE(speaker->isPlaying());
}

TEST_P(AudioSourceTest, LoopPlaysUntilStopped) {
  speaker->loop = true;
  speaker->Play();
  game->Seconds(1.3);
  EXPECT_TRUE(speaker->isPlaying());
  // 1.3 s is two full rounds of the 0.5 s clip and 0.3 s of the third.
  EXPECT_NEAR(speaker->time(), 0.3f, 0.02f);
  speaker->Stop();
  EXPECT_FALSE(speaker->isPlaying());
  EXPECT_EQ(speaker->time(), 0.0f);
  game->Frames(2);
  EXPECT_FALSE(speaker->isPlaying());
}

TEST_P(AudioSourceTest, PauseHoldsTimeAndPitchScalesIt) {
  speaker->pitch = 2;
  speaker->Play();
  game->Frames(6);  // 0.1 s at double speed
  EXPECT_NEAR(speaker->time(), 0.2f, 1e-4);
  speaker->Pause();
  game->Frames(30);
  EXPECT_NEAR(speaker->time(), 0.2f, 1e-4);
  EXPECT_FALSE(speaker->isPlaying());
  speaker->UnPause();
  // The clip stood at 0.2 s, and 10 frames at double speed add 0.333 s, which makes 0.533 s of 0.5
  // s.
  game->Frames(10);  // 1/6 s more at double speed passes the clip's end
  EXPECT_FALSE(speaker->isPlaying());

  // This pause is static and not tied to the speaker, so it has to be lifted again below. A source
  // started under it stays at time 0 until then.
  AudioListener::SetPause(true);  // the listener pause holds every source
  speaker->Play();
  game->Frames(20);
  EXPECT_EQ(speaker->time(), 0.0f);
  AudioListener::SetPause(false);
  game->Frames(6);
  EXPECT_NEAR(speaker->time(), 0.2f, 1e-4);
}

TEST_P(AudioSourceTest, DisabledOrInactiveSourcesDoNotPlayAndDeactivationStops) {
  // Looping rules out that the source falls silent merely because its clip ended.
  speaker->loop = true;
  speaker->Play();
  game->Frames(2);
  speaker->gameObject()->SetActive(false);
  EXPECT_FALSE(speaker->isPlaying());
  speaker->Play();
  EXPECT_FALSE(speaker->isPlaying());
  // The object is active again and only the component is switched off, so the second half tests
  // the other condition on its own.
  speaker->gameObject()->SetActive(true);
  speaker->SetEnabled(false);
  speaker->PlayDelayed(0.1f);
  EXPECT_FALSE(speaker->isDelayed());
}

TEST_P(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
  AudioSystem::ClearPlayedLog();
  auto* go = game->Spawn("Music");
  // Deactivated before the source is added, so that clip and loop can be set before the source
  // first becomes enabled. `playOnAwake` is not touched, so the test also relies on its being on
  // by default.
  go->SetActive(false);
  auto* music = go->AddComponent<AudioSource>();
  music->clip = Tone("Tune", 1.0);
  music->loop = true;
  EXPECT_FALSE(music->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  ASSERT_EQ(AudioSystem::PlayedLog().size(), 1u);
  EXPECT_EQ(AudioSystem::PlayedLog()[0].clip, "Tune");
}

TEST_P(AudioSourceTest, PlayOneShotOverlapsAndStopEndsIt) {
  AudioSystem::ClearPlayedLog();
  speaker->Play();
  speaker->PlayOneShot(Tone("Ping", 0.2), 0.5f);
  EXPECT_EQ(AudioSystem::PlayedLog().size(), 2u);
  EXPECT_TRUE(AudioSystem::PlayedLog()[1].oneShot);
  if (GetParam().opens) {
    EXPECT_EQ(sys().mixer()->ActiveVoices(), 2);
  }
  speaker->Stop();
  EXPECT_FALSE(speaker->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioSourceTest,
                         ::testing::Values(Driver{"Dummy", "dummy", true}, Driver{"NoDevice", "gapcar-no-such-driver", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No frame is run while waiting, so only the device pulling samples can finish the voice. The clip
// lasts 0.05 s; the limit of 2 s ends the loop if that never happens.
TEST(AudioDevice, TheDummyDeviceConsumesSoundInRealTime) {
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  testing::TestGame game;
  game.NewScene();
  auto* sys = game.engine().GetSystem<AudioSystem>();
  ASSERT_TRUE(sys->deviceOpen()) << sys->deviceError();
  auto* src = game.Spawn("Blip")->AddComponent<AudioSource>();
  src->clip = Tone("Blip", 0.05);
  src->Play();
  ASSERT_EQ(sys->mixer()->ActiveVoices(), 1);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (sys->mixer()->ActiveVoices() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(sys->mixer()->ActiveVoices(), 0) << "the device never pulled the voice's samples";
}

// Starts two games without a device and counts the notices. None at all also passes, which allows
// for an earlier test in the same process having used up the one report before the log was
// cleared.
TEST(AudioDevice, SilenceIsReportedAtMostOnce) {
  ScopedEnv env("SDL_AUDIODRIVER", "gapcar-no-such-driver");
  Log::ClearRecent();
  for (int i = 0; i < 2; ++i) {
    testing::TestGame game;
    EXPECT_FALSE(game.engine().GetSystem<AudioSystem>()->deviceOpen());
  }
  int lines = 0;
  for (const auto& l : Log::Recent(1000)) lines += l.find("runs silent") != std::string::npos;
  EXPECT_LE(lines, 1);
}

}  // namespace
}  // namespace engine
