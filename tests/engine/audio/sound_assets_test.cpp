// The game's generated sounds: valid 16-bit 44.1 kHz mono WAV, clean ends, seamless loops, modest size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(GAPCAR_ASSETS_DIR) / "sounds";

// name is both the file stem under kSounds and the suffix of the test's name. The bounds are
// inclusive seconds, and loop chooses between the seam check and the silent-ends check.
struct SoundCase {
  const char* name;
  bool loop;
  double minSeconds, maxSeconds;
};

// GoogleTest finds this by argument-dependent lookup and prints the clip's name in failures;
// without it, the struct's raw bytes would be dumped.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

const SoundCase kSoundsList[] = {
    {"CarCrossingTable", false, 0.2, 1.5}, {"FallDown", false, 0.3, 1.5},   {"LevelComplete", false, 1.0, 3.0},
    {"LevelFail", false, 0.8, 2.5},        {"MotorRunning", true, 0.5, 2},  {"TableSliding", false, 0.8, 2.0},
    {"ButtonClick", false, 0.03, 0.2},     {"TyreDrop", false, 0.2, 0.8},   {"CheckPoint", false, 0.4, 1.5},
    {"ChestOpen", false, 0.6, 2.0},        {"Hit", false, 0.2, 0.8},        {"MotorStarted", false, 0.5, 1.5},
    {"MotorHold", true, 0.5, 2},           {"Explosion", false, 0.8, 2.5},  {"BGMusic", true, 8, 16},
    {"KeyCollect", false, 0.3, 1.2},       {"GlassBreak", false, 0.5, 1.5}, {"PaperBreak", false, 0.2, 1.0},
};

// A file that cannot be opened yields an empty vector, which the caller's size check turns into a
// failure.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeneratedSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(GeneratedSound, IsCleanSixteenBitMonoAtCdRate) {
  const SoundCase& c = GetParam();
  const auto file = kSounds / (std::string(c.name) + ".wav");
  auto bytes = ReadAll(file);
  // Must stop the test when the file is short: the next lines index up to byte 35. 44 bytes is the
  // size of a plain WAV header.
  ASSERT_GE(bytes.size(), 44u) << file;
  // The header fields are little-endian, so bytes 1, 0 give 1 | 0 << 8 = 1. The fixed offsets
  // expect the fmt chunk right after the RIFF header.
  EXPECT_EQ(bytes[20] | bytes[21] << 8, 1) << "PCM";
  EXPECT_EQ(bytes[34] | bytes[35] << 8, 16) << "bits per sample";

  std::string error;
  auto clip = AudioClip::LoadFile(file, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_GE(clip->length(), c.minSeconds);
  EXPECT_LE(clip->length(), c.maxSeconds);

  const auto& s = clip->data();
  double peak = 0, meanStep = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(double(s[i])));
    if (i) meanStep += std::abs(double(s[i]) - s[i - 1]);
  }
  meanStep /= double(s.size() - 1);
  EXPECT_GT(peak, 32768 * 0.25) << "audible";
  // Strict, so a single sample at 32767, -32767 or -32768 already fails.
  EXPECT_LT(peak, 32767) << "not clipped";

  if (c.loop) {
    // The loop point must look like any other step of the waveform.
    double seam = std::abs(double(s.back()) - s.front());
    // With a mean step of 50, the jump from the last sample back to the first may be at most 200.
    EXPECT_LE(seam, 4 * meanStep) << "click at the loop point";
  } else {
    EXPECT_LE(std::abs(s.front()), 2) << "starts at silence";
    EXPECT_LE(std::abs(s.back()), 2) << "ends at silence";
    double tail = 0;
    // 441 samples are 10 ms at 44100 Hz. With a peak of 20000, this stretch must stay below 4000.
    for (size_t i = s.size() - 441; i < s.size(); ++i) tail = std::max(tail, std::abs(double(s[i])));
    EXPECT_LT(tail, peak * 0.2) << "fades out in its last 10 ms";
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, GeneratedSound, ::testing::ValuesIn(kSoundsList),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedSounds, FitTheSizeBudget) {
  uintmax_t total = 0;
  for (auto& e : std::filesystem::directory_iterator(kSounds))
    if (e.path().extension() == ".wav") total += e.file_size();
  EXPECT_LT(total, 3'000'000u);
}

TEST(GeneratedSounds, TheReadmeMapsEverySoundTypeInOrderToAClip) {
  std::ifstream in(kSounds / "README.md");
  ASSERT_TRUE(in);
  const char* order[] = {"CarCrossingTable", "FallDown", "LevelComplete", "LevelFail", "MotorRunning",
                         "TableSliding", "ButtonClick", "TyreDrop", "CheckPoint", "ChestOpen",
                         "Hit", "MotorStarted", "MotorHold", "Explosion", "BGMusic"};
  // Captures index, sound type and clip name; a line whose first cell is not a number is skipped.
  std::regex row(R"(^\| (\d+) \| (\w+) \| (\w+) \|)");
  int next = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    // Stops before order[15], which would read past the array.
    ASSERT_LT(next, 15);
    EXPECT_EQ(std::stoi(m[1]), next);
    EXPECT_EQ(m[2], order[next]);
    EXPECT_TRUE(std::filesystem::exists(kSounds / (m[3].str() + ".wav"))) << m[3];
    ++next;
  }
  // Catches a table that ends early, which the checks inside the loop cannot see.
  EXPECT_EQ(next, 15);
}

}  // namespace
}  // namespace engine
