/*
 * Builds small sound files in memory and checks what AudioClip::Decode makes of them. Wav lays out
 * the chunks with Put, while Bytes and Floats supply the sample data. One parameterized suite
 * compares decoded samples, and another expects a refusal that names the file and the problem. The
 * last test goes through JSON content instead, where a source names its clip.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

// Writes the lowest byte first, as RIFF files store numbers: the value 0x0102 in 2 bytes becomes
// 02 01.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

/// A WAV file with the given fmt fields around raw sample bytes.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
  tag("RIFF");
  Put(b, uint32_t(4 + 8 + 16 + 8 + data.size()), 4);
  tag("WAVE");
  tag("LIST");  // an unrelated chunk first, odd-sized to check the padding
  // The size says 3 but four bytes follow, as RIFF pads chunks to an even length without counting
  // the pad. A reader that skipped just 3 would look for "fmt " one byte too early.
  Put(b, 3, 4);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  Put(b, 16, 4);
  Put(b, uint32_t(format), 2);
  Put(b, uint32_t(channels), 2);
  Put(b, uint32_t(rate), 4);
  // Bytes per second, then bytes per frame: 8-bit stereo at 22050 Hz gives 44100 and 2.
  Put(b, uint32_t(rate * channels * bits / 8), 4);
  Put(b, uint32_t(channels * bits / 8), 2);
  Put(b, uint32_t(bits), 2);
  tag("data");
  Put(b, uint32_t(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> b;
  for (int x : v) b.push_back(uint8_t(x));
  return b;
}

// Copies the floats in the machine's own byte order, which matches a WAV file on little-endian
// machines.
std::vector<uint8_t> Floats(std::initializer_list<float> v) {
  std::vector<uint8_t> b(v.size() * 4);
  std::memcpy(b.data(), std::data(v), b.size());
  return b;
}

struct FormatCase {
  const char* name;
  std::vector<uint8_t> file;
  int channels;
  std::vector<int16_t> samples;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, DecodeToSixteenBit) {
  const FormatCase& c = GetParam();
  std::string error;
  auto clip = AudioClip::Decode("X", c.file, "x.wav", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), 22050);
  // Samples are compared exactly, so a change in how a format is rounded or scaled shows up here.
  EXPECT_EQ(clip->data(), c.samples);
  // The length counts frames, not samples: the stereo case has 4 samples in 2 channels and so
  // lasts 2 / 22050 s.
  EXPECT_FLOAT_EQ(clip->length(), float(c.samples.size() / size_t(c.channels)) / 22050);
}

// The 16-bit bytes 00 40 are 0x4000 = 16384. Eight-bit samples are unsigned around 128, so 192
// becomes (192 - 128) * 256 = 16384 and 64 becomes -16384. The 24-bit value 0x4000FF loses its
// lowest byte and leaves 16384. Floats scale by 32767, so 0.5 rounds to 16384, and 2.0 is clamped
// to 32767.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavFormats,
    ::testing::Values(FormatCase{"Pcm16Mono", Wav(1, 1, 22050, 16, Bytes({0x00, 0x40, 0x00, 0xC0})), 1, {16384, -16384}},
                      FormatCase{"Pcm8Stereo", Wav(1, 2, 22050, 8, Bytes({128, 192, 64, 128})), 2, {0, 16384, -16384, 0}},
                      FormatCase{"Pcm24Mono", Wav(1, 1, 22050, 24, Bytes({0xFF, 0x00, 0x40})), 1, {16384}},
                      FormatCase{"Float32Mono", Wav(3, 1, 22050, 32, Floats({0.5f, -1.0f, 2.0f})), 1, {16384, -32767, 32767}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
  const char* name;
  std::vector<uint8_t> file;
  const char* problem;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenClips : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenClips, AreRefusedWithTheFileAndTheProblem) {
  std::string error;
  EXPECT_FALSE(AudioClip::Decode("X", GetParam().file, "sounds/Bad.wav", &error));
  EXPECT_NE(error.find("sounds/Bad.wav"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

// Cuts three of the four sample bytes while the data chunk's size still says 4, which gives the "4
// bytes but only 1 follow" of the table below.
std::vector<uint8_t> Truncated() {
  auto b = Wav(1, 1, 22050, 16, Bytes({1, 2, 3, 4}));
  b.resize(b.size() - 3);
  return b;
}

// Each text is a fragment the error must contain. "hello world!" has the 12 bytes of a RIFF header
// but the wrong letters, and BadOgg begins with the Ogg signature, so its message must be about
// Ogg Vorbis and not about RIFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenClips,
    ::testing::Values(BrokenCase{"Empty", {}, "not a RIFF/WAVE file"},
                      BrokenCase{"Text", Bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}), "not a RIFF/WAVE"},
                      BrokenCase{"TruncatedData", Truncated(), "data chunk says 4 bytes but only 1 follow"},
                      BrokenCase{"ThreeChannels", Wav(1, 3, 22050, 16, Bytes({0, 0, 0, 0, 0, 0})), "3 channels"},
                      BrokenCase{"ADPCM", Wav(2, 1, 22050, 4, Bytes({0, 0})), "unsupported sample format 2"},
                      BrokenCase{"BadOgg", Bytes({'O', 'g', 'g', 'S', 0, 0, 0, 0}), "not a readable Ogg Vorbis"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipContent, SourcesNameTheirClipsAndBadNamesAreLocated) {
  testing::TestGame game;
  game.NewScene();
  std::vector<std::string> problems;
  auto* go = game.InstantiateJson(R"({"name": "Speaker", "components": [
      {"type": "AudioSource", "clip": "ButtonClick", "volume": 0.5, "loop": false, "playOnAwake": false}]})",
                                  &problems);
  // The message reads the first problem only if there is one, because the list may be empty even
  // when the object is null.
  ASSERT_TRUE(go) << (problems.empty() ? "" : problems[0]);
  auto* src = go->GetComponent<AudioSource>();
  ASSERT_TRUE(src && src->clip);
  EXPECT_EQ(src->clip->name(), "ButtonClick");
  EXPECT_EQ(src->clip, AudioClip::Load("ButtonClick"));  // decoded once, shared
  EXPECT_FLOAT_EQ(src->volume, 0.5f);

  // Emptied so that problems[0] below belongs to the second load.
  problems.clear();
  EXPECT_FALSE(game.InstantiateJson(R"({"name": "S", "components": [{"type": "AudioSource", "clip": "NoSuchClip"}]})",
                                    &problems, "bad.json"));
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("bad.json"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("NoSuchClip"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace engine
