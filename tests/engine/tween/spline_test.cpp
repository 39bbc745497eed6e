// Spline curves, the spline follower and the spinner.
#include "engine/tween/Spline.h"

#include <cmath>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/Spinner.h"
#include "engine/tween/SplineComputer.h"
#include "engine/tween/SplineFollower.h"

namespace tween_test {
namespace {

using namespace engine;

// Parameter and fraction are different measures: a parameter counts points, so 2 is the third
// point, while a fraction is a share of the length. The linear legs are 1, 3 and 4 long, 8 in all.
TEST(SplinePath, CurvesPassThroughTheirPointsAndMeasureTheirLength) {
  const std::vector<Vec3> pts = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {4, 4, 0}};
  SplinePath linear(pts, PathType::Linear);
  EXPECT_FLOAT_EQ(linear.Length(), 8.0f);
  EXPECT_NEAR(Distance(linear.PointAtFraction(0.5f), {4, 0, 0}), 0.0f, 1e-4f) << "half the length, not half the points";
  // Project returns a fraction, not a point. The nearest place on the path is (2, 0, 0), which is
  // 2 of 8 units along, hence 0.25.
  EXPECT_NEAR(linear.Project({2, 0.3f, 0}), 0.25f, 1e-4f);

  SplinePath smooth(pts, PathType::CatmullRom);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Distance(smooth.PointAtParameter(float(i)), pts[size_t(i)]), 0.0f, 1e-5f);
  EXPECT_GT(smooth.Length(), 8.0f) << "a curve through the corner is longer than the chords";
  // Even speed: equal steps of fraction cover equal distances.
  float d1 = Distance(smooth.PointAtFraction(0.1f), smooth.PointAtFraction(0.2f));
  // The second pair lies on another segment than the first, so equal steps show that fractions
  // follow length and not the curve's own parameter.
  float d2 = Distance(smooth.PointAtFraction(0.7f), smooth.PointAtFraction(0.8f));
  EXPECT_NEAR(d1, d2, 0.02f * d1);

  SplinePath bezier({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, PathType::CubicBezier);
  // Four points make one cubic segment: two ends and two handles, which the curve doesn't pass
  // through.
  EXPECT_EQ(bezier.SegmentCount(), 1);
  // At 0.5 the weights are 1/8, 3/8, 3/8, 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 = 0.75.
  EXPECT_NEAR(Distance(bezier.PointAtParameter(0.5f), {0.5f, 0.75f, 0}), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(bezier.PointAtFraction(1.0f), {1, 0, 0}), 0.0f, 1e-5f);
}

// The path is 8 units long and followed at 4 units a second, so the ride takes 2 s. Its points are
// local to Path, which stands at x = 10, so every expected world position is shifted by 10.
TEST_F(TweenTest, FollowerReachesTheEndOnceAndRaisesItsEvent) {
  const char* json = R"({ "name": "Level", "children": [
      { "name": "Path", "position": [10, 0, 0], "components": [
          { "type": "SplineComputer", "points": [[0, 0, 0], [4, 0, 0], [4, 4, 0]], "splineType": "Linear" } ] },
      { "name": "Car", "components": [
          { "type": "SplineFollower", "spline": {"ref": "Path"}, "followSpeed": 4, "follow": false,
            "onEndReached": [ {"target": {"ref": "Car"}, "method": "Hit"} ] },
          { "type": "TweenProbe" } ] } ] })";
  std::vector<std::string> problems;
  ASSERT_NE(game.InstantiateJson(json, &problems, "ride.json"), nullptr) << (problems.empty() ? "" : problems[0]);
  GameObject* car = game.Find("Car");
  auto* follower = car->GetComponent<SplineFollower>();
  auto* probe = car->GetComponent<TweenProbe>();
  int codeListener = 0;
  follower->onEndReached.AddListener([&] { ++codeListener; });
  // With follow set to false in the JSON the follower must stay at 0 until StartFollowing is
  // called.
  game.Seconds(0.5);
  EXPECT_EQ(follower->GetPercent(), 0.0);
  follower->StartFollowing();
  // No frame has run since StartFollowing, so the call itself has to put the car on the path's
  // start.
  EXPECT_NEAR(Distance(car->transform()->position(), {10, 0, 0}), 0.0f, 1e-5f);
  game.Seconds(0.5);
  EXPECT_NEAR(follower->GetPercent(), 0.25, 0.02);
  EXPECT_NEAR(Distance(car->transform()->position(), {12, 0, 0}), 0.0f, 0.1f);
  EXPECT_NEAR(Dot(car->transform()->forward(), Vec3::Right()), 1.0f, 1e-3f) << "faces along the path";
  // Brings the ride to 3 s, a second more than it needs, so an end event raised again on later
  // frames would show in both counts.
  game.Seconds(2.5);
  EXPECT_NEAR(Distance(car->transform()->position(), {14, 4, 0}), 0.0f, 1e-4f);
  EXPECT_EQ(follower->GetPercent(), 1.0);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(codeListener, 1);
}

// After 5 s of 2 s runs, Loop has reached the end at 2 s and 4 s. PingPong reached the end at 2 s
// and the beginning at 4 s. Both are then half-way through a run, where InOutSine gives 0.5.
TEST_F(TweenTest, FollowerWrapModesAndDurations) {
  struct Case {
    SplineFollower::Wrap wrap;
    float seconds;
    int endEvents, beginEvents;
    double percent;
  };
  // A 2 s run end to end, eased; followed for 5 s.
  const Case kCases[] = {
      {SplineFollower::Wrap::Default, 5.0f, 1, 0, 1.0},
      {SplineFollower::Wrap::Loop, 5.0f, 2, 0, 0.5},
      {SplineFollower::Wrap::PingPong, 5.0f, 1, 1, 0.5},
  };
  for (const Case& c : kCases) {
    GameObject* path = Spawn("Path");
    auto* spline = path->AddComponent<SplineComputer>();
    spline->points = {{0, 0, 0}, {0, 0, 10}};
    spline->splineType = PathType::Linear;
    GameObject* rider = Spawn("Rider");
    // The rider stays inactive until its fields and listeners are set, so that the follower
    // doesn't begin with default values.
    rider->SetActive(false);
    auto* f = rider->AddComponent<SplineFollower>();
    f->spline = spline;
    f->followDuration = 2.0f;
    f->ease = Ease::InOutSine;
    f->wrapMode = c.wrap;
    int ends = 0, begins = 0;
    f->onEndReached.AddListener([&] { ++ends; });
    f->onBeginningReached.AddListener([&] { ++begins; });
    rider->SetActive(true);
    game.Seconds(c.seconds);
    EXPECT_EQ(ends, c.endEvents) << EnumToString(c.wrap);
    EXPECT_EQ(begins, c.beginEvents) << EnumToString(c.wrap);
    // Half-way through the run the eased percent moves about 0.013 a frame, so 0.03 allows for
    // roughly two frames.
    EXPECT_NEAR(f->GetPercent(), c.percent, 0.03) << EnumToString(c.wrap);
    Destroy(path);
    Destroy(rider);
    // Destroyed objects go at the end of a frame; running one clears them before the next case
    // spawns the same names.
    game.Frames(1);
  }
}

// A Self turn is multiplied on the right of the car's rotation and a World turn on the left. The
// two x-axis cases differ only in that order. The axis {0, 0, 2} must still turn 45 degrees, so
// its length may not scale the rate.
TEST_F(TweenTest, SpinnerTurnsAtItsRate) {
  // Every tyre sits under a car turned 90 degrees about y, so own and world axes differ.
  const Quat car = Quat::Euler(0, 90, 0);
  struct Case {
    Vec3 axis;
    float rate;
    Space space;
    Quat expectedWorld;
  };
  const Case kCases[] = {
      {{0, 1, 0}, 90.0f, Space::Self, car * Quat::AngleAxis(90, Vec3::Up())},
      {{0, 0, 2}, -45.0f, Space::Self, car * Quat::AngleAxis(-45, Vec3::Forward())},
      {{1, 0, 0}, 30.0f, Space::Self, car * Quat::AngleAxis(30, Vec3::Right())},
      {{1, 0, 0}, 30.0f, Space::World, Quat::AngleAxis(30, Vec3::Right()) * car},
  };
  for (const Case& c : kCases) {
    GameObject* parent = Spawn("Car");
    parent->transform()->SetRotation(car);
    GameObject* tyre = Spawn("Tyre");
    tyre->transform()->SetParent(parent->transform(), false);
    auto* s = tyre->AddComponent<Spinner>();
    s->axis = c.axis;
    s->degreesPerSecond = c.rate;
    s->space = c.space;
    // Sixty frames are one second, so each tyre has turned by its rate in degrees. At 30 degrees a
    // second one frame is 0.5 degrees, so the 0.3 tolerance would still catch a frame lost or
    // added.
    game.Frames(60);
    EXPECT_NEAR(Quat::Angle(tyre->transform()->rotation(), c.expectedWorld), 0.0f, 0.3f) << c.rate;
    s->SetEnabled(false);
    Quat stopped = tyre->transform()->rotation();
    game.Frames(30);
    // Compared exactly: a disabled spinner may not write even a tiny turn.
    EXPECT_EQ(tyre->transform()->rotation(), stopped);
    Destroy(parent);
    game.Frames(1);
  }
}

}  // namespace
}  // namespace tween_test
