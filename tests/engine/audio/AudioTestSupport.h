#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audiotest {

/// A sine tone of `seconds` with 2 ms fades, at `rate`.
inline AudioClipPtr Tone(const std::string& name, double seconds, int rate = 44100, double hz = 440) {
  std::vector<int16_t> s(size_t(std::lround(seconds * rate)));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / rate;
    double fade = std::min({1.0, t / 0.002, (seconds - t) / 0.002});
    s[i] = int16_t(std::lround(12000 * fade * std::sin(6.283185307179586 * hz * t)));
  }
  return std::make_shared<AudioClip>(name, rate, 1, std::move(s));
}

/// A clip holding one constant value: mixer output is then easy to predict.
inline AudioClipPtr Constant(int frames, int16_t value, int rate = 44100, int channels = 1) {
  return std::make_shared<AudioClip>("Constant", rate, channels, std::vector<int16_t>(size_t(frames * channels), value));
}

}  // namespace engine::audiotest
