/*
 * Renders three struck-object voices by handing Render a function of time. The pitched ones sum
 * sine partials at fixed multiples of the note's frequency, with shorter decays for higher
 * partials; the third shapes filtered noise over a low sine. Oscillators, filters and noise
 * generators are locals captured by reference, so their state runs on between samples and starts
 * fresh with each call.
 */
#include "Sounds.h"

namespace soundgen {

Buffer Glock(double note, double seconds, double decay) {
  const double hz = MidiHz(note);
  // Free-bar partial ratios; the upper ones die quickly, which is what makes it a bell and not an organ.
  const double ratio[] = {1.0, 2.76, 5.40, 8.93};
  const double amp[] = {1.0, 0.38, 0.18, 0.07};
  const double dec[] = {1.3, 0.45, 0.18, 0.08};
  Osc o[4];
  Rng rng(uint64_t(note * 977));
  Biquad mallet = Biquad::BandPass(hz * 3, 1.2);
  return Render(seconds, [&](double t, int) {
    double s = 0;
    // Partials at 18 kHz or above are left out: with hz = 4000 the ratios give 4000, 11040, 21600
    // and 35720, so two remain.
    for (int k = 0; k < 4; ++k)
      if (hz * ratio[k] < 18000) s += amp[k] * o[k].Sine(hz * ratio[k]) * Pluck(t, 0.0015, dec[k] * decay);
    s += 0.15 * mallet(rng.Bipolar()) * Pluck(t, 0.0005, 0.012);
    return s * Ahr(t, 0.0005, seconds, 0.03);
  });
}

Buffer Marimba(double note, double seconds) {
  const double hz = MidiHz(note);
  const double ratio[] = {1.0, 3.93, 9.2};
  const double amp[] = {1.0, 0.22, 0.05};
  const double dec[] = {0.75, 0.18, 0.05};
  Osc o[3];
  return Render(seconds, [&](double t, int) {
    double s = 0;
    for (int k = 0; k < 3; ++k) s += amp[k] * o[k].Sine(hz * ratio[k]) * Pluck(t, 0.002, dec[k]);
    return s * Ahr(t, 0.0005, seconds, 0.04);
  });
}

Buffer Knock(double hz, double decay, uint64_t seed) {
  Rng rng(seed);
  Biquad body = Biquad::BandPass(hz, 4.0), ring = Biquad::BandPass(hz * 2.3, 6.0);
  Osc o;
  return Render(decay * 1.2, [&](double t, int) {
    double n = rng.Bipolar();
    double s = 2.5 * body(n) + 1.2 * ring(n);
    s += 0.6 * o.Sine(hz * 0.5);
    return s * Pluck(t, 0.0008, decay) * Ahr(t, 0.0005, decay * 1.2, decay * 0.2);
  });
}

}  // namespace soundgen
