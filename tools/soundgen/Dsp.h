#pragma once
/// Small synthesis kit for our sound effects and music: a mono float buffer at 44.1 kHz, oscillators,
/// envelopes, filters, a plucked string, a room reverb, and the finishing steps (fades, seamless loops,
/// normalisation). Deterministic: every random source is seeded, so regenerating gives identical files.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<float>;

inline int Samples(double seconds) { return int(std::lround(seconds * kRate)); }
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double Db(double db) { return std::pow(10.0, db / 20.0); }

/// xorshift: reproducible noise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : m_s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next() {
    m_s ^= m_s << 13;
    m_s ^= m_s >> 7;
    m_s ^= m_s << 17;
    return m_s;
  }
  /// Uniform in [0, 1).
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform in [-1, 1).
  double Bipolar() { return Uniform() * 2.0 - 1.0; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  uint64_t m_s;
};

/// Phase-accumulating oscillator; frequency may change every sample.
class Osc {
 public:
  explicit Osc(double phase = 0) : m_phase(phase) {}
  double Sine(double hz) { return std::sin(kTwoPi * Step(hz)); }
  double Triangle(double hz) {
    double p = Step(hz);
    return 1.0 - 4.0 * std::abs(p - 0.5);
  }
  /// Band-limited: harmonics up to ~16 kHz with amplitude 1/k^tilt (sawtooth-like at tilt 1).
  double Harmonics(double hz, double tilt = 1.0, bool oddOnly = false) {
    double p = Step(hz);
    double s = 0;
    int kmax = std::max(1, int(16000.0 / std::max(hz, 1.0)));
    for (int k = 1; k <= kmax; k += oddOnly ? 2 : 1) s += std::sin(kTwoPi * p * k) / std::pow(double(k), tilt);
    return s;
  }
  double phase() const { return m_phase; }

 private:
  double Step(double hz) {
    double p = m_phase;
    m_phase += hz / kRate;
    m_phase -= std::floor(m_phase);
    return p;
  }
  double m_phase;
};

/// Robert Bristow-Johnson's biquads.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q = 0.707) { return Make(0, hz, q); }
  static Biquad HighPass(double hz, double q = 0.707) { return Make(1, hz, q); }
  static Biquad BandPass(double hz, double q = 1.0) { return Make(2, hz, q); }
  /// Recomputes the coefficients for a moving cutoff, keeping the state.
  void Retune(double hz, double q) { *this = Make(m_kind, hz, q, this); }
  double operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  static Biquad Make(int kind, double hz, double q, const Biquad* keep = nullptr);
  int m_kind = 0;
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

/// Attack, then exponential decay to silence (−60 dB after `decay` seconds).
double Pluck(double t, double attack, double decay);
/// Attack, hold at 1, then a raised-cosine release of `release` seconds ending at `length`.
double Ahr(double t, double attack, double length, double release);

/// A plucked string (Karplus-Strong with a fractional-delay tuning and a brightness control).
Buffer PluckedString(double hz, double seconds, double brightness, uint64_t seed);

/// Adds `src` × gain into `dst` starting at sample `at` (growing dst as needed).
void MixInto(Buffer& dst, const Buffer& src, int at, double gain = 1.0);
/// A mono Schroeder/Freeverb-style room; returns the wet signal only, `tail` seconds longer than the input.
Buffer Reverb(const Buffer& in, double roomSize, double damping, double tail);
/// Removes DC and sub-audio rumble.
void HighPass(Buffer& b, double hz);
void LowPass(Buffer& b, double hz);
/// Raised-cosine fades at both ends; the first and last samples end exactly at 0.
void FadeEnds(Buffer& b, double fadeIn, double fadeOut);
/// Makes a buffer of exactly `loopSamples` that repeats without a seam: the material past the loop's end
/// is crossfaded over the loop's head (linear for material that repeats exactly, equal power for noise).
/// `b` must hold loopSamples + crossfade samples.
Buffer SeamlessLoop(const Buffer& b, int loopSamples, int crossfade, bool equalPower);
/// Scales so the largest peak is `peakDb` dBFS.
void Normalize(Buffer& b, double peakDb);
/// Gentle saturation for loud sums.
void SoftClip(Buffer& b, double drive);

/// Renders f(t, i) for `seconds`.
Buffer Render(double seconds, const std::function<double(double t, int i)>& f);

}  // namespace soundgen
