/*
 * Checks when delayed calls, coroutines and fixed steps run, by advancing a TestGame a set number
 * of frames or seconds and then reading what its components recorded. Waiter's routines append a
 * marker to `seen` as each wait ends, so the last marker tells how far a routine has got. Recorder
 * counts its pings in `calls` and writes to the shared Journal. Scheduling comes after at least
 * one frame has run, so step and frame counts are taken relative to a game already under way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "TestComponents.h"
#include "engine/core/Scheduler.h"
#include "engine/testing/TestGame.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

class Waiter : public Behaviour {
 public:
  std::vector<std::string> seen;
  bool flag = false;
  Routine Scaled() {
    co_await WaitForSeconds(0.5f);
    seen.push_back("scaled@" + std::to_string(Time::frameCount()));
  }
  Routine Realtime() {
    co_await WaitForSecondsRealtime(0.5f);
    seen.push_back("realtime@" + std::to_string(Time::frameCount()));
  }
  Routine Inner() {
    seen.push_back("inner-start");
    co_await NextFrame{};
    seen.push_back("inner-end");
  }
  Routine Outer() {
    seen.push_back("outer-start");
    co_await Inner();
    seen.push_back("outer-after-inner");
    // The lambda captures only `this` and so has nothing to destroy, which is why it may be
    // written inline. A predicate that owns something must be a named variable, as in Owning.
    co_await WaitUntil([this] { return flag; });
    seen.push_back("until");
    co_await WaitWhile([this] { return flag; });
    seen.push_back("while");
    co_await WaitForFixedUpdate{};
    // Asked at the moment of resumption: the marker shows whether the wait ended inside a fixed
    // step or only after it.
    seen.push_back(Engine::Current()->InFixedStep() ? "fixed-in-step" : "fixed-after-step");
  }
  // Waits on a predicate that shares ownership of `token`, as a tutorial's cycle state is shared with tweens.
  Routine Owning(std::shared_ptr<int> token) {
    auto ready = [token, this] { return flag && *token == 1; };
    co_await WaitUntil(ready);
    seen.push_back("owning");
  }
  Routine Forever() {
    // Never returns, so only the engine can end it. The tick is pushed after the wait, so the
    // number of ticks equals the number of frames lived through.
    for (;;) {
      co_await NextFrame{};
      seen.push_back("tick");
    }
  }
};

}  // namespace

GAPCAR_REFLECT(Waiter, engine::Behaviour) {}

TEST(Timing, DelayedCallsAndScaledWaitsLandOnTheSameFixedStepAtEveryFrameRateAndCancelStopsThem) {
  // Scheduled from a frame between two steps: the call and the wait come 25 steps (0.5 s) later, whatever the
  // frames are. Larger frames run several steps at once; the call still lands after the 25th.
  for (double frame : {1.0 / 30.0, 0.02, 1.0 / 60.0, 1.0 / 90.0, 1.0 / 144.0}) {
    SCOPED_TRACE(frame);
    engine::testing::TestGameOptions o;
    o.frameSeconds = frame;
    engine::testing::TestGame game(std::move(o));
    GameObject* go = game.Spawn("A");
    auto* r = go->AddComponent<Recorder>();
    auto* r2 = go->AddComponent<Recorder>();
    auto* w = go->AddComponent<Waiter>();
    game.Frames(3);
    Engine& e = game.engine();
    // All results below are differences from this count, because the warm-up frames have already
    // run a number of steps that depends on the frame length.
    const uint64_t scheduled = e.fixedStepCount();
    r->Invoke("Ping", 0.5f);
    r2->Invoke("Ping", 0.5f);
    w->StartCoroutine(w->Scaled());
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // Both recorders sit on the same object and wait for the same method name, so this also shows
    // that cancelling touches only the component it is called on.
    r2->CancelInvoke("Ping");
    EXPECT_FALSE(r2->IsInvoking("Ping"));
    uint64_t firedAfter = 0, resumedAfter = 0;
    // The bound only stops a hang: at 144 frames a second, 0.5 s is 72 frames, well under 200. If
    // something never fires its count stays 0 and fails the lower bound below.
    for (int i = 0; i < 200 && (!firedAfter || !resumedAfter); ++i) {
      game.Frames(1);
      if (r->calls && !firedAfter) firedAfter = e.fixedStepCount() - scheduled;
      if (!w->seen.empty() && !resumedAfter) resumedAfter = e.fixedStepCount() - scheduled;
    }
    // Steps run after the call within the same frame are counted too; at most a frame's worth.
    const uint64_t stepsPerFrame = uint64_t(std::ceil(frame / 0.02 - 1e-9));
    // With frames of 1/30 s the ratio is 1.67, so two steps may share a frame and 25 or 26 is
    // accepted. At 0.02 s and below it is one step, so exactly 25. The 1e-9 keeps a rounding error
    // just above a whole number from adding a step.
    EXPECT_GE(firedAfter, 25u);
    EXPECT_LE(firedAfter, 25u + stepsPerFrame - 1);
    EXPECT_GE(resumedAfter, 25u);
    EXPECT_LE(resumedAfter, 25u + stepsPerFrame - 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));
    EXPECT_EQ(r2->calls, 0);
  }
}

TEST(Timing, ADelayedCallRunsRightAfterItsStepEvenInAFrameOfSeveralSteps) {
  engine::testing::TestGameOptions o;
  o.frameSeconds = 0.1;  // five steps a frame
  engine::testing::TestGame game(std::move(o));
  auto* r = game.Spawn("A")->AddComponent<Recorder>();
  game.Frames(1);
  Engine& e = game.engine();
  const uint64_t at = e.fixedStepCount();
  uint64_t ranAfter = 0;
  // Reads the count while the call is running. Read after the frame it would be 5 whatever the
  // call's place among the steps.
  r->onPing = [&] { ranAfter = e.fixedStepCount() - at; };
  // 0.04 s is two steps of 0.02 s, so the call is due in the middle of the frame.
  r->Invoke("Ping", 0.04f);
  game.Frames(1);
  EXPECT_EQ(ranAfter, 2u) << "between the second and the third step of the frame";
  r->Invoke("NoSuchMethod", 0.1f);  // a content error, logged, never a crash
  // Without a name, IsInvoking asks about any pending call, so nothing was queued for the unknown
  // method.
  EXPECT_FALSE(r->IsInvoking());
}

TEST(Timing, DelayedCallsScheduledByDelayedCallsAndRepeating) {
  engine::testing::TestGame game;
  auto* r = game.Spawn("A")->AddComponent<Recorder>();
  r->id = "a";
  game.Frames(1);
  Journal().clear();
  r->Invoke("PingOther", 0.1f);
  game.Seconds(0.2);
  // A zero-delay call made by a due call runs in the same flush.
  ASSERT_EQ(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0], "a:PingOther");
  // `rfind(prefix, 0) == 0` is a starts-with test; what follows the @ is left unchecked.
  EXPECT_EQ(Journal()[1].rfind("a:Ping@", 0), 0u);

  r->calls = 0;
  // The first argument is the delay to the first call, the second the period. The fifth call would
  // come at 1.1 s, outside the second that is run.
  r->InvokeRepeating("Ping", 0.1f, 0.25f);
  game.Seconds(1.0);
  EXPECT_EQ(r->calls, 4);  // 0.1, 0.35, 0.6, 0.85
  // Without a name it cancels everything pending on the component, the repeating call included.
  r->CancelInvoke();
  game.Seconds(1.0);
  EXPECT_EQ(r->calls, 4);
}

TEST(Timing, ScaledWaitsPauseAtTimeScaleZeroRealtimeWaitsDoNot) {
  engine::testing::TestGame game;
  auto* w = game.Spawn("A")->AddComponent<Waiter>();
  game.Frames(1);
  w->StartCoroutine(w->Scaled());
  w->StartCoroutine(w->Realtime());
  auto* r = w->gameObject()->AddComponent<Recorder>();
  r->Invoke("Ping", 0.1f);
  // Set after all three are scheduled, so this stops waits already in progress, not just new ones.
  Time::SetTimeScale(0);
  game.Seconds(2.0);
  // One frame had run when the routine started, and 0.5 s at 60 frames a second is 30 more, hence
  // frame 31.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"realtime@31"}));
  EXPECT_EQ(r->calls, 0) << "delayed calls run on scaled time";
  Time::SetTimeScale(1);
  game.Seconds(1.0);
  ASSERT_EQ(w->seen.size(), 2u);
  EXPECT_EQ(w->seen[1].rfind("scaled@", 0), 0u);
  EXPECT_EQ(r->calls, 1);
}

TEST(Timing, NestedRoutinesConditionsAndFixedStep) {
  engine::testing::TestGame game;
  auto* w = game.Spawn("A")->AddComponent<Waiter>();
  game.Frames(1);
  w->StartCoroutine(w->Outer());
  EXPECT_EQ(w->seen, (std::vector<std::string>{"outer-start", "inner-start"})) << "runs at once to the first wait";
  game.Frames(1);
  // Inner's end resumes Outer within the same frame, so "inner-end" is already followed by Outer's
  // next marker.
  EXPECT_EQ(w->seen.back(), "outer-after-inner");
  game.Frames(3);
  // The predicate is still false, so three more frames add nothing.
  EXPECT_EQ(w->seen.back(), "outer-after-inner");
  w->flag = true;
  game.Frames(1);
  EXPECT_EQ(w->seen.back(), "until");
  // The flag was still true when WaitWhile began, so the routine is held there until this line.
  w->flag = false;
  game.Frames(1);
  EXPECT_EQ(w->seen.back(), "while");
  // A frame of 1/60 s is shorter than a step of 0.02 s, so a single frame may run no step. Three
  // frames are 0.05 s and are sure to contain one.
  game.Frames(3);
  EXPECT_EQ(w->seen.back(), "fixed-in-step");
}

TEST(Timing, RoutinesEndWhenTheirObjectIsDeactivatedOrDestroyedButNotWhenDisabled) {
  engine::testing::TestGame game;
  GameObject* go = game.Spawn("A");
  auto* w = go->AddComponent<Waiter>();
  game.Frames(1);
  w->StartCoroutine(w->Forever());
  game.Frames(2);
  EXPECT_EQ(w->seen.size(), 2u);
  w->SetEnabled(false);
  game.Frames(2);
  EXPECT_EQ(w->seen.size(), 4u);
  go->SetActive(false);
  // The routine is ended, not paused: reactivating the object below brings no more ticks, and the
  // engine's list of routines is empty.
  game.Frames(3);
  go->SetActive(true);
  game.Frames(3);
  EXPECT_EQ(w->seen.size(), 4u);
  EXPECT_EQ(game.engine().routines().Size(), 0u);

  go->SetActive(false);
  EXPECT_FALSE(bool(w->StartCoroutine(w->Forever()))) << "refused on an inactive object";
  go->SetActive(true);
  Coroutine c = w->StartCoroutine(w->Forever());
  EXPECT_TRUE(bool(c));
  Destroy(go);
  // The routine is live when Destroy is called; the frames let the destruction take effect before
  // the list is checked.
  game.Frames(2);
  EXPECT_EQ(game.engine().routines().Size(), 0u);
}

TEST(Timing, FixedStepsFollowScaledTime) {
  engine::testing::TestGame game;
  struct Counter : Behaviour {
    int n = 0;
    float dt = 0;
    // Inside FixedUpdate deltaTime reads as the step length, 0.02, not the frame's length.
    void FixedUpdate() override { ++n; dt = Time::deltaTime(); }
  };
  auto* c = game.Spawn("A")->AddComponent<Counter>();
  game.Seconds(1.0);
  // 1 s / 0.02 s is 50 steps. One either way is allowed, because the part of a step left over
  // between frames depends on where the second begins.
  EXPECT_NEAR(c->n, 50, 1);
  EXPECT_FLOAT_EQ(c->dt, 0.02f);
  // At half speed a real second holds 0.5 s of scaled time, so 25 steps.
  Time::SetTimeScale(0.5f);
  c->n = 0;
  game.Seconds(1.0);
  EXPECT_NEAR(c->n, 25, 1);
  Time::SetTimeScale(0);
  c->n = 0;
  game.Seconds(1.0);
  EXPECT_EQ(c->n, 0);
}

TEST(Timing, APredicateThatSharesOwnershipReleasesItsShareOnce) {
  auto owning = [token = std::make_shared<int>(1)] { return *token == 1; };
  // Written inline in a co_await, such a lambda is destroyed twice by this compiler: only a named one is taken.
  static_assert(!std::is_constructible_v<WaitUntil, decltype(owning)>);
  static_assert(!std::is_constructible_v<WaitWhile, std::function<bool()>>);
  // A plain type in is_constructible stands for a temporary, the `&` for a named variable: the
  // same lambda is refused as the first and taken as the second.
  static_assert(std::is_constructible_v<WaitUntil, decltype(owning)&>);
  // A function pointer owns nothing, so it is accepted even as a temporary.
  static_assert(std::is_constructible_v<WaitUntil, bool (*)()>);

  engine::testing::TestGame game;
  auto* w = game.Spawn("W")->AddComponent<Waiter>();
  game.Frames(1);
  auto token = std::make_shared<int>(1);
  w->StartCoroutine(w->Owning(token));
  game.Frames(2);
  EXPECT_EQ(token.use_count(), 4) << "the test, the routine's parameter, its named predicate and the wait's copy";
  w->flag = true;
  game.Frames(2);
  EXPECT_EQ(w->seen.back(), "owning");
  // The finished routine has given up its three shares. A share released twice would have taken
  // the test's own as well.
  EXPECT_EQ(token.use_count(), 1);
}
