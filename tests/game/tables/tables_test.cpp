// Level 16's carrying props played like a player: the moving table that takes the car across the gap, the lever
// that lifts it to the high tables, the weight lift that clears the way and the stair that gives way under it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Timeline.h"
#include "engine/tween/DOTweenAnimation.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/world/LiverScript.h"
#include "game/world/MoveWeightUp.h"
#include "game/world/MovingTable.h"
#include "game/world/MovingTableStarter.h"
#include "game/world/StairChecker.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;

namespace {

/// Calls back at every fixed step and on every trigger entry of its object.
class StepWatch : public engine::MonoBehaviour {
 public:
  // Either callback may be left empty. The checks before the calls are needed because calling an
  // empty std::function throws.
  std::function<void()> onStep;
  std::function<void(engine::Collider*)> onEnter;
  void FixedUpdate() override {
    if (onStep) onStep();
  }
  void OnTriggerEnter(engine::Collider* c) override {
    if (onEnter) onEnter(c);
  }
};

}  // namespace

GAPCAR_REFLECT(StepWatch, engine::Behaviour) {}

namespace {

constexpr int kLevel = 16;
constexpr double kMaxDrive = 40;

/// The level's lesson: two platforms and a tyre on every slot, so the front tyre sits under the nose.
constexpr int kPlatforms = 2, kTyres = 5;

MovingTable& Table(DriveLevel& l) { return *l.At("Course/MovingTable")->GetComponent<MovingTable>(); }
engine::Transform* Deck(DriveLevel& l) { return l.At("Course/Lever/Deck")->transform(); }
// The car hangs under its positioner unless a table or the lever has taken it, so the parent tells
// whether it is being carried.
bool Parked(DriveLevel& l) { return l.hub().transform()->parent() == l.hub().CarPositioner.Get(); }

/// A level played at frames of `frameSeconds`, intro included.
std::unique_ptr<DriveLevel> LevelAt(double frameSeconds) {
  // Held by unique_ptr so that the level keeps its address while callbacks refer to it. The clock
  // is replaced before any time is played, so the 4 seconds of intro already run at the requested
  // frame length.
  auto l = std::make_unique<DriveLevel>(kLevel, false);
  l->game.engine().SetClock(std::make_unique<engine::testing::TimelineClock>(frameSeconds));
  l->game.Seconds(4.0);
  return l;
}

}  // namespace

// Plays the same car at 60 and 90 frames a second and at one frame per 0.02 second fixed step. The
// hash of the car's path and the number of steps must agree exactly, which fails if anything that
// moves the car depends on frames instead of fixed steps.
TEST(Level16, AThoughtOutCarWinsAlongOnePathAtEveryFrameRate) {
  std::vector<uint64_t> hashes;
  std::vector<int> steps;
  for (double frame : {1.0 / 60, 1.0 / 90, 0.02}) {
    SCOPED_TRACE(frame);
    auto l = LevelAt(frame);
    l->Build(kPlatforms, kTyres);
    // The trajectory ends with the win, at a fixed step: frames then go on for as long as each timeline takes.
    auto* end = l->game.Spawn("WinWatch")->AddComponent<StepWatch>();
    auto* hasher = l->game.Spawn("Hasher")->AddComponent<engine::testing::StepHasher>();
    hasher->target = l->hub().gameObject();
    // Clearing the target at the win ends the hash there. Without it, the frames after the win
    // would add a different number of steps on each timeline.
    end->onStep = [&l, hasher] {
      if (l->Won()) hasher->target = nullptr;
    };
    bool rode = false;
    engine::Transform* block = l->At("Course/WeightLift/Block")->transform();
    // Taken before the drive, as the height the lift is measured from.
    const float blockY = block->position().y;
    EXPECT_TRUE(l->HoldGoUntil(
        [&] {
          // Latched, because the car is on the table for only part of the drive and the flag is
          // down again by the win.
          rode = rode || l->hub().OnMovingTable;
          return l->Won() || l->Failed();
        },
        kMaxDrive));
    EXPECT_TRUE(l->Won());
    EXPECT_TRUE(rode) << "carried by the moving table";
    EXPECT_GT(block->position().y, blockY + 0.9f) << "the weight lift cleared the way";
    hashes.push_back(hasher->hash);
    steps.push_back(hasher->steps);
  }
  // Each timeline is compared with the first, the 60 frames a second one.
  for (size_t i = 1; i < hashes.size(); ++i) {
    EXPECT_EQ(hashes[i], hashes[0]) << "timeline " << i;
    EXPECT_EQ(steps[i], steps[0]) << "timeline " << i;
  }
}

// Three builds that each lack something, with the place where each is lost. Checking both the ride
// and the x of the fall tells a car that never got onto the table from one that was carried and
// failed at the next gap.
TEST(Level16, CarelessCarsAreLost) {
  struct Case {
    const char* why;
    int platforms, tyres;
    bool rides;        // picked up by the moving table
    float lostBefore;  // the car falls before this x
  };
  const Case cases[] = {
      {"tyres only under the body: the nose sets the table off before the front tyre is on it", 2, 3, false, 6.5f},
      {"no platforms: carried, but too short for the gap after the table", 0, 3, true, 12.6f},
      {"one platform: carried, still too short for that gap", 1, 4, true, 12.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DriveLevel l(kLevel);
    l.Build(c.platforms, c.tyres);
    bool rode = false;
    EXPECT_TRUE(l.HoldGoUntil(
        [&] {
          // The drive stops at the fall and not at the failure, so that the position read below is
          // where the car went down. The failure itself may follow up to 3 seconds later.
          rode = rode || l.hub().OnMovingTable;
          return l.hub().Fell;
        },
        kMaxDrive));
    EXPECT_EQ(rode, c.rides);
    EXPECT_LT(l.CarPosition().x, c.lostBefore);
    EXPECT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 3));
    EXPECT_FALSE(l.Won());
  }
}

// Holds the table still and shortens its trigger, so the rear tyre leaves the trigger while the
// front tyre is still on the table. The car must go back to its positioner at that moment and must
// not be picked up again on the rest of the way.
TEST(MovingTable, ReleasesTheCarWhenItsRearTyreLeavesTheTriggerAndNeverTakesItBack) {
  DriveLevel l(kLevel);
  // The table stays where it waits, and its trigger covers only the near half of its top: the rear tyre leaves
  // it while the front tyre still rolls on the table's far half.
  l.At("Course/MovingTable/Starter")->SetActive(false);
  MovingTable& table = Table(l);
  // Only the trigger box is changed; a solid box on the same object has to stay whole for the
  // tyres to roll on.
  for (engine::BoxCollider* box : table.gameObject()->GetComponents<engine::BoxCollider>())
    if (box->isTrigger()) {
      // A centre of -1 with a size of 2 covers local x from -2 to 0, while the table's top reaches
      // on to +2.
      box->SetCenter({-1.0f, 0.45f, 0});
      box->SetSize({2.0f, 0.6f, 2.0f});
    }
  l.Build(2, 4);  // a front tyre that touches the table (one on every slot holds the front one just above it)
  CarManager& hub = l.hub();
  l.PressGo();
  ASSERT_TRUE(l.game.RunUntil([&] { return hub.OnMovingTable; }, 10));
  // While carried, the car is a child of the table's carrier and both flags are up; after the
  // release all three are back.
  EXPECT_EQ(hub.transform()->parent(), table.Carrier());
  EXPECT_TRUE(hub.CarUnSetBool);
  ASSERT_TRUE(l.game.RunUntil([&] { return Parked(l); }, 5)) << "given back to the positioner";
  EXPECT_FALSE(hub.OnMovingTable);
  EXPECT_FALSE(hub.CarUnSetBool);
  EXPECT_TRUE(table.CarReleased());
  // The table's centre plus half its length of 4, in world x.
  const float tableEnd = table.transform()->position().x + 2.0f;
  EXPECT_LT(hub.MaxTyre->transform()->position().x, tableEnd) << "the front tyre still rolls on the table";
  bool retaken = false;
  l.game.RunUntil(
      [&] {
        // Latched over the whole remaining roll, so a pick-up that lasts a single check still
        // counts.
        retaken = retaken || !Parked(l) || hub.OnMovingTable;
        return hub.MaxTyre->transform()->position().x > tableEnd;
      },
      3);
  l.ReleaseGo();
  EXPECT_FALSE(retaken);
}

// Records the table's x at every fixed step and finds the holds in that record, so the pause and
// the trip back are measured from movement and not read from the table's own state.
TEST(MovingTable, AddDelayHoldsTheTableAtEachEndThenPlaysItAgain) {
  DriveLevel l(kLevel);
  l.Build(kPlatforms, kTyres);
  MovingTable& table = Table(l);
  const double pause = table.delay_duration, trip = table.Tween->duration;
  // A pause over a second is far longer than the one-step tolerance, so a hold cannot be mistaken
  // for a rounding effect.
  ASSERT_GT(pause, 1.0);
  engine::Transform* t = table.transform();
  const float nearX = t->position().x;
  // The table's place at every fixed step from the car's start.
  std::vector<float> xs;
  l.game.Spawn("Watch")->AddComponent<StepWatch>()->onStep = [&] { xs.push_back(t->position().x); };
  l.PressGo();
  // Time for the car to reach the starter, then two trips and two pauses, and a second to spare.
  l.game.Seconds(4.0 + 2 * (trip + pause) + 1.0);
  l.ReleaseGo();
  // Runs of steps where the table stands still, after it first moved.
  struct Run {
    // The index of the first step that repeats the one before it, the number of such repeats in a
    // row, and the x where the table stood.
    size_t first, count;
    float x;
  };
  std::vector<Run> holds;
  // Ends as the index of the last sample before the table first moves: for 0, 0, 0, 0.1 it is 2.
  // This keeps the wait before the start from being counted as a hold.
  size_t moved = 0;
  while (moved + 1 < xs.size() && xs[moved + 1] == xs[moved]) ++moved;
  ASSERT_LT(moved + 1, xs.size()) << "the starter set the table off";
  for (size_t i = moved + 1; i < xs.size(); ++i)
    if (xs[i] == xs[i - 1]) {
      // Extends the last hold if step i follows it directly, else opens a new one. With 2.4, 2.5,
      // 2.5, 2.5, 2.4 at steps 10 to 14, steps 12 and 13 repeat, giving a hold of first 12 and
      // count 2, which is 0.04 seconds.
      if (!holds.empty() && holds.back().first + holds.back().count == i)
        ++holds.back().count;
      else
        holds.push_back({i, 1, xs[i]});
    }
  ASSERT_GE(holds.size(), 2u);
  EXPECT_NEAR(holds[0].x, nearX + 2.5f, 1e-4f) << "the far end";
  EXPECT_NEAR(holds[1].x, nearX, 1e-4f) << "back at the near end";
  // The tolerance is just over one fixed step of 0.02, since a pause need not begin or end exactly
  // on a step.
  for (const Run& r : {holds[0], holds[1]}) EXPECT_NEAR(double(r.count) * 0.02, pause, 0.021) << "held at x " << r.x;
  // First plus count is the first step of the way back, and the next hold begins one step after
  // the arrival, so the difference is the number of steps that moved.
  EXPECT_NEAR(double(holds[1].first - (holds[0].first + holds[0].count)) * 0.02, trip, 0.021) << "the way back";
}

// Go stays pressed throughout, so every stop of the car is the lever's doing. The test walks
// through the capture, the lift and the wait after it, and checks at each stage who the car's
// parent is and whether its body is kinematic.
TEST(Lever, StopsTheCarLiftsItAndLetsItDriveOnHalfASecondAfterTheLift) {
  DriveLevel l(kLevel);
  l.Build(kPlatforms, kTyres);
  CarManager& hub = l.hub();
  LiverScript& lever = *Deck(l)->GetComponent<LiverScript>();
  bool lifted = false;
  // Marks the end of the lift by the animation's own event, from which the half second is then
  // counted.
  lever.doAnimScript->onComplete.AddListener([&] { lifted = true; });
  const float deckY = Deck(l)->position().y;
  l.PressGo();
  ASSERT_TRUE(l.game.RunUntil([&] { return lever.once; }, 25));
  EXPECT_FALSE(hub.MoveBool);
  EXPECT_FALSE(hub.GoBool);
  EXPECT_EQ(hub.transform()->parent(), Deck(l));
  EXPECT_TRUE(hub.Body()->isKinematic());
  // The reference for both checks that follow: x must not change while the car waits, and y must
  // rise by the deck's 1.2.
  const engine::Vec3 stopped = l.CarPosition();
  l.game.Seconds(0.3);
  EXPECT_NEAR(l.CarPosition().x, stopped.x, 1e-4f) << "Go is still held, but the car waits on the lever";
  ASSERT_TRUE(l.game.RunUntil([&] { return lifted; }, 3));
  EXPECT_NEAR(Deck(l)->position().y, deckY + 1.2f, 1e-4f);
  EXPECT_NEAR(l.CarPosition().y, stopped.y + 1.2f, 1e-3f) << "lifted with the deck";
  // Looks at 0.45 seconds after the lift, when nothing may have changed, and 0.1 later at 0.55,
  // when the car must be free. This brackets the half second without needing an exact step.
  l.game.Seconds(0.45);
  EXPECT_FALSE(hub.GoBool);
  EXPECT_EQ(hub.transform()->parent(), Deck(l));
  EXPECT_TRUE(hub.Body()->isKinematic());
  l.game.Seconds(0.1);
  EXPECT_TRUE(hub.GoBool);
  EXPECT_TRUE(Parked(l));
  EXPECT_FALSE(hub.Body()->isKinematic());
  const float x = l.CarPosition().x;
  l.game.Seconds(1.0);
  // Moving on without a new press shows that the lever gives the held Go back to the car.
  EXPECT_GT(l.CarPosition().x, x + 0.3f) << "the held Go drives it onto the high table";
  l.ReleaseGo();
}

// Measures the delay between two events in fixed time: a platform of the car entering the plank's
// trigger, and the stair's body ceasing to be kinematic. The car must still win, as it is long
// enough to span the hole.
TEST(Stair, FallsOneAndAHalfSecondsAfterTheCarsPlatformArrives) {
  DriveLevel l(kLevel);
  l.Build(kPlatforms, kTyres);
  engine::GameObject* plank = l.At("Course/Stair/Plank");
  StairChecker& stair = *plank->GetComponent<StairChecker>();
  EXPECT_FLOAT_EQ(stair.maxWait, 1.5f);
  engine::Rigidbody& body = *stair.stairRigidbody.Get();
  const int platformLayer = engine::LayerMask::NameToLayer("Platform");
  // Negative means not seen yet. Both times are written once, so later platforms or steps do not
  // move them, and the assertions below catch an event that never came.
  float arrived = -1;
  float fell = -1;
  // Sits on the plank itself, because trigger entries are reported to the components of the object
  // that was entered.
  auto* watch = plank->AddComponent<StepWatch>();
  watch->onEnter = [&](engine::Collider* c) {
    if (arrived < 0 && c->gameObject()->layer() == platformLayer) arrived = engine::Time::fixedTime();
  };
  watch->onStep = [&] {
    if (fell < 0 && !body.isKinematic()) fell = engine::Time::fixedTime();
  };
  const float y = plank->transform()->position().y;
  EXPECT_TRUE(l.HoldGoUntil([&] { return l.Won() || l.Failed(); }, kMaxDrive));
  EXPECT_TRUE(l.Won()) << "the car spans the gap the stair leaves";
  ASSERT_GE(arrived, 0);
  ASSERT_GE(fell, 0);
  // One fixed step of leeway, as the wait is noticed at the first step after it has run out.
  EXPECT_NEAR(fell - arrived, 1.5f, 0.021f);
  EXPECT_LT(plank->transform()->position().y, y - 1.0f) << "fallen";
}

// Drops bodies one after another through a bare sensor in an empty scene, without car or level.
// The order of the drops matters: a body that must be ignored comes before one that counts, and a
// second valid body after it shows that the sensor works once.
TEST(CourseTriggers, WhatSetsTheStarterAndTheWeightLiftOff) {
  // The weight lift appears twice because its forCar flag chooses between two different
  // conditions.
  enum class Sensor { Starter, LiftForCar, LiftForWeights };
  struct Drop {
    const char* tag;
    const char* layer;
    bool plays;  // the tween plays after this body has passed (each play is paused again before the next drop)
  };
  struct Case {
    const char* what;
    Sensor sensor;
    std::vector<Drop> drops;
  };
  const Case cases[] = {
      {"the starter ignores the course's ground and plays once",
       Sensor::Starter,
       {{"Untagged", "Unlit", false}, {"Untagged", "Default", true}, {"Tyre", "Tyre", false}}},
      {"the car's lift waits for something tagged, once",
       Sensor::LiftForCar,
       {{"Untagged", "Tyre", false}, {"Tyre", "Tyre", true}, {"Tyre", "Tyre", false}}},
      {"the weights' lift waits for a body tagged \"WeightUp\"",
       Sensor::LiftForWeights,
       {{"Tyre", "Tyre", false}, {"WeightUp", "Default", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::TestGame game;
    game.NewScene();
    auto* anim = game.Spawn("Moved")->AddComponent<engine::DOTweenAnimation>();
    anim->animationType = engine::DOTweenAnimation::AnimationType::LocalMove;
    anim->endValueV3 = {0, 1, 0};
    anim->duration = 60;  // still under way at every look
    // Advances with the physics steps, and autoPlay is off below, so a playing tween means that
    // the sensor started it.
    anim->updateType = engine::UpdateType::Fixed;
    anim->autoPlay = false;
    anim->CreateTween(true, false);
    engine::GameObject* sensor = game.Spawn("Sensor");
    auto* box = sensor->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 1, 1});
    if (c.sensor == Sensor::Starter) {
      // The starter takes a list of tweens, the lift a single one; both get the same animation, so
      // one check serves all cases.
      sensor->AddComponent<MovingTableStarter>()->Tweens.push_back(anim);
    } else {
      auto* lift = sensor->AddComponent<MoveWeightUp>();
      lift->doAnim = anim;
      lift->forCar = c.sensor == Sensor::LiftForCar;
    }
    for (const Drop& d : c.drops) {
      SCOPED_TRACE(std::string(d.tag) + " on " + d.layer);
      engine::GameObject* body = game.Spawn("Body");
      body->SetTag(d.tag);
      body->SetLayer(engine::LayerMask::NameToLayer(d.layer));
      // A cube of 0.2 centred at 1.5 has its underside at 1.4, clear of the 1 unit sensor, so it
      // enters by falling and not by being created inside.
      body->transform()->SetPosition({0, 1.5f, 0});
      auto* rb = body->AddComponent<engine::Rigidbody>();
      body->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
      game.Seconds(1.0);
      EXPECT_EQ(anim->GetTween().IsPlaying(), d.plays);
      if (c.sensor == Sensor::LiftForWeights) {
        // The lift for weights makes the body it accepts kinematic, so that it can be carried; one
        // it ignores stays dynamic and falls on.
        EXPECT_EQ(rb->isKinematic(), d.plays) << "held for the lift";
      }
      // Without the pause, the 60 second tween would still be playing at the next look, and a drop
      // that started nothing would seem to have started it.
      anim->DOPause();
    }
  }
}
