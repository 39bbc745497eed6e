/*
 * Builds the signal blocks that sounds are chained from: filters, envelopes, a string model, a
 * reverb and steps that work on a whole buffer. The filters and delay lines remember earlier
 * samples, so they must be fed in time order, as Render and the loops here do. The envelopes are
 * pure functions of time. No state is shared between calls, so equal arguments and seeds give
 * equal results.
 */
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

// With `keep`, the four past samples are copied along with the old coefficients, which are then
// all overwritten, so a moving cutoff causes no restart of the filter. The cutoff is held between
// 10 Hz and 19845 Hz, below half the sample rate.
Biquad Biquad::Make(int kind, double hz, double q, const Biquad* keep) {
  Biquad f;
  if (keep) f = *keep;
  f.m_kind = kind;
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = kTwoPi * hz / kRate, c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
  double a0 = 1 + alpha;
  switch (kind) {
    case 0: f.b0 = (1 - c) / 2; f.b1 = 1 - c; f.b2 = (1 - c) / 2; break;
    case 1: f.b0 = (1 + c) / 2; f.b1 = -(1 + c); f.b2 = (1 + c) / 2; break;
    default: f.b0 = alpha; f.b1 = 0; f.b2 = -alpha; break;
  }
  f.a1 = -2 * c;
  f.a2 = 1 - alpha;
  // Dividing by a0 here lets the per-sample formula leave it out.
  f.b0 /= a0; f.b1 /= a0; f.b2 /= a0; f.a1 /= a0; f.a2 /= a0;
  return f;
}

double Pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return std::sin(0.5 * 3.141592653589793 * t / attack);
  // 6.907755 is ln(1000), so the level is 0.001 when t - attack equals decay. An attack of 0 skips
  // the line above and its division.
  return std::exp(-6.907755 * (t - attack) / decay);
}

double Ahr(double t, double attack, double length, double release) {
  if (t < 0 || t >= length) return 0;
  double a = t < attack ? 0.5 - 0.5 * std::cos(3.141592653589793 * t / attack) : 1.0;
  double r = length - t < release ? 0.5 - 0.5 * std::cos(3.141592653589793 * (length - t) / release) : 1.0;
  // The two ramps are multiplied, so a sound shorter than attack plus release still starts and
  // ends at 0 but never reaches 1.
  return a * r;
}

Buffer PluckedString(double hz, double seconds, double brightness, uint64_t seed) {
  Rng rng(seed);
  // The loop delay must add up to one period or the note is out of tune. At 440 Hz the period is
  // 100.227 samples: n = 100 gives frac = -0.273, so n becomes 99 and frac 0.727, and 99 + 0.727 +
  // 0.5 is 100.227 again.
  double period = double(kRate) / hz;
  int n = int(period);
  double frac = period - n - 0.5;  // the averaging filter adds half a sample of delay
  if (frac < 0) { n -= 1; frac += 1; }
  n = std::max(n, 2);
  std::vector<double> line(static_cast<size_t>(n));
  // A softened burst: bright strings start from raw noise, mellow ones from smoothed noise.
  double prev = 0;
  for (auto& v : line) {
    double x = rng.Bipolar();
    prev = prev + (x - prev) * (0.15 + 0.85 * brightness);
    v = prev;
  }
  // The averaging loop barely damps a constant offset, so it is taken out before the string
  // starts.
  double mean = 0;
  for (double v : line) mean += v;
  mean /= n;
  for (auto& v : line) v -= mean;
  Buffer out(size_t(Samples(seconds)));
  size_t idx = 0;
  double ap = 0, apIn = 0;  // first-order allpass for the fractional delay
  double coef = (1 - frac) / (1 + frac);
  // For brightness from 0 to 1 this runs from 0.996 to 0.9995. It must stay below 1, or the string
  // would not die away.
  double loss = 0.996 + 0.0035 * brightness;
  for (auto& o : out) {
    size_t next = (idx + 1) % size_t(n);
    double avg = 0.5 * (line[idx] + line[next]) * loss;
    double y = coef * avg + apIn - coef * ap;
    apIn = avg;
    ap = y;
    o = float(line[idx]);
    line[idx] = y;
    idx = next;
  }
  return out;
}

void MixInto(Buffer& dst, const Buffer& src, int at, double gain) {
  // A negative start drops the whole source instead of clipping its head.
  if (at < 0) return;
  if (dst.size() < size_t(at) + src.size()) dst.resize(size_t(at) + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += float(src[i] * gain);
}

namespace {
// A delay line with a low-pass in its feedback, so high tones fade faster than low ones. The old
// sample is read before its place is overwritten, which makes the delay exactly the buffer's size.
class Comb {
 public:
  Comb(int size, double feedback, double damp) : m_buf(size_t(size)), m_fb(feedback), m_damp(damp) {}
  double operator()(double x) {
    double y = m_buf[m_i];
    m_store = y * (1 - m_damp) + m_store * m_damp;
    m_buf[m_i] = x + m_store * m_fb;
    m_i = (m_i + 1) % m_buf.size();
    return y;
  }

 private:
  std::vector<double> m_buf;
  size_t m_i = 0;
  double m_fb, m_damp, m_store = 0;
};

class Allpass {
 public:
  explicit Allpass(int size) : m_buf(size_t(size)) {}
  double operator()(double x) {
    double b = m_buf[m_i];
    double y = -x + b;
    m_buf[m_i] = x + b * 0.5;
    m_i = (m_i + 1) % m_buf.size();
    return y;
  }

 private:
  std::vector<double> m_buf;
  size_t m_i = 0;
};
}  // namespace

Buffer Reverb(const Buffer& in, double roomSize, double damping, double tail) {
  // Freeverb's tunings (at 44.1 kHz), mono.
  const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int allpasses[] = {556, 441, 341, 225};
  // The combs run side by side and are summed, then the allpasses run in series to blur the
  // echoes. The shortest comb holds 1116 samples, so the wet sound begins about 25 ms after the
  // input.
  std::vector<Comb> c;
  for (int s : combs) c.emplace_back(s, 0.7 + 0.28 * roomSize, damping);
  std::vector<Allpass> a;
  for (int s : allpasses) a.emplace_back(s);
  Buffer out(in.size() + size_t(Samples(tail)));
  for (size_t i = 0; i < out.size(); ++i) {
    // Past the input's end the filters are fed zeros, which lets them ring through the tail.
    double x = i < in.size() ? in[i] * 0.015 : 0.0;
    double y = 0;
    for (auto& f : c) y += f(x);
    for (auto& f : a) y = f(y);
    out[i] = float(y);
  }
  return out;
}

void HighPass(Buffer& b, double hz) {
  Biquad f = Biquad::HighPass(hz);
  for (auto& s : b) s = float(f(s));
}

void LowPass(Buffer& b, double hz) {
  Biquad f = Biquad::LowPass(hz);
  for (auto& s : b) s = float(f(s));
}

void FadeEnds(Buffer& b, double fadeIn, double fadeOut) {
  int n = int(b.size());
  int in = std::min(n, Samples(fadeIn)), out = std::min(n, Samples(fadeOut));
  for (int i = 0; i < in; ++i) b[size_t(i)] *= float(0.5 - 0.5 * std::cos(3.141592653589793 * i / in));
  for (int i = 0; i < out; ++i) b[size_t(n - 1 - i)] *= float(0.5 - 0.5 * std::cos(3.141592653589793 * i / out));
  // An empty buffer has no front or back to write. Otherwise both ends are zeroed even when a fade
  // length is 0.
  if (n) {
    b.front() = 0;
    b.back() = 0;
  }
}

Buffer SeamlessLoop(const Buffer& b, int loopSamples, int crossfade, bool equalPower) {
  Buffer out(b.begin(), b.begin() + loopSamples);
  for (int i = 0; i < crossfade; ++i) {
    double t = (i + 0.5) / crossfade;
    double head = equalPower ? std::sin(0.5 * 3.141592653589793 * t) : t;
    double tailW = equalPower ? std::cos(0.5 * 3.141592653589793 * t) : 1 - t;
    // The loop's last sample is b[loopSamples - 1] and its first is mostly b[loopSamples], so
    // playback runs on as in the source. The crossfade must not exceed loopSamples.
    out[size_t(i)] = float(b[size_t(i)] * head + b[size_t(loopSamples + i)] * tailW);
  }
  return out;
}

void Normalize(Buffer& b, double peakDb) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::abs(s));
  // A silent buffer is left as it is, which avoids dividing by 0.
  if (peak <= 0) return;
  float g = float(Db(peakDb) / peak);
  for (auto& s : b) s *= g;
}

void SoftClip(Buffer& b, double drive) {
  // Dividing by tanh(drive) keeps an input of 1 at 1. The drive must not be 0.
  double norm = std::tanh(drive);
  for (auto& s : b) s = float(std::tanh(s * drive) / norm);
}

Buffer Render(double seconds, const std::function<double(double t, int i)>& f) {
  Buffer b(size_t(Samples(seconds)));
  // f is called once per sample in rising order, and callers rely on this for the oscillators,
  // filters and random sources they capture.
  for (size_t i = 0; i < b.size(); ++i) b[i] = float(f(double(i) / kRate, int(i)));
  return b;
}

}  // namespace soundgen
