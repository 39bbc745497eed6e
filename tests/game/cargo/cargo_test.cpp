// The cargo level played like a player: the loading station stops the car and stacks its pile on the car's
// holder, the stack rides along and can be slid along the car, the unloading station takes it into its slots, and
// the level-complete panel waits for that. Retries put the stored blocks back.
#include <gtest/gtest.h>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/world/DialogueBoxCounter.h"
#include "game/core/CarManager.h"
#include "game/parts/Platform.h"
#include "game/parts/TyrePosition.h"
#include "game/ui/UIManager.h"
#include "game/world/StacksParent.h"
#include "game/world/platformLoading2.h"
#include "tests/game/drive/DriveLevel.h"

using drivetest::DriveLevel;
using engine::PlayerPrefs;

namespace {

constexpr int kLevel = 13;
// The tests take this as the size of the loading station's pile: the label starts at "x5", and the
// top of a full stack is index kPile - 1 = 4.
constexpr int kPile = 5;

/// Level 13 with its stations and the car's stack.
class CargoLevel : public DriveLevel {
 public:
  CargoLevel() : DriveLevel(kLevel) {}

  // The path has to exist under the level's root: At gives null for an unknown path, and the
  // result is dereferenced at once.
  platformLoading2& loading() const { return *At("Course/LoadingStation")->GetComponent<platformLoading2>(); }
  platformLoading2& unloading() const { return *At("Course/FarTable/UnloadingStation")->GetComponent<platformLoading2>(); }
  StacksParent& stacks() const { return *StacksParent::Instance(); }
  // The transform of the rigidbody behind the stack. The tests use its x as the place where every
  // stacked block should stand, and its y to see the stack lifted.
  engine::Transform* holder() const { return stacks().rb->transform(); }
  std::string Label() const { return At("Course/LoadingStation/Label/Count")->GetComponent<engine::Text>()->text; }
  // A panel reference that is not set counts as closed, so this can be polled in a wait at any
  // moment of a run.
  bool PanelOpen() const { return hud().LevelCompletePanel && hud().LevelCompletePanel->activeInHierarchy(); }

  /// Holds Go until the loading station has stopped the car, then lifts the finger.
  void DriveIntoTheLoadingStation() {
    // Both conditions are needed, since being inside the area does not by itself show that the car
    // has stopped. A failed ASSERT returns from this helper only; the calling test carries on with
    // its own checks.
    ASSERT_TRUE(HoldGoUntil([&] { return loading().InsideArea && !hub().MoveBool; }, 10)) << "the station stops the car";
  }
  // The wait ends as soon as n blocks are on, so more may follow. A test that needs an exact count
  // lets time pass afterwards and reads the counter again.
  bool StackedAtLeast(int n, double seconds = 3) {
    return game.RunUntil([&] { return stacks().StackCounter >= n; }, seconds);
  }
};

}  // namespace

TEST(Cargo, ALongCarStopsForItsLoadCarriesItOverTheWaterAndTheLevelEndsOnceItIsDelivered) {
  CargoLevel l;
  // Two platforms and three tyres. The tests that need a car able to cross with its load use this
  // build, so changing the level's lengths or weights affects them all.
  l.Build(2, 3);
  EXPECT_EQ(l.Label(), "x5");
  l.DriveIntoTheLoadingStation();
  ASSERT_TRUE(l.StackedAtLeast(kPile));
  // The stored number must keep pace with the live counter, because a retry rebuilds the stack
  // from it.
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), kPile);
  EXPECT_EQ(l.Label(), "x0");
  EXPECT_TRUE(l.loading().hingeJointsTransform.empty());
  for (int k = 0; k < kPile; ++k) {
    engine::Transform* block = l.stacks().hingeJointsTransform[size_t(k)].Get();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->parent(), l.stacks().StackersParent[size_t(k)].Get());
    EXPECT_EQ(block->GetComponent<engine::HingeJoint>()->connectedBody.Get(), l.stacks().BodyBelow(k)) << "hinged to the block below";
  }
  // Noted before the drive, so that the check for more than 4 units of travel can rule out a
  // holder and stack that match only because neither has moved.
  const float holderAtLoad = l.holder()->position().x;

  l.PressGo();
  ASSERT_TRUE(l.game.RunUntil([&] { return l.CarPosition().x > 6.5f; }, 10)) << "over the water";
  // Index 4, the block farthest from the holder, where a leaning stack shows most. The tolerance
  // of 0.15 is wider than the 0.05 used for standing cars, because this one is moving.
  engine::Transform* top = l.stacks().hingeJointsTransform[kPile - 1].Get();
  EXPECT_NEAR(top->position().x, l.holder()->position().x, 0.15f) << "the stack rides on the car";
  EXPECT_GT(l.holder()->position().x, holderAtLoad + 4);
  ASSERT_TRUE(l.game.RunUntil([&] { return l.Won(); }, 10));
  l.ReleaseGo();
  EXPECT_EQ(l.stacks().StackCounter, 0);
  // An ASSERT, because the loop below indexes the delivered blocks up to kPile.
  ASSERT_EQ(l.unloading().hingeJointsTransform.size(), size_t(kPile));
  for (int k = 0; k < kPile; ++k)
    EXPECT_EQ(l.unloading().hingeJointsTransform[size_t(k)]->parent(), l.unloading().hingeJointsTransformParent[size_t(k)].Get());
  EXPECT_TRUE(l.game.RunUntil([&] { return l.PanelOpen(); }, 3));
  EXPECT_FALSE(l.Failed());
}

TEST(Cargo, CarelessBuildsLose) {
  struct Case {
    const char* name;
    int platforms, tyres;
  };
  for (const Case& c : {Case{"the car as it starts", 0, 0}, Case{"too short for the water with its load", 0, 2}}) {
    SCOPED_TRACE(c.name);
    CargoLevel l;
    l.Build(c.platforms, c.tyres);
    // A car without tyres skips the loading stop and goes straight to Go, so the first case tests
    // the bare car and the second the loaded one.
    if (c.tyres > 0) {
      l.DriveIntoTheLoadingStation();
      ASSERT_TRUE(l.StackedAtLeast(kPile));
    }
    // The result is left unchecked: the wait ends on a loss, a win or after 20 seconds, and the
    // two lines below judge which it was, giving a loss 3 more seconds to show.
    l.HoldGoUntil([&] { return l.Failed() || l.Won(); }, 20);
    EXPECT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 3));
    EXPECT_FALSE(l.Won());
  }
}

TEST(Cargo, APassMovesAtMostTheStackLimitAndTheNextPassTheRest) {
  CargoLevel l;
  l.Build(2, 3);
  // Lowered before the car reaches the station, so the first pass already runs with it: 3 of the 5
  // blocks go over and 2 stay, which gives "x2".
  l.stacks().StackLimit = 3;
  l.DriveIntoTheLoadingStation();
  ASSERT_TRUE(l.StackedAtLeast(3));
  // The wait above returns at the third block. This second gives a fourth one time to come, which
  // is what the limit has to prevent.
  l.game.Seconds(1);
  EXPECT_EQ(l.stacks().StackCounter, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), 3);
  EXPECT_EQ(l.Label(), "x2");
  EXPECT_EQ(l.loading().hingeJointsTransform.size(), 2u);
  // The area's next entry starts the next pass.
  l.loading().LoadBlocks();
  // The limit is still 3, yet the stack reaches 3 + 2 = 5: it bounds the blocks moved in one pass,
  // not the height of the stack.
  ASSERT_TRUE(l.StackedAtLeast(5));
  l.game.Seconds(1);
  EXPECT_EQ(l.stacks().StackCounter, 5);
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), 5);
  EXPECT_EQ(l.Label(), "x0");
}

TEST(Cargo, DrivingOffMidLoadEndsThePassWithTheBlocksStackedSoFar) {
  CargoLevel l;
  l.Build(2, 3);
  l.DriveIntoTheLoadingStation();
  ASSERT_TRUE(l.StackedAtLeast(2));
  ASSERT_TRUE(l.HoldGoUntil([&] { return !l.loading().InsideArea; }, 3)) << "out of the area";
  // Read only once the car is out of the area, since another block may come on between the second
  // one and the exit. The checks below work with whatever number this is.
  const int stacked = l.stacks().StackCounter;
  // Guards the test itself: with the whole pile on board, the pass would have ended by itself and
  // nothing would have been interrupted.
  EXPECT_LT(stacked, kPile);
  for (int k = 0; k < stacked; ++k)
    EXPECT_NEAR(l.stacks().hingeJointsTransform[size_t(k)]->position().x, l.holder()->position().x, 0.05f)
        << "block " << k << " left with the car, not where it was stacked";
  // One more second of driving, in which a pass that had not ended would go on adding blocks and
  // change the counters.
  l.HoldGo(1.0);
  EXPECT_EQ(l.stacks().StackCounter, stacked);
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), stacked);
  // Pile and stack together still hold all the blocks: with 2 on the car, 3 remain and the label
  // reads "x3".
  EXPECT_EQ(int(l.loading().hingeJointsTransform.size()), kPile - stacked) << "the rest stays in the pile";
  EXPECT_EQ(l.Label(), "x" + std::to_string(kPile - stacked));
  for (int k = 0; k < stacked; ++k) {
    engine::Transform* block = l.stacks().hingeJointsTransform[size_t(k)].Get();
    // Compared for equality rather than tested for one flag, so a block that still had another
    // axis or its rotation frozen would fail here.
    EXPECT_EQ(block->GetComponent<engine::Rigidbody>()->constraints(), engine::RigidbodyConstraints::FreezePositionZ);
    EXPECT_NEAR(block->position().x, l.holder()->position().x, 0.1f) << "block " << k << " rides along";
  }
}

TEST(Cargo, UnloadingTakesTheTopBlocksIntoTheSlotsAndTheFinishWaitsForTheLast) {
  struct Case {
    const char* name;
    int load, unloadLimit;
  };
  for (const Case& c : {Case{"two blocks, limit three: all off", 2, 3}, Case{"three blocks, limit two: one left", 3, 2}}) {
    SCOPED_TRACE(c.name);
    CargoLevel l;
    l.Build(2, 3);
    l.stacks().StackLimit = c.load;
    l.DriveIntoTheLoadingStation();
    ASSERT_TRUE(l.StackedAtLeast(c.load));
    // Kept from the bottom up while the blocks are still on the car, because the stack's own list
    // no longer tells their order after unloading.
    std::vector<engine::Transform*> loaded;
    for (int k = 0; k < c.load; ++k) loaded.push_back(l.stacks().hingeJointsTransform[size_t(k)].Get());
    // Loading and unloading share this one field, so it can change only after the load is complete
    // and before the car reaches the far station.
    l.stacks().StackLimit = c.unloadLimit;
    ASSERT_TRUE(l.HoldGoUntil([&] { return l.Won(); }, 20));
    l.ReleaseGo();
    // Load 2 with limit 3 gives max(0, -1) = 0 left and 2 off; load 3 with limit 2 gives 1 left
    // and 2 off.
    const int left = std::max(0, c.load - c.unloadLimit);
    EXPECT_EQ(l.stacks().StackCounter, left);
    const size_t off = size_t(c.load - left);
    ASSERT_EQ(l.unloading().hingeJointsTransform.size(), off);
    for (size_t i = 0; i < off; ++i) {
      engine::Transform* block = l.unloading().hingeJointsTransform[i].Get();
      // With three loaded, slot 0 gets loaded[2] and slot 1 gets loaded[1], while loaded[0], the
      // lowest, stays on the car.
      EXPECT_EQ(block, loaded[loaded.size() - 1 - i]) << "from the top down";
      EXPECT_EQ(block->parent(), l.unloading().hingeJointsTransformParent[i].Get()) << "slot " << i;
      EXPECT_EQ(block->GetComponent<engine::HingeJoint>(), nullptr);
      EXPECT_EQ(block->GetComponent<engine::Rigidbody>(), nullptr);
    }
    // The finish target hands over after its delay; the panel then waits for an empty stack.
    l.game.Seconds(3);
    // Checks both directions: the panel is open when the stack is empty, and still shut after the
    // same time when one block is left, although the level is already won.
    EXPECT_EQ(l.PanelOpen(), left == 0);
    if (left == 0) continue;
    // The last block delivered by hand, as a later pass would: then the panel opens.
    l.unloading().UnloadBlocks();
    EXPECT_TRUE(l.game.RunUntil([&] { return l.PanelOpen(); }, 2));
    EXPECT_EQ(l.stacks().StackCounter, 0);
  }
}

TEST(Cargo, TheStackSlidesBetweenTheFirstAndLastTyreSlotsLiftedAndDropsBackOnRelease) {
  struct Case {
    const char* name;
    float screenDx;  // toward the front (+) or the back (−), far beyond the car
    bool front;
  };
  for (const Case& c : {Case{"toward the front", 1200, true}, Case{"toward the back", -1200, false}}) {
    SCOPED_TRACE(c.name);
    CargoLevel l;
    l.Build(2, 3);
    l.DriveIntoTheLoadingStation();
    ASSERT_TRUE(l.StackedAtLeast(kPile));
    // Lets the freshly stacked blocks stand for half a second before their positions and the
    // holder's height are taken as the baseline.
    l.game.Seconds(0.5);
    const CarManager& hub = l.hub();
    const float first = hub.TyrePositions[0]->transform()->position().x;
    // The last slot of the last active platform, so the range of the slide grows with the
    // platforms that were built on.
    const float last = hub.ActivePlatforms.back()->TyrePos.back()->transform()->position().x;
    const float rest = l.holder()->position().y;

    const engine::Vec2 a = l.ScreenOf(l.stacks().hingeJointsTransform[2]->position());
    l.finger.Down(a);
    // Twenty moves of 60 pixels each, 1200 in all, so the stack is dragged along in steps and
    // pushes against its limit well before the last one.
    for (int i = 1; i <= 20; ++i) l.finger.Move(a + engine::Vec2{c.screenDx * float(i) / 20, 0});
    EXPECT_NEAR(l.holder()->position().y, rest + 0.1f, 5e-3f) << "lifted while held";
    // Toward the front the holder stops at the last slot's x minus 0.1, toward the back at the
    // first slot's x plus 0.1, however far the finger goes on.
    EXPECT_NEAR(l.holder()->position().x, c.front ? last - 0.1f : first + 0.1f, 1e-3f) << "clamped 0.1 inside the slots";
    l.finger.Up();
    l.game.Frames(2);
    EXPECT_NEAR(l.holder()->position().y, rest, 5e-3f) << "set down again";
    EXPECT_NEAR(l.holder()->position().x, c.front ? last - 0.1f : first + 0.1f, 0.01f) << "where it was left";
    l.game.Seconds(0.5);
    engine::Transform* top = l.stacks().hingeJointsTransform[kPile - 1].Get();
    EXPECT_NEAR(top->position().x, l.holder()->position().x, 0.05f) << "the stack came along";
  }
}

// ---- Retries

#include "engine/core/Find.h"
#include "tests/game/flow/FlowGame.h"

TEST(Cargo, ARetryPutsTheStoredBlocksBackOnTheRebuiltCar) {
  flowtest::FlowGame f;
  // The stored numbers count from zero: 12 stands for level 13, and finding the loading station
  // below confirms that this level was opened.
  PlayerPrefs::SetInt("LevelID", kLevel - 1);
  PlayerPrefs::SetInt("LevelNum", kLevel - 1);
  f.LaunchPlayScene();
  ASSERT_NE(f.game.Find("LoadingStation"), nullptr) << "level 13 is played";
  // Two tyres and no added platform, the same build that loses with its load in
  // CarelessBuildsLose.
  f.AddTyre();
  f.AddTyre();
  // Too short for the water: it loads, then falls in.
  std::string why;
  ASSERT_TRUE(f.finger.Down(f.game.Find("GoButton"), &why)) << why;
  // Instance is tested first because the condition is polled every frame and must not read a
  // counter through null.
  ASSERT_TRUE(f.game.RunUntil([] { return StacksParent::Instance() && StacksParent::Instance()->StackCounter == kPile; }, 12));
  f.finger.Up();
  f.game.Seconds(0.3);
  ASSERT_TRUE(f.finger.Down(f.game.Find("GoButton"), &why)) << why;
  ASSERT_TRUE(f.game.RunUntil([&] { return f.hud().levelfailed; }, 12));
  f.finger.Up();
  // Losing must not clear the stored count; the retry has nothing else here to tell it how many
  // blocks to put back.
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), kPile);
  f.game.Seconds(2);

  f.Tap("Retry", 0);
  ASSERT_TRUE(f.UntilReloaded(1.0));
  // Fetched after the reload, since a pointer taken earlier would refer to the stack of the scene
  // that is gone.
  StacksParent* stacks = StacksParent::Instance();
  ASSERT_NE(stacks, nullptr);
  ASSERT_TRUE(f.game.RunUntil([&] { return stacks->StackCounter == kPile; }, 2));
  EXPECT_EQ(stacks->StackCounterRetry, kPile);
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), kPile);
  auto* station = f.game.Find("LoadingStation")->GetComponent<platformLoading2>();
  EXPECT_TRUE(station->hingeJointsTransform.empty());
  EXPECT_EQ(station->rb2.size(), size_t(kPile));
  EXPECT_EQ(station->dialogueBoxCounter->BoxCounter->text, "x0");
  // Longer than the second after which the hinges become breakable, so the break force is read
  // after the change and the blocks have had time to fall if they were misplaced.
  f.game.Seconds(1.5);
  const engine::Vec3 holder = stacks->rb->transform()->position();
  for (int k = 0; k < kPile; ++k) {
    engine::Transform* block = stacks->hingeJointsTransform[size_t(k)].Get();
    EXPECT_EQ(block->parent(), stacks->StackersParent[size_t(k)].Get());
    EXPECT_NEAR(block->position().x, holder.x, 0.05f) << "block " << k << " stands on the rebuilt car";
    EXPECT_FLOAT_EQ(block->GetComponent<engine::HingeJoint>()->breakForce, 20) << "breakable a second after";
  }
  EXPECT_EQ(f.hub().ActiveTyres.size(), 2u) << "the build came back too";
}

TEST(Cargo, ARetryTakesTheStoredBlocksFromTheLoadingStationsInCourseOrder) {
  engine::testing::TestGame game;
  game.NewScene("Stations");
  // One more than a pile of 5, so the restore has to empty one station and take a single block
  // from the next.
  PlayerPrefs::SetInt("StackCounter", 6);
  // Scene order and course order disagree: the station further along comes first in the scene.
  engine::GameObject* later = engine::Instantiate(engine::PrefabRef{"CargoLoading"});
  later->transform()->SetPosition({4, 0, 0});
  engine::GameObject* first = engine::Instantiate(engine::PrefabRef{"CargoLoading"});
  first->transform()->SetPosition({1, 0, 0});
  engine::GameObject* unload = engine::Instantiate(engine::PrefabRef{"CargoUnloading"});
  // The unloading station stands before both others at x = 0. If it were taken for a source it
  // would come first, so the empty rb2 checked at the end shows that it is passed over.
  unload->transform()->SetPosition({0, 0, 0});
  engine::Instantiate(engine::PrefabRef{"CargoHolder"});
  // Copies, taken before any frame has run, because the stations' own lists shrink as their blocks
  // move to the stack.
  const std::vector<engine::Ref<engine::Transform>> firstPile = first->GetComponent<platformLoading2>()->hingeJointsTransform;
  const std::vector<engine::Ref<engine::Transform>> laterPile = later->GetComponent<platformLoading2>()->hingeJointsTransform;

  StacksParent* stacks = StacksParent::Instance();
  ASSERT_TRUE(game.RunUntil([&] { return stacks->StackCounter == 6; }, 1));
  // Time for a seventh block to show up, should the restore not stop at the stored count.
  game.Seconds(0.5);
  EXPECT_EQ(stacks->StackCounter, 6);
  // The pile is taken from its end: place 0 holds firstPile[4], place 4 holds firstPile[0], and
  // place 5 then starts on the second pile with laterPile[4].
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(stacks->hingeJointsTransform[size_t(k)].Get(), firstPile[size_t(4 - k)].Get()) << "place " << k << ": the first station's pile, from its end";
  EXPECT_EQ(stacks->hingeJointsTransform[5].Get(), laterPile[4].Get()) << "the rest from the next station";
  auto label = [](engine::GameObject* station) {
    return station->GetComponent<platformLoading2>()->dialogueBoxCounter->BoxCounter->text;
  };
  EXPECT_EQ(label(first), "x0");
  EXPECT_EQ(label(later), "x4");
  EXPECT_EQ(later->GetComponent<platformLoading2>()->hingeJointsTransform.size(), 4u);
  EXPECT_TRUE(unload->GetComponent<platformLoading2>()->rb2.empty());
  EXPECT_EQ(PlayerPrefs::GetInt("StackCounter"), 6);
}

// ---- One run at every frame rate

#include "engine/testing/Timeline.h"
#include "game/ui/TyrePopUp.h"

namespace {

struct RunResult {
  uint64_t hash = 0, topHash = 0;
  int steps = 0, topSteps = 0;
  bool won = false;
};

/// The winning run of the first test, by taps and Go, with frames of `frame` seconds; Go is pressed again `wait`
/// seconds after the last block has come on.
RunResult PlayTheWinningRun(double frame, double wait = 0.5) {
  // Sets up the game itself instead of using CargoLevel, because the frame length has to be given
  // when the TestGame is made.
  engine::testing::TestGame game({.frameSeconds = frame});
  engine::testing::Pointer finger(game.engine());
  game.NewScene("Gameplay");
  engine::GameObject* root = engine::Instantiate(engine::PrefabRef{"Level_13"});
  // A level that does not load gives a result with won false, which the calling test reports as a
  // failure.
  if (!root) return {};
  game.Seconds(4.0);
  auto at = [&](const std::string& path) { return root->transform()->Find(path)->gameObject(); };
  auto tap = [&](const std::string& path, double settle) {
    finger.Tap(at("HUD/" + path));
    game.Seconds(settle);
  };
  const std::string strip = "EverythingElse/ExceptZoom/StripView/ButtonsBG/";
  tap(strip + "PlatformButton", 0.4);
  tap(strip + "PlatformButton", 0.4);
  tap(strip + "TyreButton", 0.4);
  const std::string tyre = "EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell1/TyreBtn1";
  // While OnetimeClick is unset, the first press only arms the pop-up and adds no tyre. It is
  // spent here so that the three taps below add exactly three.
  if (!UIManager::Instance()->TyrePopUpObj->OnetimeClick) tap(tyre, 0.4);
  for (int i = 0; i < 3; ++i) tap(tyre, 0.6);

  // Added once the car is built and before Go is pressed, so the hash covers the drive and not the
  // building taps, whose timing varies with the frame length.
  auto* hasher = game.Spawn("Hasher")->AddComponent<engine::testing::StepHasher>();
  hasher->target = CarManager::Instance()->gameObject();
  hasher->until = [] { return UIManager::Instance()->LevelWin; };
  auto* station = at("Course/LoadingStation")->GetComponent<platformLoading2>();
  StacksParent* stacks = StacksParent::Instance();
  engine::GameObject* go = at("HUD/" + std::string(drivetest::kGo));
  finger.Down(go);
  game.RunUntil([&] { return station->InsideArea && !CarManager::Instance()->MoveBool; }, 10);
  finger.Up();
  game.RunUntil([&] { return stacks->StackCounter == kPile; }, 3);
  // The top block too: the drive on starts from the stack as it was, however long the car stood.
  auto* top = game.Spawn("TopHasher")->AddComponent<engine::testing::StepHasher>();
  // The top block can be chosen only now: before the stack is full there is no entry at index 4.
  top->target = stacks->hingeJointsTransform[kPile - 1]->gameObject();
  top->until = hasher->until;
  game.Seconds(wait);
  finger.Down(go);
  RunResult r;
  r.won = game.RunUntil([] { return UIManager::Instance()->LevelWin; }, 15);
  finger.Up();
  game.Seconds(1);
  r.hash = hasher->hash;
  r.steps = hasher->steps;
  r.topHash = top->hash;
  r.topSteps = top->steps;
  return r;
}

}  // namespace

TEST(Cargo, TheWinningRunDrivesOnePathAtEveryFrameRateHoweverLongThePlayerWaitsAtTheStation) {
  const RunResult base = PlayTheWinningRun(1.0 / 60);
  // Two runs that both got stuck could have equal hashes, so the reference run must win before
  // anything is compared with it.
  ASSERT_TRUE(base.won);
  struct Case {
    double frame, wait;
  };
  // A wait a frame or a step longer, and a long one: the car and its stack stand still at the station meanwhile.
  for (const Case c : {Case{1.0 / 90, 0.5}, Case{0.02, 0.5}, Case{1.0 / 60, 0.52}, Case{0.02, 0.54}, Case{1.0 / 60, 2.5}}) {
    SCOPED_TRACE(testing::Message() << "frames of " << c.frame << " s, Go again after " << c.wait << " s");
    const RunResult r = PlayTheWinningRun(c.frame, c.wait);
    EXPECT_TRUE(r.won);
    // Exact equality with no tolerance: the smallest drift in the path at another frame length
    // counts as a failure. The step counts tell a longer or shorter run from one that took another
    // path.
    EXPECT_EQ(r.hash, base.hash);
    EXPECT_EQ(r.steps, base.steps);
    EXPECT_EQ(r.topHash, base.topHash);
    EXPECT_EQ(r.topSteps, base.topSteps);
  }
}
