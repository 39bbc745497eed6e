/*
 * Builds a complete mono WAV image in memory, header first and then the samples, and writes it to
 * disk in one go. The byte helpers shift values out low byte first, so the result is little-endian
 * on any host.
 */
#include "Wav.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace soundgen {
namespace {
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
}  // namespace

bool WriteWav16(const std::filesystem::path& file, const Buffer& samples, std::string& error) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 100 samples make 200 data bytes and 236
  // here.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  // A fixed seed makes equal samples give equal files.
  Rng rng(0xD17E);
  for (size_t i = 0; i < samples.size(); ++i) {
    double v = double(samples[i]) * 32767.0;
    // Ends stay exactly silent; elsewhere dither hides the 16-bit steps of quiet tails.
    bool edge = i == 0 || i + 1 == samples.size() || samples[i] == 0.0f;
    if (!edge) v += (rng.Uniform() - rng.Uniform());
    // Clamping comes after the dither, which could otherwise push a full-scale sample past the
    // int16_t range.
    int s = int(std::lround(std::clamp(v, -32768.0, 32767.0)));
    Put16(out, uint16_t(int16_t(s)));
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = file.string() + ": cannot be written";
    return false;
  }
  f.write(out.data(), std::streamsize(out.size()));
  if (!f) {
    error = file.string() + ": write failed";
    return false;
  }
  return true;
}

}  // namespace soundgen
