#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

using audiotest::Constant;

constexpr int kRate = 44100;
constexpr int16_t kHalf = 16384;  // 0.5 full scale
// The mixer's ramps move the gain by at most this much per frame (5 ms for a full swing).
constexpr float kRampStep = 1.0f / (0.005f * kRate);

/// Renders until the voice is gone (or `limit` frames), counting frames that carry the clip's level.
int SoundingFrames(AudioMixer& m, AudioMixer::VoiceId v, int limit) {
  std::vector<float> out(256);
  int sounding = 0;
  for (int done = 0; done < limit && m.IsActive(v); done += 256) {
    m.Render(out.data(), 256);
    for (float s : out) sounding += s > 0.25f;
  }
  return sounding;
}

struct RateCase {
  int clipRate;
  float pitch;
  int expectedFrames;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << "clip " << c.clipRate << " Hz, pitch " << c.pitch; }

class MixerRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(MixerRate, ClipLastsItsLengthOverPitchAtTheDeviceRate) {
  const RateCase& c = GetParam();
  AudioMixer m(kRate, 1);
  auto v = m.Start(Constant(4410, kHalf, c.clipRate), 0, {1, c.pitch, false, false});
  int frames = SoundingFrames(m, v, kRate * 2);
  EXPECT_NEAR(frames, c.expectedFrames, 3);
  EXPECT_FALSE(m.IsActive(v));
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerRate,
                         ::testing::Values(RateCase{kRate, 1, 4410}, RateCase{kRate, 2, 2205}, RateCase{kRate, 0.5f, 8820},
                                           RateCase{kRate / 2, 1, 8820}, RateCase{kRate, -1, 4410}));

TEST(AudioMixer, GainAndMasterScaleTheOutputAndMonoFeedsBothChannels) {
  AudioMixer m(kRate, 2);
  m.SetMaster(0.5f, false);
  m.Render(std::vector<float>(2048).data(), 1024);  // let the master ramp settle
  m.Start(Constant(44100, kHalf), 0, {0.5f, 1, false, false});
  std::vector<float> out(2 * 512);
  m.Render(out.data(), 512);
  EXPECT_NEAR(out[2 * 100], 0.125f, 1e-3);
  EXPECT_NEAR(out[2 * 100 + 1], 0.125f, 1e-3);
}

TEST(AudioMixer, StopFadesOutWithoutAJumpAndDropsTheVoice) {
  AudioMixer m(kRate, 1);
  auto v = m.Start(Constant(1000, kHalf), 0, {1, 1, true, false});
  std::vector<float> out(2048);
  m.Render(out.data(), 512);
  EXPECT_NEAR(out[511], 0.5f, 1e-4);
  m.Stop(v);
  m.Render(out.data() + 512, 1024);
  float biggest = 0;
  for (size_t i = 512; i < 1536; ++i) biggest = std::max(biggest, std::abs(out[i] - out[i - 1]));
  EXPECT_LE(biggest, 0.5f * kRampStep + 1e-5f);
  EXPECT_EQ(out[1535], 0.0f);
  EXPECT_FALSE(m.IsActive(v));
}

TEST(AudioMixer, LoopGoesOnAndPauseHoldsItsPlace) {
  // A rising ramp shows where the voice is.
  std::vector<int16_t> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(i * 30);
  AudioMixer m(kRate, 1);
  auto v = m.Start(std::make_shared<AudioClip>("Ramp", kRate, 1, ramp), 0, {1, 1, true, false});
  std::vector<float> out(2500);
  m.Render(out.data(), 2500);
  EXPECT_TRUE(m.IsActive(v));
  EXPECT_NEAR(out[2400], 400 * 30 / 32768.0f, 1e-4);  // wrapped twice

  m.Set(v, {1, 1, true, true});
  std::vector<float> paused(1000);
  m.Render(paused.data(), 1000);
  EXPECT_EQ(paused[999], 0.0f);
  m.Render(paused.data(), 1000);  // silent and still
  EXPECT_TRUE(m.IsActive(v));
  m.Set(v, {1, 1, true, false});
  std::vector<float> resumed(600);
  m.Render(resumed.data(), 600);
  // Paused after the fade-out ramp (~220 frames) at ~2720; the voice picks up from there.
  int expectedPos = (2500 + 221 + 500) % 1000;
  EXPECT_NEAR(resumed[500], expectedPos * 30 / 32768.0f, 8 * 30 / 32768.0f);
}

}  // namespace
}  // namespace engine
