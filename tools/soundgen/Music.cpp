#include <algorithm>

#include "Sounds.h"

namespace soundgen {
namespace {

constexpr double kBpm = 136;
constexpr double kEighth = 60.0 / kBpm / 2;
constexpr int kBars = 8;
constexpr int kSlots = 8;  // eighth notes per bar
constexpr double kBar = kEighth * kSlots;
constexpr double kLoop = kBar * kBars;

constexpr int R = -1;  // rest
constexpr int H = -2;  // hold the previous note

// C major, I–V–vi–IV twice with a turnaround: C G Am F | C G F G.
const int kRoots[kBars] = {48, 43, 45, 41, 48, 43, 41, 43};
const int kChords[kBars][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65},
                               {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67}};
const int kMelody[kBars][kSlots] = {
    {76, R, 79, R, 84, H, 79, 76}, {74, R, 79, R, 83, H, 81, 79}, {72, R, 76, R, 81, H, 79, 76},
    {77, H, 76, H, 74, H, R, R},   {76, 79, 84, 83, 84, R, 79, R}, {79, 81, 83, 81, 79, R, 74, R},
    {77, 76, 74, 72, 74, R, 77, R}, {79, H, 77, H, 74, H, 71, H}};
// Bass per slot: semitones above the root, or a rest.
const int kBass[kSlots] = {0, R, 12, 0, 7, R, 12, 7};

Buffer Bass(double note, double length) {
  const double hz = MidiHz(note);
  Osc a, b, c;
  return Render(length, [&](double t, int) {
    double s = a.Sine(hz) + 0.45 * b.Sine(2 * hz) + 0.18 * c.Sine(3 * hz);  // overtones carry it on phones
    return std::tanh(1.2 * s) * Pluck(t, 0.006, 0.9) * Ahr(t, 0.001, length, 0.03);
  });
}

Buffer Kick() {
  Osc o;
  Rng rng(201);
  Biquad click = Biquad::HighPass(2500, 0.7);
  return Render(0.35, [&](double t, int) {
    double f = 60 + 130 * std::exp(-t * 34);
    return std::tanh(1.6 * o.Sine(f)) * Pluck(t, 0.001, 0.28) + 0.25 * click(rng.Bipolar()) * Pluck(t, 0.0002, 0.006);
  });
}

Buffer Clap() {
  Rng rng(202);
  Biquad bp = Biquad::BandPass(1600, 0.9);
  Osc body;
  return Render(0.22, [&](double t, int) {
    // Three quick slaps, then the ring.
    double env = 0;
    for (double d : {0.0, 0.008, 0.016}) env += Pluck(t - d, 0.0005, d < 0.016 ? 0.01 : 0.14);
    return bp(rng.Bipolar()) * env * 1.6 + 0.25 * body.Sine(200) * Pluck(t, 0.001, 0.06);
  });
}

Buffer Hat(double decay, uint64_t seed) {
  Rng rng(seed);
  Biquad hp = Biquad::HighPass(7500, 0.7);
  return Render(decay * 1.5, [&](double t, int) { return hp(rng.Bipolar()) * Pluck(t, 0.0004, decay); });
}

/// One pass of the song starting at `offset` in the timeline.
void Arrange(Buffer& drums, Buffer& bass, Buffer& chords, Buffer& lead, int offset) {
  const Buffer kick = Kick(), clap = Clap(), hatShort = Hat(0.035, 203), hatOpen = Hat(0.09, 204);
  for (int bar = 0; bar < kBars; ++bar) {
    double barT = bar * kBar;
    for (int s = 0; s < kSlots; ++s) {
      double t = barT + s * kEighth;
      int at = offset + Samples(t);
      if (s == 0 || s == 4 || (bar == kBars - 1 && s == 7)) MixInto(drums, kick, at, 0.55);
      if (s == 2 || s == 6) MixInto(drums, clap, at, 0.22);
      MixInto(drums, s % 2 ? hatOpen : hatShort, at, s % 2 ? 0.09 : 0.06);

      if (kBass[s] != R) {
        int len = 1;
        while (s + len < kSlots && kBass[s + len] == R) ++len;
        MixInto(bass, Bass(kRoots[bar] + kBass[s], len * kEighth * 0.92), at, 0.36);
      }
      if (s % 2 == 1) {  // off-beat strums
        for (int k = 0; k < 3; ++k) {
          Buffer string = PluckedString(MidiHz(kChords[bar][k]), 0.32, 0.55, uint64_t(bar * 31 + s * 7 + k + 300));
          FadeEnds(string, 0.0005, 0.05);
          MixInto(chords, string, at + Samples(0.009 * k), 0.28);
        }
      }
      int note = kMelody[bar][s];
      if (note >= 0) {
        MixInto(lead, Marimba(note, 0.6), at, 0.6);
        MixInto(lead, Glock(note + 12, 0.4, 0.35), at, 0.07);
      }
    }
  }
}

}  // namespace

Buffer BGMusic() {
  // Two passes back to back, keeping the second: its head then carries the first pass's ringing tails, so
  // the loop's end flows into its start exactly as the music would go on.
  const int loop = Samples(kLoop);
  Buffer drums, bass, chords, lead;
  Arrange(drums, bass, chords, lead, 0);
  Arrange(drums, bass, chords, lead, loop);
  size_t total = size_t(loop) * 2 + size_t(Samples(2.0));
  for (Buffer* b : {&drums, &bass, &chords, &lead}) b->resize(total, 0.0f);

  Buffer send(total);
  for (size_t i = 0; i < total; ++i) send[i] = 0.6f * lead[i] + 0.5f * chords[i];
  Buffer wet = Reverb(send, 0.55, 0.45, 0.0);
  Buffer mix(total);
  for (size_t i = 0; i < total; ++i) mix[i] = drums[i] + bass[i] + chords[i] + lead[i] + 0.22f * wet[i];
  HighPass(mix, 35);
  SoftClip(mix, 1.2);
  Buffer out(mix.begin() + loop, mix.begin() + 2 * loop);
  Normalize(out, -3);
  return out;
}

}  // namespace soundgen
