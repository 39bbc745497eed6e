/*
 * Maps normalised time to an eased fraction, with one closed-form curve for each Ease value.
 * Evaluate is the entry point: it fills in the default overshoot, amplitude and period, then
 * computes the curve inline or hands it to the power, elastic and bounce helpers. Nothing here
 * holds state, so equal arguments give equal results. Time is not clamped on entry; Linear, for
 * one, passes values outside 0..1 straight through.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Four parabolas of equal steepness that meet at the value 1, at t = 1/d, 2/d and 2.5/d; the last
// one also ends at 1. For t = 0.5 the second applies: t becomes about -0.0455, and n * t * t +
// 0.75 gives 0.765625.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Amplitude below 1 cannot reach the end value, so it is raised to 1 (and the phase shift follows).
float ElasticShift(float& a, float p) {
  if (a < 1.0f) {
    a = 1.0f;
    return p / 4.0f;
  }
  // asin needs an argument of at most 1, which a >= 1 ensures. This shift makes a * sin(-s * 2 *
  // pi / p) equal -1, so OutElastic starts at 0 and InElastic ends at 1. For a = 1 it comes to p /
  // 4, the value returned above.
  return p / (2.0f * kPi) * std::asin(1.0f / a);
}

float InElastic(float t, float a, float p) {
  // The ends are pinned because the decay never quite reaches zero: at t = 0 the factor is still
  // 2^-10, about 0.001.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s = ElasticShift(a, p);
  t -= 1.0f;
  return -(a * std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
}

float OutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s = ElasticShift(a, p);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s = ElasticShift(a, p);
  // Time now runs from -1 to 1, and both halves give 0.5 at the middle, so the curve has no jump
  // there.
  t = t * 2.0f - 1.0f;
  float w = std::sin((t - s) * 2.0f * kPi / p);
  if (t < 0.0f) return -0.5f * a * std::exp2(10.0f * t) * w;
  return 0.5f * a * std::exp2(-10.0f * t) * w + 1.0f;
}

float Pow(float x, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// The factor 2^(n-1) brings the first half to 0.5 at t = 0.5, and the second half mirrors it. With
// n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 0.9375.
float InOutPow(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::Unset:
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      // Without the end tests, the Expo curves would start or finish slightly off, here by 2^-10.
      return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      // The max keeps the root's argument from going negative, which would give NaN, when t strays
      // past 1.
      return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) * 0.5f
                      : (std::sqrt(std::max(0.0f, 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t))) + 1.0f) * 0.5f;
    case Ease::InElastic:
      return InElastic(t, overshootOrAmplitude < 0 ? 1.0f : overshootOrAmplitude, period > 0 ? period : 0.3f);
    case Ease::OutElastic:
      return OutElastic(t, overshootOrAmplitude < 0 ? 1.0f : overshootOrAmplitude, period > 0 ? period : 0.3f);
    case Ease::InOutElastic:
      return InOutElastic(t, overshootOrAmplitude < 0 ? 1.0f : overshootOrAmplitude, period > 0 ? period : 0.45f);
    case Ease::InBack: {
      float s = overshootOrAmplitude < 0 ? kDefaultOvershoot : overshootOrAmplitude;
      // Negative while t < s / (s + 1), about 0.63 by default, which is the pull back before the
      // move: t = 0.5 gives about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      float s = overshootOrAmplitude < 0 ? kDefaultOvershoot : overshootOrAmplitude;
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is scaled by 0.5, so the overshoot is enlarged, to about 2.595 by default, which
      // keeps the dip below 0 near 0.1, as in InBack.
      float s = (overshootOrAmplitude < 0 ? kDefaultOvershoot : overshootOrAmplitude) * 1.525f;
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((s + 1.0f) * u - s) * 0.5f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((s + 1.0f) * u + s) + 2.0f) * 0.5f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  // Reached only by a value that is no enumerator, such as a cast integer; it eases linearly.
  return t;
}

}  // namespace engine
