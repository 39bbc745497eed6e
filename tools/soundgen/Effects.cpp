/*
 * Renders the one-shot sound effects from code alone, each as its own mono Buffer. An effect makes
 * its layers with Render, places them in time with MixInto, may add saturation or reverb, and ends
 * in Finish. The lambdas capture oscillators, filters and random sources by reference, so their
 * state runs on from sample to sample within one effect. Seeds are fixed, and reordering or adding
 * draws from a shared Rng changes every later random value of that effect.
 */
#include <algorithm>

#include "Sounds.h"

namespace soundgen {
namespace {

/// A falling sine "thud": starts at hz0 and glides down towards hz1.
Buffer Thud(double hz0, double hz1, double glide, double decay, double length, double harmonics) {
  // Each partial needs its own oscillator, because every Sine call advances the phase.
  Osc o, o2, o3;
  return Render(length, [&](double t, int) {
    // The glide is a rate per second: for 260 to 105 Hz at 28, the pitch has fallen to about 162
    // Hz after 1/28 s, or 36 ms.
    double f = hz1 + (hz0 - hz1) * std::exp(-t * glide);
    double s = o.Sine(f) + harmonics * (0.5 * o2.Sine(2 * f) + 0.25 * o3.Sine(3 * f));
    // Saturation comes before the envelope, so the tone keeps its colour while it fades.
    return std::tanh(1.5 * s) * Pluck(t, 0.0015, decay);
  });
}

/// Noise through a band-pass, shaped by a plucked envelope.
Buffer NoiseBurst(double hz, double q, double attack, double decay, double length, uint64_t seed) {
  Rng rng(seed);
  Biquad f = Biquad::BandPass(hz, q);
  return Render(length, [&](double t, int) { return f(rng.Bipolar()) * Pluck(t, attack, decay); });
}

// The dry signal stays at full level and `wet` only scales the room. With a tail of 0 the result
// is as long as the input and the room's ringing is cut there.
Buffer WithReverb(const Buffer& dry, double wet, double room, double tail) {
  Buffer out = Reverb(dry, room, 0.4, tail);
  for (size_t i = 0; i < out.size(); ++i) out[i] = float(out[i] * wet + (i < dry.size() ? dry[i] : 0.0f));
  return out;
}

// The order matters. The high-pass would move the ends off 0 if it ran after the fades, and the
// peak is measured last because filtering and fading both change it.
Buffer Finish(Buffer b, double peakDb, double fadeIn, double fadeOut, double lowCut = 35) {
  HighPass(b, lowCut);
  FadeEnds(b, fadeIn, fadeOut);
  Normalize(b, peakDb);
  return b;
}

}  // namespace

Buffer ButtonClick() {
  // A soft woody "tock": two bar partials, a faint pitch drop, gone in 60 ms.
  Osc a, b;
  Buffer out = Render(0.075, [&](double t, int) {
    // The pitch starts at 1200 Hz and settles at 950 Hz within a few hundredths of a second.
    double f = 950 + 250 * std::exp(-t * 120);
    return a.Sine(f) * Pluck(t, 0.001, 0.045) + 0.3 * b.Sine(f * 2.71) * Pluck(t, 0.0007, 0.015);
  });
  return Finish(out, -4, 0.001, 0.015, 200);
}

Buffer TyreDrop() {
  // A rubber "bonk" that bounces once.
  Buffer out = Thud(260, 105, 28, 0.22, 0.5, 1.0);
  MixInto(out, NoiseBurst(750, 2.5, 0.0008, 0.05, 0.1, 11), 0, 0.6);
  Buffer bounce = Thud(230, 115, 30, 0.12, 0.25, 0.8);
  // The bounce ends at 0.15 + 0.25 = 0.40 s, inside the 0.5 s of the main thud.
  MixInto(out, bounce, Samples(0.15), 0.3);
  out.resize(size_t(Samples(0.5)));
  return Finish(out, -3, 0.002, 0.06);
}

Buffer Hit() {
  Buffer out = Thud(230, 70, 32, 0.24, 0.42, 1.2);
  MixInto(out, NoiseBurst(1700, 0.9, 0.0005, 0.07, 0.2, 21), 0, 0.8);
  MixInto(out, NoiseBurst(4200, 1.5, 0.0003, 0.025, 0.06, 22), 0, 0.25);
  out.resize(size_t(Samples(0.42)));
  SoftClip(out, 1.6);
  return Finish(out, -2, 0.001, 0.06);
}

Buffer Explosion() {
  const double len = 1.5;
  Rng rng(31);
  // Two equal low-passes in series cut twice as steeply as one.
  Biquad lp = Biquad::LowPass(5000, 0.8), lp2 = Biquad::LowPass(5000, 0.8);
  Buffer noise = Render(len, [&](double t, int i) {
    // The cutoff moves every 64 samples, about 1.5 ms, which spares recomputing the coefficients
    // each time. It falls from 4980 Hz towards 180 Hz and is near 376 Hz after one second.
    if (i % 64 == 0) {
      double cut = 180 + 4800 * std::exp(-t * 3.2);
      lp.Retune(cut, 0.8);
      lp2.Retune(cut, 0.8);
    }
    return lp2(lp(rng.Bipolar())) * Pluck(t, 0.004, 1.3);
  });
  Buffer out = Thud(110, 55, 6, 0.8, len, 1.0);
  MixInto(out, noise, 0, 2.2);
  // Debris crackles, thinning out.
  for (int k = 0; k < 28; ++k) {
    // The power crowds the crackles towards the start: a draw of 0.5 lands at about 0.30 s, not at
    // the middle of the range. The latest is before 0.85 s, so the factor 1 - at stays positive.
    double at = 0.05 + 0.8 * std::pow(rng.Uniform(), 1.7);
    MixInto(out, NoiseBurst(rng.Range(1200, 3500), 2.0, 0.0005, rng.Range(0.01, 0.03), 0.05, 100 + uint64_t(k)),
            Samples(at), rng.Range(0.1, 0.35) * (1 - at));
  }
  out.resize(size_t(Samples(len)));
  SoftClip(out, 1.8);
  out = WithReverb(out, 0.35, 0.6, 0.0);
  // The buffer keeps its fixed length so that the fade in Finish falls on the intended final 0.35
  // s.
  out.resize(size_t(Samples(len)));
  return Finish(out, -1.5, 0.002, 0.35, 30);
}

Buffer TableSliding() {
  // Wood dragged on wood: band-passed noise with a stick-slip flutter, then a soft knock as it seats.
  const double len = 1.45;
  Rng rng(41);
  Biquad body = Biquad::BandPass(620, 1.3), squeal = Biquad::BandPass(1450, 5.0), rumble = Biquad::LowPass(170, 0.7);
  Osc flutter;
  double jitter = 0;
  Buffer out = Render(len, [&](double t, int) {
    // Heavily smoothed noise makes the flutter rate wander slowly around 11 Hz.
    jitter += (rng.Bipolar() * 0.5 - jitter) * 0.002;
    // Taking the absolute value gives two pulses per cycle, so about 22 a second, with the level
    // between 0.55 and 1.
    double f = 0.55 + 0.45 * std::abs(flutter.Sine(11 + 5 * jitter));
    // One noise value feeds all three filters, so the bands belong to one sound instead of three
    // separate ones.
    double n = rng.Bipolar();
    double s = 1.4 * body(n) * f + 0.35 * squeal(n) * f * f + 0.9 * rumble(n);
    return s * Ahr(t, 0.15, 1.3, 0.4);
  });
  // The knock falls at 1.22 s, while the slide, fading since 0.9 s, is nearly gone.
  MixInto(out, Knock(320, 0.1, 42), Samples(1.22), 0.5);
  out.resize(size_t(Samples(len)));
  return Finish(out, -5, 0.01, 0.08, 60);
}

Buffer CarCrossingTable() {
  // Front and back tyres bumping over the joint between two tables, over a little rolling rumble.
  Rng rng(51);
  Biquad roll = Biquad::LowPass(700, 0.7);
  Buffer out = Render(0.6, [&](double t, int) { return 0.25 * roll(rng.Bipolar()) * Ahr(t, 0.05, 0.55, 0.2); });
  for (double at : {0.02, 0.2}) {
    MixInto(out, Thud(160, 80, 35, 0.12, 0.25, 1.0), Samples(at), 0.8);
    // The seed depends on the time, 54 for the first bump and 72 for the second, so the two knocks
    // are not given the same noise.
    MixInto(out, Knock(420, 0.05, 52 + uint64_t(at * 100)), Samples(at), 0.6);
  }
  out.resize(size_t(Samples(0.6)));
  return Finish(out, -4, 0.002, 0.08);
}

Buffer FallDown() {
  // The car landing on the floor: a heavy thud with plastic parts rattling after it.
  Rng rng(61);
  Buffer out = Thud(170, 70, 14, 0.34, 0.9, 1.3);
  MixInto(out, NoiseBurst(900, 0.8, 0.001, 0.14, 0.3, 62), 0, 0.6);
  for (int k = 0; k < 9; ++k) {
    double at = 0.04 + 0.35 * rng.Uniform();
    // Later rattles are quieter: the gain falls from about 0.31 at 0.04 s to 0.12 at 0.39 s.
    MixInto(out, Knock(rng.Range(900, 2200), 0.03, 63 + uint64_t(k)), Samples(at), 0.28 * (1.2 - at * 2));
  }
  out.resize(size_t(Samples(0.9)));
  SoftClip(out, 1.4);
  return Finish(out, -1.5, 0.002, 0.2);
}

namespace {
/// A bright, slightly brassy lead: odd and even harmonics rolled off, its tone opening at the attack.
Buffer BrassNote(double note, double length, double vibrato) {
  const double hz = MidiHz(note);
  Osc o, lfo;
  Biquad tone = Biquad::LowPass(hz * 3, 0.9);
  int i0 = 0;
  return Render(length, [&](double t, int i) {
    // The filter is retuned every 32 samples. From the first retune the cutoff drops from about 6
    // times the note's frequency to 2.5 times, which gives the bright start.
    if (i - i0 >= 32) {
      tone.Retune(hz * (2.5 + 3.5 * std::exp(-t * 6)), 0.9);
      i0 = i;
    }
    // Vibrato grows over the first half second to at most 0.6 % of the pitch. An argument of 0
    // turns it off, as for the short notes of the fanfare.
    double vib = 1 + vibrato * std::min(1.0, t * 2) * 0.006 * lfo.Sine(5.5);
    // The release is capped at 40 % of the length, so a 0.16 s note releases over 0.064 s and
    // still has time to sound.
    return tone(o.Harmonics(hz * vib, 1.2)) * Ahr(t, 0.025, length, std::min(0.25, length * 0.4));
  });
}
}  // namespace

Buffer LevelComplete() {
  // "Ta-da-da-daa!" up a C major arpeggio, a held chord, sparkles on top.
  Buffer out;
  const double notes[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) {
    MixInto(out, BrassNote(notes[k], 0.16, 0), Samples(0.13 * k), 0.5);
    MixInto(out, Glock(notes[k] + 12, 0.6), Samples(0.13 * k), 0.25);
  }
  // The chord enters at 0.39 s, which is 3 × 0.13, the next beat after the three-note run.
  for (double n : {72.0, 76.0, 79.0, 84.0}) MixInto(out, BrassNote(n, 1.35, 1), Samples(0.39), n == 84 ? 0.4 : 0.3);
  MixInto(out, Glock(91, 1.2), Samples(0.39), 0.3);
  Rng rng(71);
  const double sparkle[] = {96, 100, 103, 98, 105, 101, 108, 103};
  for (int k = 0; k < 8; ++k) MixInto(out, Glock(sparkle[k], 0.5, 0.5), Samples(0.5 + 0.09 * k + rng.Range(0, 0.02)), 0.09);
  out = WithReverb(out, 0.3, 0.55, 0.4);
  out.resize(size_t(Samples(2.1)));
  return Finish(out, -2, 0.002, 0.35, 60);
}

Buffer LevelFail() {
  // "Wah, wah, wahhh": a muted horn sliding down three notes, the last one drooping.
  const double len = 1.6;
  struct Note { double start, end, note; };
  const Note seq[] = {{0.0, 0.32, 67}, {0.34, 0.66, 66}, {0.68, 1.55, 65}};
  Osc o, lfo;
  Biquad wah = Biquad::BandPass(800, 2.2);
  Buffer out = Render(len, [&](double t, int i) {
    for (const Note& n : seq) {
      if (t < n.start || t >= n.end) continue;
      double lt = t - n.start, nl = n.end - n.start;
      double note = n.note;
      // The note value 65 marks the last note here and in the vibrato below, so transposing the
      // tune means changing these tests too. The droop is one semitone, spread from 0.35 to 0.85 s
      // into the note.
      if (n.note == 65 && lt > 0.35) note -= 1.0 * std::min(1.0, (lt - 0.35) / 0.5);  // the droop
      double vib = n.note == 65 ? 0.25 * std::min(1.0, lt * 2) * lfo.Sine(5) : 0;
      double hz = MidiHz(note + vib);
      // The filter's centre rises from 500 to 1600 Hz and returns, which shapes the "wah". In the
      // long last note the sweep is over after 0.45 s and the centre stays at 500 Hz.
      if (i % 32 == 0) wah.Retune(500 + 1100 * std::sin(3.14159 * std::min(1.0, lt / std::min(nl, 0.45))), 2.2);
      return wah(o.Harmonics(hz, 1.0)) * Ahr(lt, 0.03, nl, 0.08);
    }
    // Between notes the filter is fed silence so that its ringing decays and does not colour the
    // next note.
    wah(0);
    return 0.0;
  });
  out = WithReverb(out, 0.25, 0.5, 0.0);
  out.resize(size_t(Samples(len)));
  return Finish(out, -4, 0.003, 0.1, 80);
}

Buffer CheckPoint() {
  // A bright rising "ding-ding".
  Buffer out;
  MixInto(out, Glock(79, 0.9), 0, 0.6);
  MixInto(out, Marimba(79, 0.5), 0, 0.3);
  MixInto(out, Glock(84, 0.9), Samples(0.1), 0.7);
  MixInto(out, Marimba(84, 0.5), Samples(0.1), 0.35);
  out = WithReverb(out, 0.25, 0.5, 0.2);
  out.resize(size_t(Samples(1.0)));
  return Finish(out, -3, 0.001, 0.25, 120);
}

Buffer KeyCollect() {
  // A quick sparkling run up a major chord.
  Buffer out;
  const double notes[] = {84, 88, 91, 96};
  // The notes start 55 ms apart and each is louder than the one before, from 0.55 to 0.85.
  for (int k = 0; k < 4; ++k) MixInto(out, Glock(notes[k], 0.7, 0.7), Samples(0.055 * k), 0.55 + 0.1 * k);
  Rng rng(81);
  for (int k = 0; k < 6; ++k) MixInto(out, Glock(rng.Uniform() < 0.5 ? 100 : 103, 0.3, 0.3), Samples(0.25 + 0.06 * k), 0.08);
  out = WithReverb(out, 0.3, 0.5, 0.2);
  out.resize(size_t(Samples(0.85)));
  return Finish(out, -3, 0.001, 0.2, 200);
}

Buffer ChestOpen() {
  // The lid creaks up and knocks open, then a warm chord swells with a glittering run.
  const double len = 1.5;
  Rng rng(91);
  Osc saw, pad[3];
  Biquad c1 = Biquad::BandPass(950, 4), c2 = Biquad::BandPass(2300, 6);
  double jitter = 0;
  Buffer creak = Render(0.38, [&](double t, int) {
    jitter += (rng.Bipolar() - jitter) * 0.01;
    double hz = 85 + 50 * t / 0.38 + 12 * jitter;
    double s = saw.Harmonics(hz, 1.0);
    return (c1(s) + 0.5 * c2(s)) * Ahr(t, 0.05, 0.38, 0.1);
  });
  Buffer out;
  MixInto(out, creak, 0, 0.5);
  MixInto(out, Knock(260, 0.09, 92), Samples(0.36), 0.5);
  const double chord[] = {72, 76, 79};
  // The swell is 0.35 s shorter than the clip because it is mixed in at 0.35 s, so both end
  // together.
  Buffer swell = Render(len - 0.35, [&](double t, int) {
    double s = 0;
    // phase() reads the oscillator without advancing it, so the octave above comes from the same
    // phase and stays locked to its note.
    for (int k = 0; k < 3; ++k) s += pad[k].Sine(MidiHz(chord[k])) + 0.2 * std::sin(2 * kTwoPi * pad[k].phase());
    return s * Ahr(t, 0.25, len - 0.35, 0.5);
  });
  MixInto(out, swell, Samples(0.35), 0.12);
  const double run[] = {84, 86, 88, 91, 93, 96, 98, 100};
  for (int k = 0; k < 8; ++k) MixInto(out, Glock(run[k], 0.6, 0.6), Samples(0.4 + 0.045 * k), 0.22);
  out = WithReverb(out, 0.3, 0.6, 0.0);
  out.resize(size_t(Samples(len)));
  return Finish(out, -3, 0.003, 0.35, 60);
}

Buffer GlassBreak() {
  // A sharp crack and a shower of glass shards ringing out.
  const double len = 1.1;
  Rng rng(101);
  Buffer out;
  {
    // The crack has its own random source, so changing its length leaves the shards as they are.
    Rng n(102);
    Biquad hp = Biquad::HighPass(2200, 0.7);
    MixInto(out, Render(0.1, [&](double t, int) { return hp(n.Bipolar()) * Pluck(t, 0.0003, 0.05); }), 0, 0.9);
  }
  for (int k = 0; k < 46; ++k) {
    // Squaring the draw puts most shards early: half of them, on average, fall before about 0.17
    // s.
    double at = 0.004 + 0.65 * std::pow(rng.Uniform(), 2.0);
    double hz = rng.Range(2400, 7500), dec = rng.Range(0.04, 0.22);
    Osc a, b;
    double ratio = rng.Range(1.9, 2.7);
    // At 1.3 times its decay a shard is about 78 dB down, so cutting it there makes no audible
    // click.
    Buffer shard = Render(dec * 1.3, [&](double t, int) {
      return (a.Sine(hz) + 0.4 * b.Sine(hz * ratio)) * Pluck(t, 0.0004, dec);
    });
    MixInto(out, shard, Samples(at), rng.Range(0.05, 0.2) * (1 - at));
  }
  {
    Rng n(103);
    Biquad bp = Biquad::BandPass(6000, 1.5);
    MixInto(out, Render(0.6, [&](double t, int) { return bp(n.Bipolar()) * Pluck(t, 0.002, 0.45); }), 0, 0.35);
  }
  LowPass(out, 11000);
  out = WithReverb(out, 0.2, 0.5, 0.2);
  out.resize(size_t(Samples(len)));
  return Finish(out, -3, 0.0005, 0.25, 300);
}

Buffer PaperBreak() {
  // Tissue tearing: a dense run of tiny crackles, filtered soft.
  const double len = 0.55;
  Rng rng(111), noise(112);
  Biquad bp = Biquad::BandPass(2600, 0.7), hp = Biquad::HighPass(700, 0.7), hiss = Biquad::BandPass(3500, 1.0);
  Buffer out = Render(len, [&](double t, int) {
    double density = Ahr(t, 0.04, 0.42, 0.18);
    // At full density 3 % of the samples start a spike, about 1300 a second. The hiss uses a
    // separate Rng, so the spikes' uneven number of draws does not disturb it.
    double spike = rng.Uniform() < 0.03 * density ? rng.Bipolar() * 4 : 0.0;
    double s = hp(bp(spike)) + 0.12 * hiss(noise.Bipolar()) * density;
    return s;
  });
  return Finish(out, -4, 0.002, 0.08, 500);
}

}  // namespace soundgen
