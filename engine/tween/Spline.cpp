/*
 * Evaluates curves through control points and measures them, so that callers can work in fractions
 * of the length. Build copies the points, counts the segments and fills m_length with running
 * chord lengths. A query by fraction looks its distance up in that table to get a curve parameter,
 * then evaluates the segment there; Project goes the other way, from a position to a fraction. The
 * table is valid only for the points it was built from, so new points have to go through Build.
 */
#include "engine/tween/Spline.h"

#include <algorithm>

namespace engine {

void SplinePath::Clear() {
  m_points.clear();
  m_length.clear();
  m_segments = 0;
}

void SplinePath::Build(const std::vector<Vec3>& points, PathType type, bool closed) {
  m_points.assign(points.begin(), points.end());
  m_type = type;
  // With two points, a closing segment would only retrace the first one, so closing needs at least
  // three.
  m_closed = closed && type != PathType::CubicBezier && points.size() > 2;
  size_t n = m_points.size();
  if (n < 2) {
    m_segments = 0;
  } else if (type == PathType::CubicBezier) {
    // Neighbouring segments share an anchor, so each takes three more points: 7 points give 2
    // segments, and so do 9. Two or three points give none, and queries then return the first
    // point.
    m_segments = int((n - 1) / 3);
  } else {
    // Closing adds a segment from the last point back to the first: 4 points give 4 segments, or 3
    // when open.
    m_segments = int(m_closed ? n : n - 1);
  }
  m_length.clear();
  m_length.reserve(size_t(m_segments) * kSamplesPerSegment + 1);
  // The leading zero makes m_length[i] the length at parameter i / kSamplesPerSegment.
  m_length.push_back(0.0f);
  // PointAt reads m_points, m_type and m_closed, so they must be set before sampling starts.
  Vec3 prev = m_segments > 0 ? PointAt(0, 0.0f) : Vec3{};
  for (int s = 0; s < m_segments; ++s)
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      // k starts at 1 because t = 0 is the end of the previous segment, already in the table.
      Vec3 p = PointAt(s, float(k) / kSamplesPerSegment);
      m_length.push_back(m_length.back() + Distance(prev, p));
      prev = p;
    }
}

void SplinePath::Segment(int i, Vec3& a, Vec3& b, Vec3& c, Vec3& d) const {
  int n = int(m_points.size());
  if (m_type == PathType::CubicBezier) {
    a = m_points[size_t(3 * i)];
    b = m_points[size_t(3 * i + 1)];
    c = m_points[size_t(3 * i + 2)];
    d = m_points[size_t(3 * i + 3)];
    return;
  }
  auto at = [&](int k) -> Vec3 {
    // The remainder of a negative number is negative in C++, hence the added n: k = -1 with n = 4
    // gives 3.
    if (m_closed) return m_points[size_t(((k % n) + n) % n)];
    // Mirrored phantom points make the ends leave along the first and last chords.
    if (k < 0) return m_points[0] * 2.0f - m_points[1];
    if (k >= n) return m_points[size_t(n - 1)] * 2.0f - m_points[size_t(n - 2)];
    return m_points[size_t(k)];
  };
  // The segment itself runs from b to c; a and d are the neighbours that shape a CatmullRom curve.
  a = at(i - 1);
  b = at(i);
  c = at(i + 1);
  d = at(i + 2);
}

Vec3 SplinePath::PointAt(int seg, float t) const {
  Vec3 a, b, c, d;
  Segment(seg, a, b, c, d);
  switch (m_type) {
    case PathType::Linear:
      return Lerp(b, c, t);
    case PathType::CatmullRom: {
      float t2 = t * t, t3 = t2 * t;
      return (b * 2.0f + (c - a) * t + (a * 2.0f - b * 5.0f + c * 4.0f - d) * t2 + (b * 3.0f - a - c * 3.0f + d) * t3) *
             0.5f;
    }
    case PathType::CubicBezier: {
      float u = 1.0f - t;
      return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
    }
  }
  return b;
}

Vec3 SplinePath::DerivativeAt(int seg, float t) const {
  Vec3 a, b, c, d;
  Segment(seg, a, b, c, d);
  switch (m_type) {
    case PathType::Linear:
      return c - b;
    case PathType::CatmullRom:
      return ((c - a) + (a * 2.0f - b * 5.0f + c * 4.0f - d) * (2.0f * t) +
              (b * 3.0f - a - c * 3.0f + d) * (3.0f * t * t)) *
             0.5f;
    case PathType::CubicBezier: {
      float u = 1.0f - t;
      return (b - a) * (3.0f * u * u) + (c - b) * (6.0f * u * t) + (d - c) * (3.0f * t * t);
    }
  }
  return c - b;
}

Vec3 SplinePath::PointAtParameter(float s) const {
  if (m_points.empty()) return {};
  if (m_segments == 0) return m_points[0];
  s = Clamp(s, 0.0f, float(m_segments));
  // The min keeps the very end in the last segment: with 3 segments, s = 3 gives segment 2 at
  // local parameter 1.
  int seg = std::min(int(s), m_segments - 1);
  return PointAt(seg, s - float(seg));
}

Vec3 SplinePath::DerivativeAtParameter(float s) const {
  if (m_segments == 0) return Vec3::Forward();
  s = Clamp(s, 0.0f, float(m_segments));
  int seg = std::min(int(s), m_segments - 1);
  return DerivativeAt(seg, s - float(seg));
}

float SplinePath::ParameterAtFraction(float u) const {
  if (m_segments == 0) return 0.0f;
  float total = Length();
  // When the points all coincide there is no length to divide by, so the fraction is spread evenly
  // over the segments.
  if (total <= 0.0f) return Clamp01(u) * float(m_segments);
  float d = Clamp01(u) * total;
  // Finds the first sample beyond d, so d lies between lo and hi; at u = 1 there is none, and hi
  // is held to the last sample. With Linear segments 10 and 30 long, u = 0.5 gives d = 20, a third
  // of the way from sample 21 to 22, so the parameter is about 1.333.
  auto it = std::upper_bound(m_length.begin(), m_length.end(), d);
  size_t hi = size_t(std::min<ptrdiff_t>(it - m_length.begin(), ptrdiff_t(m_length.size() - 1)));
  size_t lo = hi > 0 ? hi - 1 : 0;
  float span = m_length[hi] - m_length[lo];
  float f = span > 0.0f ? (d - m_length[lo]) / span : 0.0f;
  return (float(lo) + f) / kSamplesPerSegment;
}

Vec3 SplinePath::PointAtFraction(float u) const { return PointAtParameter(ParameterAtFraction(u)); }

Vec3 SplinePath::TangentAtFraction(float u) const {
  Vec3 d = DerivativeAtParameter(ParameterAtFraction(u));
  // The derivative can vanish, for example where a Bezier handle sits on its anchor; the direction
  // then comes from a short chord around u.
  if (d.SqrLength() < 1e-12f && m_segments > 0)
    d = PointAtFraction(std::min(1.0f, u + 1e-3f)) - PointAtFraction(std::max(0.0f, u - 1e-3f));
  return d.Normalized();
}

float SplinePath::Project(Vec3 p) const {
  if (m_segments == 0 || Length() <= 0.0f) return 0.0f;
  // Nearest sample, then the nearest point on the chords either side of it.
  size_t best = 0;
  float bestD = 1e30f;
  size_t samples = m_length.size();
  for (size_t i = 0; i < samples; ++i) {
    float d = (PointAtParameter(float(i) / kSamplesPerSegment) - p).SqrLength();
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  float bestDist = m_length[best];
  // At the first sample both entries name the same chord, and at the last one the chord after it
  // is skipped.
  for (size_t j : {best > 0 ? best - 1 : best, best}) {
    if (j + 1 >= samples) continue;
    Vec3 a = PointAtParameter(float(j) / kSamplesPerSegment), b = PointAtParameter(float(j + 1) / kSamplesPerSegment);
    Vec3 ab = b - a;
    float l2 = ab.SqrLength();
    float f = l2 > 0 ? Clamp01(Dot(p - a, ab) / l2) : 0.0f;
    float d = (a + ab * f - p).SqrLength();
    if (d <= bestD) {
      bestD = d;
      // Interpolating the table keeps the result on the same length scale that PointAtFraction
      // takes.
      bestDist = m_length[j] + (m_length[j + 1] - m_length[j]) * f;
    }
  }
  return bestDist / Length();
}

}  // namespace engine
