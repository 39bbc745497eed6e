// Eases against reference values of the standard curves, and the symmetries between their In, Out and InOut forms.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::Evaluate;

// One reference sample: Evaluate(ease, t) has to come within 2e-5 of expected. The InOut rows use
// t = 0.25 or 0.75, because at 0.5 those forms all pass through the midpoint and would say nothing
// about their shape.
struct Point {
  Ease ease;
  float t;
  float expected;
};

// Reference values worked out by hand from the published curve definitions.
const Point kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::Unset, 0.5f, 0.75f},
};

// All rows share one assertion, so the ease's name and t go into the failure message to tell which
// row broke. The Unset row expects 0.75 at 0.5, the same value as OutQuad.
TEST(Ease, MatchesReferenceValues) {
  for (const Point& p : kPoints)
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 2e-5f) << engine::EnumToString(p.ease) << " at " << p.t;
}

// Walks the enum's own name table rather than kPoints, so a curve listed there is checked even
// without a reference row.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& e : engine::EnumNames<Ease>::kItems) {
    EXPECT_NEAR(Evaluate(e.value, 0.0f), 0.0f, 1e-4f) << e.name;
    EXPECT_NEAR(Evaluate(e.value, 1.0f), 1.0f, 1e-4f) << e.name;
  }
}

// Two identities tie the forms of a family together. For quad at t = 0.25, Out is 1 - In(0.75) = 1
// - 0.5625 = 0.4375, and InOut is In(0.5) / 2 = 0.125.
TEST(Ease, OutIsInMirroredAndInOutIsInAtDoubleSpeed) {
  struct Family {
    Ease in, out, inOut;
    float inOutParam;  // InOutBack's overshoot is scaled by 1.525 against the In form
  };
  // Elastic has no row because its comparison needs amplitude and period passed to both forms; the
  // loop at the end does that.
  const Family kFamilies[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, -1},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, -1},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, -1},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, -1},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, -1},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, -1},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, -1},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, 1.70158f * 1.525f},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, -1},
  };
  for (const Family& f : kFamilies)
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 2e-5f)
          << engine::EnumToString(f.out) << " " << t;
      // The doubled In curve describes only the first half of InOut. The samples run 0.05, 0.15
      // and so on, so 0.45 is the last one compared.
      if (t < 0.5f) {
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2.0f * t, f.inOutParam) / 2.0f, 2e-5f)
            << engine::EnumToString(f.inOut) << " " << t;
      }
    }
  // Elastic with explicit amplitude and period on both forms.
  for (float t = 0.05f; t < 0.5f; t += 0.1f)
    EXPECT_NEAR(Evaluate(Ease::InOutElastic, t, 1.0f, 0.45f), Evaluate(Ease::InElastic, 2.0f * t, 1.0f, 0.45f) / 2.0f,
                2e-5f);
}

TEST(Ease, OvershootAndAmplitudeChangeTheCurve) {
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);  // no overshoot: a plain cubic
  // At t = 0.1 the default curve gives 1.25, as in kPoints; the standard formula with amplitude 2
  // and period 0.3 gives 2.0.
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f, 2.0f, 0.3f), Evaluate(Ease::OutElastic, 0.1f));
}

TEST(Ease, NamesReadBothWays) {
  EXPECT_EQ(engine::EnumFromString<Ease>("InOutBack"), Ease::InOutBack);
  EXPECT_STREQ(engine::EnumToString(Ease::OutBounce), "OutBounce");
  // An unknown name yields an empty optional, so callers can tell it from a real ease.
  EXPECT_FALSE(engine::EnumFromString<Ease>("Wobbly").has_value());
}

}  // namespace
