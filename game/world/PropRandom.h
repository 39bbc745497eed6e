#pragma once
// Randomness for props that move bodies: a fixed algorithm (xorshift32), so a break scatters its pieces the same
// way on every run, machine and standard library.
#include <cstdint>
#include <string_view>

class PropRandom {
 public:
  explicit PropRandom(uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
  /// Seeded by the text (an object's path): each prop has its own sequence, the same every run.
  static PropRandom For(std::string_view text) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : text) h = (h ^ uint8_t(ch)) * 16777619u;
    return PropRandom(h);
  }

  /// Uniform in [lo, hi].
  float Range(float lo, float hi) { return lo + (hi - lo) * float(double(Next()) / 4294967295.0); }

 private:
  uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
  }
  uint32_t m_state;
};
