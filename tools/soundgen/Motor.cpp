#include <algorithm>

#include "Sounds.h"

namespace soundgen {
namespace {

/// A small friendly engine: a firing-rate buzz through two exhaust resonances, with puffs of noise on each
/// firing. `hz(t)` is the firing rate, `level(t)` the loudness, `throb(t)` a slow amplitude wobble.
struct EngineVoice {
  double formant1, formant2, brightness, puffs, tilt;
  uint64_t seed;
};

Buffer RenderEngine(const EngineVoice& v, double seconds, const std::function<double(double)>& hz,
                    const std::function<double(double)>& level) {
  Osc osc;
  Rng rng(v.seed);
  Biquad f1 = Biquad::BandPass(v.formant1, 1.4), f2 = Biquad::BandPass(v.formant2, 2.0);
  Biquad tone = Biquad::LowPass(v.brightness, 0.7), puff = Biquad::BandPass(900, 0.8);
  Biquad body = Biquad::LowPass(v.formant1 * 0.6, 0.7);
  return Render(seconds, [&](double t, int) {
    double f = hz(t);
    double p = osc.phase();
    double buzz = osc.Harmonics(f, v.tilt);
    // Each firing is a pressure pulse: a narrow raised cosine at the start of the cycle.
    double pulse = std::pow(0.5 + 0.5 * std::cos(kTwoPi * p), 3);
    double s = 0.9 * f1(buzz) + 0.45 * f2(buzz) + 0.25 * body(buzz) + v.puffs * puff(rng.Bipolar()) * pulse;
    return tone(s) * level(t);
  });
}

const EngineVoice kRunning{540, 1450, 2800, 0.4, 1.25, 7};
const EngineVoice kIdle{400, 1050, 2000, 0.4, 1.35, 8};

// Firing rates: whole numbers of cycles per loop second, so the tone repeats exactly.
constexpr double kRunHz = 76, kIdleHz = 44;
constexpr double kLoopSeconds = 1.0, kWarmup = 0.3, kCrossfade = 0.06;

Buffer Loop(const EngineVoice& v, double baseHz, double wobbleHz, double wobbleDepth, double lopeHz, double lope,
            double peakDb) {
  // Warm the filters up, then cut one loop plus the crossfade past it.
  double total = kWarmup + kLoopSeconds + kCrossfade;
  Buffer raw = RenderEngine(
      v, total,
      [&](double t) { return baseHz + wobbleDepth * std::sin(kTwoPi * wobbleHz * t); },
      [&](double t) { return 1 - lope * (0.5 + 0.5 * std::sin(kTwoPi * lopeHz * t)); });
  HighPass(raw, 90);
  Buffer cut(raw.begin() + Samples(kWarmup), raw.end());
  Buffer out = SeamlessLoop(cut, Samples(kLoopSeconds), Samples(kCrossfade), false);
  Normalize(out, peakDb);
  return out;
}

}  // namespace

Buffer MotorRunning() { return Loop(kRunning, kRunHz, 3, 1.5, 6, 0.12, -5); }

Buffer MotorHold() { return Loop(kIdle, kIdleHz, 2, 1.0, 11, 0.35, -8); }

Buffer MotorStarted() {
  // Starter cranks twice, the engine catches, revs past running speed and settles into it.
  const double len = 0.95, catchAt = 0.32;
  Buffer crank;
  {
    Osc whine, lump;
    Biquad bp = Biquad::BandPass(600, 2.0);
    crank = Render(catchAt + 0.05, [&](double t, int) {
      double strokes = std::pow(0.5 + 0.5 * std::cos(kTwoPi * 7.5 * t), 3);
      double s = bp(whine.Harmonics(210 + 60 * t, 1.2)) * 0.5 + lump.Harmonics(36, 2.0) * 0.5 * strokes;
      return s * Ahr(t, 0.02, catchAt + 0.05, 0.06) * (0.5 + 0.5 * strokes);
    });
  }
  Buffer run = RenderEngine(
      kRunning, len - catchAt + 0.02,
      [](double t) {
        double rev = 30 + 76 * (1 - std::exp(-t * 9));                       // catching and revving up
        double settle = (kRunHz + 30) - 30 * std::min(1.0, std::max(0.0, (t - 0.22) / 0.3));  // easing back
        return std::min(rev, settle);
      },
      [](double t) { return std::min(1.0, t / 0.06) * (1.0 + 0.3 * std::exp(-std::pow((t - 0.2) / 0.12, 2))); });
  HighPass(run, 90);
  Buffer out;
  HighPass(crank, 90);
  MixInto(out, crank, 0, 1.8);
  MixInto(out, run, Samples(catchAt), 1.0);
  out.resize(size_t(Samples(len)));
  // Level against the running loop: both end up at similar loudness, so the hand-over is smooth.
  FadeEnds(out, 0.005, 0.05);
  Normalize(out, -3);
  return out;
}

}  // namespace soundgen
