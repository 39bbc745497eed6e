// Tween timelines, loops, punches, shakes, sequences, ids, time scale, integer rounding, callbacks and lifetime.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"

namespace tween_test {
namespace {

using namespace engine;

// Restart ends at the tween's end value, Yoyo at the end value after an odd number of loops and at
// the start after an even one, and Incremental adds the whole distance each loop, so 4 loops reach
// x = 4.
TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
  struct Case {
    int loops;
    LoopType type;
    float endX;
  };
  const Case kCases[] = {
      {1, LoopType::Restart, 1}, {2, LoopType::Yoyo, 0},        {3, LoopType::Yoyo, 1},
      {3, LoopType::Restart, 1}, {3, LoopType::Incremental, 3}, {4, LoopType::Incremental, 4},
  };
  for (const Case& c : kCases) {
    GameObject* go = Spawn("Box");
    int steps = 0, completes = 0;
    Tween t = DOLocalMoveX(go->transform(), 1.0f, 0.5f)
                  ->SetEase(Ease::Linear)
                  ->SetLoops(c.loops, c.type)
                  ->OnStepComplete([&] { ++steps; })
                  ->OnComplete([&] { ++completes; });
    // Duration() without an argument counts all the loops: 4 loops of 0.5 s give 2 s.
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f * float(c.loops));
    // The extra half second would expose a step or complete callback that fires again after the
    // end.
    game.Seconds(0.5 * c.loops + 0.5);
    EXPECT_NEAR(go->transform()->localPosition().x, c.endX, 1e-5f) << c.loops << " " << EnumToString(c.type);
    // The last loop raises OnStepComplete too, besides the single OnComplete.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive()) << "auto-kill after the last loop";
  }
}

// On the way back the curve is read in reverse, not eased afresh. 1.75 s is 0.25 s from the end,
// so x is 0.25 squared = 0.0625 as on the way out; a fresh InQuad from the far end would give 1 -
// 0.5625 = 0.4375.
TEST_F(TweenTest, YoyoGoesBackAlongTheSameCurve) {
  GameObject* go = Spawn("Box");
  Tween t = DOLocalMoveX(go->transform(), 1.0f, 1.0f)->SetEase(Ease::InQuad)->SetLoops(2, LoopType::Yoyo);
  // Goto writes the value at once, so x can be read without running a frame.
  t.Goto(0.25f);
  float forward = go->transform()->localPosition().x;
  t.Goto(1.75f);
  EXPECT_NEAR(go->transform()->localPosition().x, forward, 1e-5f);
  EXPECT_NEAR(forward, 0.0625f, 1e-5f);
}

TEST_F(TweenTest, EndlessLoopsRunAWholeMinute) {
  GameObject* mover = Spawn("Mover");
  GameObject* hurdle = Spawn("Hurdle");
  int moverSteps = 0, hurdleSteps = 0, completes = 0;
  float minX = 1e9f, maxX = -1e9f;
  Tween yoyo = DOLocalMoveX(mover->transform(), 2.0f, 0.5f)
                   ->SetLoops(-1, LoopType::Yoyo)
                   ->SetEase(Ease::OutBack)
                   ->OnStepComplete([&] { ++moverSteps; })
                   ->OnComplete([&] { ++completes; })
                   ->OnUpdate([&] {
                     float x = mover->transform()->localPosition().x;
                     minX = std::min(minX, x);
                     maxX = std::max(maxX, x);
                   });
  // A hurdle's loop: delay, move, pause, back again, for ever.
  Sequence seq = DOTween::Sequence();
  seq.Append(DOLocalMoveY(hurdle->transform(), 3.0f, 1.0f)->SetDelay(0.25f)->SetEase(Ease::OutBack))
      .AppendInterval(0.25f)
      .SetLoops(-1, LoopType::Yoyo)
      .OnStepComplete([&] { ++hurdleSteps; });
  // Passing false leaves the loops out, as an endless sequence has no useful total. One loop is
  // the nested tween's delay 0.25, its move 1 and the pause 0.25.
  EXPECT_FLOAT_EQ(seq.Duration(false), 1.5f);
  game.Seconds(60.0);
  EXPECT_TRUE(yoyo.IsActive());
  EXPECT_TRUE(seq.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_NEAR(moverSteps, 120, 1);
  EXPECT_NEAR(hurdleSteps, 40, 1);
  // OnUpdate sees one position a frame, so the lowest value seen may lie a little above 0.
  EXPECT_NEAR(minX, 0.0f, 0.2f);
  EXPECT_GT(maxX, 2.0f) << "out-back overshoots";
  // The standard OutBack peaks about 10 percent past its end, here near x = 2.2.
  EXPECT_LT(maxX, 2.5f);
  float y = hurdle->transform()->localPosition().y;
  EXPECT_GE(y, -0.5f);
  EXPECT_LE(y, 3.5f);
}

// A punch is an offset that swings around the start value and dies out, so the scale may go up to
// 1 + 0.4 but has to finish at exactly 1.
TEST_F(TweenTest, PunchScaleSpringsBackToTheStartScale) {
  GameObject* go = Spawn("Platform");
  go->transform()->SetLocalScale({1, 1, 1});
  // Start values outside the expected range, so that the first update replaces both.
  float maxX = 0, minX = 9;
  int completes = 0;
  DOPunchScale(go->transform(), {0.4f, 0.4f, 0.4f}, 0.3f, 10, 1.0f)
      ->OnUpdate([&] {
        float x = go->transform()->localScale().x;
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
      })
      ->OnComplete([&] { ++completes; });
  game.Seconds(0.5);
  // Exact equality is meant: a small leftover would add up over repeated punches.
  EXPECT_EQ(go->transform()->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(completes, 1);
  EXPECT_GT(maxX, 1.3f);
  EXPECT_LE(maxX, 1.4f + 1e-5f);
  EXPECT_LT(minX, 1.0f) << "elasticity 1 swings back past the start";
}

// The shake may move the object by at most its strength of 15, and with fade-out on, as the last
// argument asks, the offsets in the last quarter must be less than half of those in the first.
TEST_F(TweenTest, FadingShakeComesBackToItsStart) {
  GameObject* go = Spawn("Gift");
  const Vec3 start{2, 3, 4};
  go->transform()->SetLocalPosition(start);
  float early = 0, late = 0, worst = 0;
  Tween t = DOShakePosition(go->transform(), 1.0f, 15.0f, 15, 90.0f, false, true);
  // Set in a statement of its own because the callback reads t, which has to hold the finished
  // handle by then.
  t.OnUpdate([&] {
    float d = Distance(go->transform()->localPosition(), start);
    float e = t.Elapsed();
    worst = std::max(worst, d);
    if (e < 0.25f) early = std::max(early, d);
    if (e > 0.75f) late = std::max(late, d);
  });
  game.Seconds(1.2);
  EXPECT_EQ(go->transform()->localPosition(), start);
  EXPECT_LE(worst, 15.0f + 1e-3f);
  EXPECT_GT(early, 5.0f);
  EXPECT_LT(late, early * 0.5f) << "fade-out dies down";
}

// Each 0.5 s loop must put the object back before OnStepComplete runs, or an endless shake would
// wander off. In 2.1 s there are four loop ends.
TEST_F(TweenTest, RestartingShakeEndsEveryLoopAtTheStart) {
  GameObject* go = Spawn("Gift");
  go->transform()->SetLocalPosition({1, 1, 1});
  std::vector<Vec3> atLoopEnds;
  DOShakePosition(go->transform(), 0.5f, 15.0f, 15, 90.0f, false, true)
      ->SetLoops(-1, LoopType::Restart)
      ->OnStepComplete([&] { atLoopEnds.push_back(go->transform()->localPosition()); });
  game.Seconds(2.1);
  // Also keeps the loop below from passing on an empty list.
  ASSERT_GE(atLoopEnds.size(), 3u);
  for (Vec3 p : atLoopEnds) EXPECT_NEAR(Distance(p, {1, 1, 1}), 0.0f, 1e-4f);
}

// Before the prepend, the move fills 0 to 0.5, the joined scale 0 to 0.25, and the interval ends
// at 0.75, where B sits. PrependInterval then shifts it all by 0.2, so A fires at 0.2 and B at
// 0.95, the very end of the loop.
TEST_F(TweenTest, SequenceWithIntervalsHasItsLengthAndCallbackOrder) {
  GameObject* go = Spawn("Box");
  std::vector<std::string> log;
  std::vector<float> at;
  // Adds to both lists together, so at[i] is the time of log[i].
  auto note = [&](const char* what) {
    log.push_back(what);
    at.push_back(Time::time());
  };
  Sequence s = DOTween::Sequence();
  s.AppendCallback([&] { note("A"); })
      .Append(DOLocalMoveX(go->transform(), 1.0f, 0.5f)->OnStart([&] { note("move start"); })->OnComplete([&] {
        note("move end");
      }))
      .Join(DOScale(go->transform(), 2.0f, 0.25f))
      .AppendInterval(0.25f)
      .AppendCallback([&] { note("B"); })
      .PrependInterval(0.2f)
      .SetLoops(2, LoopType::Restart)
      .OnStepComplete([&] { note("loop"); })
      .OnComplete([&] { note("done"); });
  EXPECT_FLOAT_EQ(s.Duration(false), 0.95f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.9f);
  game.Seconds(2.5);
  // A nested tween starts once; later loops replay it from its start values.
  const std::vector<std::string> expected = {"A", "move start", "move end", "B",    "loop",
                                             "A", "move end",   "B",        "loop", "done"};
  EXPECT_EQ(log, expected);
  // The fixed indexes below would read past the end if a callback were missing, so the test stops
  // here in that case.
  ASSERT_EQ(at.size(), expected.size());
  const float frame = 1.0f / 60.0f;
  // A callback can only fire on a frame, hence up to one frame late. Indexes 0, 3 and 9 are the
  // first A, the first B and done.
  EXPECT_NEAR(at[0], 0.2f, frame + 1e-4f);
  EXPECT_NEAR(at[3], 0.95f, frame + 1e-4f);
  EXPECT_NEAR(at[9], 1.9f, frame + 1e-4f);
  EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-5f);
  EXPECT_FALSE(s.IsActive());
}

// The way back runs the whole timeline in reverse: the last tween unwinds first, and x may not
// move until y is back at 0.
TEST_F(TweenTest, YoyoSequencePlaysItsTweensBackwards) {
  GameObject* go = Spawn("Box");
  Sequence s = DOTween::Sequence();
  s.Append(DOLocalMoveX(go->transform(), 1.0f, 0.5f)->SetEase(Ease::Linear))
      .Append(DOLocalMoveY(go->transform(), 1.0f, 0.5f)->SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  s.Goto(0.75f);
  EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(go->transform()->localPosition().y, 0.5f, 1e-5f);
  s.Goto(1.75f, true);  // a quarter of the way into the way back: y is down again, x half-way home
  EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-5f);
  EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 1e-5f);
  // The true passed to Goto leaves the sequence playing, so these frames finish the last 0.25 s
  // and bring x home.
  game.Seconds(2.5);
  EXPECT_NEAR(go->transform()->localPosition().x, 0.0f, 1e-5f);
}

// Linear easing makes the positions in the table below plain ratios of time, such as 0.4 / 0.5 =
// 0.8.
Tween Lin(Tween t) { return t.SetEase(Ease::Linear); }

// Each builder is checked twice, by the sequence's length and by the position at 0.4 s, since a
// misplaced item can still leave the length right.
TEST_F(TweenTest, SequenceBuildersPlaceTheirItems) {
  struct Case {
    const char* name;
    std::function<void(Sequence, Transform*)> build;
    float duration;
    Vec3 at04;  // local position 0.4 s in
  };
  // Join starts with the item before it, so y is at 0.4 / 1.0 and the longer tween sets the
  // length. Insert at 0.3 leaves 0.1 s of the move, giving 0.1 / 0.5 = 0.2. Prepend pushes x back
  // by 0.2, so y is done and x is at 0.2 / 0.5 = 0.4.
  const Case kCases[] = {
      {"append",
       [](Sequence s, Transform* t) { s.Append(Lin(DOLocalMoveX(t, 1, 0.5f))).Append(Lin(DOLocalMoveY(t, 1, 0.25f))); },
       0.75f,
       {0.8f, 0, 0}},
      {"join",
       [](Sequence s, Transform* t) { s.Append(Lin(DOLocalMoveX(t, 1, 0.5f))).Join(Lin(DOLocalMoveY(t, 1, 1.0f))); },
       1.0f,
       {0.8f, 0.4f, 0}},
      {"insert", [](Sequence s, Transform* t) { s.Insert(0.3f, Lin(DOLocalMoveX(t, 1, 0.5f))); }, 0.8f, {0.2f, 0, 0}},
      {"prepend",
       [](Sequence s, Transform* t) { s.Append(Lin(DOLocalMoveX(t, 1, 0.5f))).Prepend(Lin(DOLocalMoveY(t, 1, 0.2f))); },
       0.7f,
       {0.4f, 1, 0}},
      {"intervals",
       [](Sequence s, Transform* t) {
         // The move begins only at 1.5 s, after both intervals, so at 0.4 s nothing has moved.
         s.AppendInterval(1.0f).Append(Lin(DOLocalMoveX(t, 1, 0.5f))).PrependInterval(0.5f);
       },
       2.0f,
       {0, 0, 0}},
  };
  for (const Case& c : kCases) {
    GameObject* go = Spawn(c.name);
    Sequence s = DOTween::Sequence();
    c.build(s, go->transform());
    EXPECT_FLOAT_EQ(s.Duration(), c.duration) << c.name;
    s.Goto(0.4f);
    Vec3 p = go->transform()->localPosition();
    EXPECT_NEAR(Distance(p, c.at04), 0.0f, 0.1f) << c.name << " " << p.x << "," << p.y;
  }
}

// The inner sequence lasts 0.5 s and the outer loop 0.75 s, so three loops take 2.25 s. The inner
// callback has to fire again in each of them.
TEST_F(TweenTest, NestedSequenceReplaysWithEachOuterLoop) {
  GameObject* go = Spawn("Box");
  int innerStarts = 0, pauses = 0, steps = 0;
  Sequence inner = DOTween::Sequence();
  inner.AppendCallback([&] { ++innerStarts; }).Append(Lin(DOLocalMoveX(go->transform(), 1, 0.5f)));
  Sequence outer = DOTween::Sequence();
  outer.Append(inner).AppendInterval(0.25f).SetLoops(3, LoopType::Restart).OnStepComplete([&] { ++steps; });
  outer.OnUpdate([&] {
    // In each loop's pause the inner move has ended; each new loop starts it from 0 again.
    float e = outer.Elapsed(false);
    // Elapsed(false) is the time within the current loop, so this window comes round in every
    // loop, about nine frames each time.
    if (e > 0.55f && e < 0.7f) {
      ++pauses;
      EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.0f);
    }
    // Here a rewound linear move is between 0.1 and 0.2; without the rewind x would still be 1
    // from the loop before.
    if (e > 0.05f && e < 0.1f) {
      EXPECT_LT(go->transform()->localPosition().x, 0.25f);
    }
  });
  EXPECT_FLOAT_EQ(outer.Duration(), 2.25f);
  game.Seconds(2.5);
  EXPECT_EQ(innerStarts, 3);
  EXPECT_EQ(steps, 3);
  // Shows that the checks inside OnUpdate did run.
  EXPECT_GE(pauses, 3);
  EXPECT_FALSE(inner.IsActive()) << "killed with its outer sequence";
}

// From swaps the ends: the given 0 becomes the start and the present scale of 1 the end. The start
// is written during the call, before a frame or the delay, so a button popping in doesn't flash at
// full size.
TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnce) {
  GameObject* go = Spawn("Button");
  DOScale(go->transform(), 0.0f, 0.2f)->From()->SetDelay(0.1f);
  EXPECT_EQ(go->transform()->localScale(), Vec3(0, 0, 0));
  // Three frames are 0.05 s, half of the 0.1 s delay.
  game.Frames(3);
  EXPECT_EQ(go->transform()->localScale(), Vec3(0, 0, 0)) << "still waiting for its delay";
  game.Seconds(0.5);
  EXPECT_EQ(go->transform()->localScale(), Vec3(1, 1, 1));
}

// Integer and string ids both select tweens, and Kill returns how many it ended. Object C carries
// tweens with id 12, with "glow" and with no id, so killing one must spare its neighbours on the
// same target.
TEST_F(TweenTest, KillByIdStopsOnlyItsTweens) {
  GameObject* a = Spawn("A");
  GameObject* b = Spawn("B");
  GameObject* c = Spawn("C");
  Tween ta = DOLocalMoveX(a->transform(), 1, 1)->SetId(11);
  Tween tb = DOLocalMoveX(b->transform(), 1, 1)->SetId(11);
  Tween tc = DOLocalMoveX(c->transform(), 1, 1)->SetId(12);
  DOLocalMoveY(c->transform(), 1, 1)->SetId("glow");
  Tween plain = DOLocalMoveZ(c->transform(), 1, 1);
  game.Frames(3);
  EXPECT_TRUE(DOTween::IsTweening(11));
  EXPECT_EQ(DOTween::Kill(11), 2);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_FALSE(DOTween::IsTweening(11));
  EXPECT_EQ(DOTween::Kill("glow"), 1);
  EXPECT_TRUE(tc.IsActive());
  EXPECT_TRUE(plain.IsActive());
  // Taken after the kill and compared exactly later: a kill without completion neither finishes
  // nor rewinds.
  float ax = a->transform()->localPosition().x;
  game.Seconds(1.1);
  EXPECT_EQ(a->transform()->localPosition().x, ax) << "a killed tween stays where it was";
  EXPECT_NEAR(c->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(c->transform()->localPosition().z, 1.0f, 1e-5f);
}

// The shortcuts such as DOLocalMoveX register the transform as target by themselves, so DOKill
// finds both the move and the scale.
TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  GameObject* a = Spawn("A");
  GameObject* b = Spawn("B");
  DOLocalMoveX(a->transform(), 1, 1);
  DOScale(a->transform(), 2, 1);
  Tween other = DOLocalMoveX(b->transform(), 1, 1);
  EXPECT_EQ(DOKill(a->transform()), 2);
  EXPECT_FALSE(DOTween::IsTweening(a->transform()));
  EXPECT_TRUE(DOTween::IsTweening(b->transform()));
  EXPECT_TRUE(other.IsActive());
  // A target that is no engine object (a material) is matched by its address.
  struct Material {
    Color color;
  } glow, plain;
  // To knows only a getter and a setter, so SetTarget is what makes the tween findable by &glow.
  DOTween::To([&] { return glow.color; }, [&](Color c) { glow.color = c; }, Color::Green(), 1.0f)->SetTarget(&glow);
  Tween kept = DOTween::To([&] { return plain.color; }, [&](Color c) { plain.color = c; }, Color::Green(), 1.0f)
                   ->SetTarget(&plain);
  EXPECT_EQ(DOTween::Kill(&glow), 1);
  EXPECT_FALSE(DOTween::IsTweening(&glow));
  EXPECT_TRUE(kept.IsActive());
}

// SetUpdate(true) puts a tween on unscaled time. A scaled tween at time scale 0 is frozen, not
// ended: it stays active and goes on once the scale returns.
TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
  GameObject* go = Spawn("Fade");
  Time::SetTimeScale(0.0f);
  Tween scaled = DOLocalMoveX(go->transform(), 1, 0.25f);
  Tween unscaled = DOLocalMoveY(go->transform(), 1, 0.25f)->SetUpdate(true);
  bool called = false;
  // No flag is given, yet the call must come while the scale is 0, so delayed calls ignore time
  // scale by default.
  DOVirtual::DelayedCall(0.1f, [&] { called = true; });
  game.Seconds(0.5);
  EXPECT_EQ(go->transform()->localPosition().x, 0.0f);
  EXPECT_NEAR(go->transform()->localPosition().y, 1.0f, 1e-5f);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_TRUE(called);
  int fixedSteps = 0;
  DOLocalMoveZ(go->transform(), 1, 0.1f)->SetUpdate(UpdateType::Fixed)->OnUpdate([&] { ++fixedSteps; });
  game.Seconds(0.2);
  EXPECT_EQ(fixedSteps, 0) << "no fixed steps run at time scale 0";
  Time::SetTimeScale(1.0f);
  game.Seconds(0.5);
  EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(go->transform()->localPosition().z, 1.0f, 1e-5f);
  // 0.1 s divided into steps of 0.02 s.
  EXPECT_EQ(fixedSteps, 5) << "one update per 0.02 s fixed step";
}

// Halves go to the even neighbour: 12.5 gives 12, 1.5 gives 2, -0.5 gives 0. Rounding halves away
// from zero would show 13 and 63 in the first case.
TEST_F(TweenTest, IntegerTweenEndsAndStepsRoundHalfToEven) {
  struct Case {
    float from, to;
    int first, last;
  };
  const Case kCases[] = {
      {12.5f, 62.5f, 12, 62}, {0.5f, 1.5f, 0, 2}, {2.5f, 3.5f, 2, 4}, {-1.5f, -0.5f, -2, 0}, {50, 75, 50, 75}};
  for (const Case& c : kCases) {
    // A value no case expects, so a callback that never ran can't pass.
    int seen = 12345;
    Tween t = DOVirtual::Int(c.from, c.to, 1.0f, [&](int v) { seen = v; });
    t.Goto(0.0f);
    EXPECT_EQ(seen, c.first) << c.from;
    t.Goto(1.0f);
    EXPECT_EQ(seen, c.last) << c.to;
  }
  // Values between the ends round the same way: 1.5 → 2, 0.5 → 0.
  int value = 0;
  // Half-way from 0 to 3 is 1.5, which rounds to 2.
  Tween t = DOTween::To([&] { return value; }, [&](int v) { value = v; }, 3, 1.0f)->SetEase(Ease::Linear);
  t.Goto(0.5f);
  EXPECT_EQ(value, 2);
  int small = 0;
  Tween u = DOTween::To([&] { return small; }, [&](int v) { small = v; }, 1, 1.0f)->SetEase(Ease::Linear);
  u.Goto(0.5f);
  EXPECT_EQ(small, 0);
  // A float end value (a fill of 0.625 as a percentage) rounds the same way.
  int percent = 0;
  // The end value is 62.5 and must stay a float until it is rounded; it then gives 62.
  Tween w = DOTween::To([&] { return percent; }, [&](int v) { percent = v; }, 0.625f * 100.0f, 1.0f);
  w.Complete();
  EXPECT_EQ(percent, 62);
}

// Tweens are created in the order 0, 1, 2 but last 0.3, 0.1 and 0.2 s, so completing by time gives
// 1, 2, 0. Auto-kill raises OnKill once for each.
TEST_F(TweenTest, CompletionCallbacksFireOnceInTimeOrder) {
  std::vector<int> order;
  int killed = 0;
  float v[3] = {0, 0, 0};
  const float durations[3] = {0.3f, 0.1f, 0.2f};
  for (int i = 0; i < 3; ++i)
    DOTween::To([&v, i] { return v[i]; }, [&v, i](float x) { v[i] = x; }, 1.0f, durations[i])
        ->OnComplete([&order, i] { order.push_back(i); })
        ->OnKill([&killed] { ++killed; });
  // Kill with completion: its OnComplete once, then OnKill.
  std::vector<std::string> log;
  float w = 0;
  Tween t = DOTween::To([&] { return w; }, [&](float x) { w = x; }, 5.0f, 10.0f)
                ->OnComplete([&] { log.push_back("complete"); })
                ->OnKill([&] { log.push_back("kill"); });
  // Kill(true) jumps to the end value first, so w is 5 although the tween lasts 10 s and no frame
  // has run. The second call finds a dead handle and may not raise either callback again.
  t.Kill(true);
  t.Kill(true);
  EXPECT_EQ(w, 5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
  game.Seconds(1.0);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(killed, 3);
}

// Callbacks run while the tweens are being updated, so killing, creating or restarting one there
// must not disturb that pass.
TEST_F(TweenTest, CallbacksMayStartAndKillTweensIncludingTheirOwn) {
  GameObject* go = Spawn("Box");
  int updates = 0, chained = 0;
  // Declared before it is assigned so that the lambda can capture it by reference; the handle is
  // valid by the time the callback runs.
  Tween self;
  self = DOLocalMoveX(go->transform(), 1, 1)->OnUpdate([&] {
    ++updates;
    self.Kill();
  });
  Tween victim = DOLocalMoveY(go->transform(), 1, 1);
  DOLocalMoveZ(go->transform(), 1, 0.1f)->OnComplete([&] {
    victim.Kill();
    DOScale(go->transform(), 3.0f, 0.1f)->OnComplete([&] { ++chained; });
  });
  Tween restarting;
  int restarts = 0;
  float r = 0;
  restarting = DOTween::To([&] { return r; }, [&](float x) { r = x; }, 1.0f, 0.1f)->OnComplete([&] {
    // Restarting inside OnComplete must save the tween from auto-kill. Completions 1 and 2 restart
    // it, the third doesn't, so it ends dead with restarts at 3.
    if (++restarts < 3) restarting.Restart();
  });
  game.Seconds(1.0);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  // The victim had about 0.1 s of its 1 s, so y must still be low after the full second.
  EXPECT_LT(go->transform()->localPosition().y, 0.3f);
  EXPECT_EQ(chained, 1);
  EXPECT_NEAR(go->transform()->localScale().x, 3.0f, 1e-5f);
  EXPECT_EQ(restarts, 3);
  EXPECT_FALSE(restarting.IsActive());
}

// A tween whose target goes away is killed without completing: OnKill once, no OnComplete and no
// further updates. That holds for playing, paused, generic and nested tweens.
TEST_F(TweenTest, TargetDestroyedMidTweenEndsQuietly) {
  GameObject* go = Spawn("Doomed");
  GameObject* other = Spawn("Other");
  int updates = 0, completes = 0, kills = 0, seqCompletes = 0, seqKills = 0;
  Tween t = DOMove(go->transform(), {5, 0, 0}, 1.0f)
                ->OnUpdate([&] { ++updates; })
                ->OnComplete([&] { ++completes; })
                ->OnKill([&] { ++kills; });
  float value = 0;
  // The getter reaches through go, so SetTarget is needed to end the tween before it reads a
  // destroyed object.
  Tween generic = DOTween::To([&] { return go->transform()->localScale().x; }, [&](float x) { value = x; }, 2.0f, 1.0f)
                      ->SetTarget(go);
  Tween paused = DOScale(go->transform(), 2.0f, 1.0f);
  paused.Pause();
  Sequence s = DOTween::Sequence();
  // At 0.3 s the first item is over and the one on go is running. Losing that one target ends the
  // whole sequence, though the other object lives on.
  s.Append(DOLocalMoveX(other->transform(), 1, 0.2f)).Append(DOLocalMoveX(go->transform(), 1, 0.5f));
  s.OnComplete([&] { ++seqCompletes; }).OnKill([&] { ++seqKills; });
  game.Seconds(0.3);
  Destroy(go);
  game.Frames(1);  // the object goes at the end of this frame
  int before = updates;
  game.Seconds(1.0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(generic.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(updates, before);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(seqCompletes, 0);
  EXPECT_EQ(seqKills, 1);
}

// A handle to an ended tween stays usable: calls on it do nothing, chained setters still return
// something to chain on, and Duration gives 0. A default-made handle behaves the same way.
TEST_F(TweenTest, StaleHandlesAreHarmless) {
  GameObject* go = Spawn("Box");
  Tween old = DOLocalMoveX(go->transform(), 1, 0.1f);
  game.Seconds(0.3);
  ASSERT_FALSE(old.IsActive());
  // The recycled slot now holds a new tween; the old handle must not reach it.
  Tween fresh = DOLocalMoveY(go->transform(), 1, 1.0f);
  old.Kill();
  old.Pause();
  // Had these calls reached the new tween, it would now wait for a delay and fail the test on
  // completing.
  old->SetLoops(5)->SetDelay(1)->OnComplete([] { FAIL(); });
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(old.Duration(), 0.0f);
  Tween empty;
  empty.Kill();
  EXPECT_FALSE(empty.IsActive());
}

// The move along z waits 0.5 s and ends at 1.9 s. SetRelative makes 2 a distance rather than a
// position, and two Incremental loops add it twice, so x ends at 4.
TEST_F(TweenTest, DelayWaitsOnceAndRelativeAddsToTheStart) {
  GameObject* go = Spawn("Table");
  go->transform()->SetLocalPosition({0, 0, 4});
  float startedAt = -1;
  DOLocalMoveZ(go->transform(), 0, 1.4f)->SetDelay(0.5f)->SetEase(Ease::InOutBack)->OnStart([&] {
    startedAt = Time::time();
  });
  DOLocalMoveX(go->transform(), 2, 0.5f)->SetRelative()->SetLoops(2, LoopType::Incremental);
  game.Seconds(0.4);
  EXPECT_EQ(go->transform()->localPosition().z, 4.0f);
  game.Seconds(2.0);
  // OnStart comes when the delay is over, not when the tween is created.
  EXPECT_NEAR(startedAt, 0.5f, 1.0f / 60.0f + 1e-4f);
  EXPECT_NEAR(go->transform()->localPosition().z, 0.0f, 1e-5f);
  EXPECT_NEAR(go->transform()->localPosition().x, 4.0f, 1e-5f);
}

// The default mode turns the shorter way, so 270 degrees becomes -90. FastBeyond360 keeps the full
// angle: 720 * 0.625 = 450, which looks like 90.
TEST_F(TweenTest, FastRotationTakesTheShortWay) {
  GameObject* flag = Spawn("Flag");
  GameObject* spin = Spawn("Spin");
  DOLocalRotate(flag->transform(), {0, 0, 90}, 0.3f)->SetEase(Ease::Linear);
  DOLocalRotate(spin->transform(), {0, 0, 270}, 1.0f)->SetEase(Ease::Linear);
  GameObject* turner = Spawn("Beyond");
  Tween beyond =
      DOLocalRotate(turner->transform(), {0, 720, 0}, 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
  beyond.Goto(0.625f);  // 450 degrees into two whole turns
  EXPECT_NEAR(Quat::Angle(turner->transform()->localRotation(), Quat::Euler(0, 90, 0)), 0.0f, 0.2f);
  game.Frames(30);  // 0.5 s: the flag is done, the 270 turn went -90 the short way and is half-way
  EXPECT_NEAR(Quat::Angle(flag->transform()->localRotation(), Quat::Euler(0, 0, 90)), 0.0f, 0.2f);
  EXPECT_NEAR(Quat::Angle(spin->transform()->localRotation(), Quat::Euler(0, 0, -45)), 0.0f, 0.2f);
}

// Each update must read the colour afresh through the getter and change only alpha; writing back a
// colour saved at the start would undo the new red.
TEST_F(TweenTest, FadeTweensOnlyAlpha) {
  Color c{0.2f, 0.4f, 0.6f, 1.0f};
  DOTween::ToAlpha([&] { return c; }, [&](Color v) { c = v; }, 0.0f, 0.25f);
  game.Frames(3);
  c.r = 0.9f;  // someone else changes the colour meanwhile; the fade keeps it
  game.Seconds(0.5);
  EXPECT_EQ(c, Color(0.9f, 0.4f, 0.6f, 0.0f));
}

// The object's own position is the first point, so the legs are 3 and 1 units long and 4 s means
// one unit a second. At 3 s it stands at the corner; with equal time for each leg it would already
// be half-way up the second.
TEST_F(TweenTest, PathMovesThroughItsWaypointsAtEvenSpeed) {
  GameObject* spark = Spawn("Spark");
  int completes = 0;
  Tween t =
      DOPath(spark->transform(), {{3, 0, 0}, {3, 1, 0}}, 4.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; });
  t.Goto(3.0f, true);
  EXPECT_NEAR(Distance(spark->transform()->position(), {3, 0, 0}), 0.0f, 1e-4f);
  game.Seconds(1.5);
  EXPECT_NEAR(Distance(spark->transform()->position(), {3, 1, 0}), 0.0f, 1e-5f);
  EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace tween_test
