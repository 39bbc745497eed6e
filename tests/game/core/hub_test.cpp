// The car hub: adding, removing and limiting parts, driven through the HUD's buttons and touches on the car.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/core/ReArrangmentAreaScript.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/Platform.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightPosition.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/SecondaryAdsManager.h"
#include "game/ui/Taskbar.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/CarLevel.h"

using cartest::CarLevel;
using cartest::kPlainBuild;
using engine::PlayerPrefs;

namespace {

const char* kBody = "EverythingElse/ExceptZoom/StripView/ButtonsBG/PlatformButton";
const char* kWeight = "EverythingElse/ExceptZoom/StripView/ButtonsBG/WeightButton";
const char* kDelete = "EverythingElse/ExceptZoom/DeleteButton";

// A missing text gives a readable placeholder, so a comparison fails with a message instead of
// dereferencing an empty reference.
std::string Label(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string("(none)"); }

void PrefsManagerRetry(int n) { PrefsManager::RetryCounter = n; }

float Mass(CarLevel& l) { return l.hub().Body()->mass(); }

/// A point on the upper front face of a part, clear of the tyre below it.
engine::Vec3 FaceOf(engine::Component* part) {
  return part->transform()->position() + engine::Vec3{0, 0.09f, -0.25f};
}

}  // namespace

TEST(CarHub, AddingTwoPlatformsAndDeletingTheFirstGlidesTheSecondForward) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  // Both baselines are read before a part is added, so the checks below measure only what the
  // platforms change: one weightAmount of mass and 0.4 of camera limit each.
  const float baseMass = Mass(l);
  const float baseMax = l.camera().MaxLimit;

  l.Tap(kBody);
  l.Tap(kBody);
  ASSERT_EQ(hub.ActivePlatforms.size(), 2u);
  Platform* first = hub.ActivePlatforms[0].Get();
  Platform* second = hub.ActivePlatforms[1].Get();
  EXPECT_FLOAT_EQ(Mass(l), baseMass + 2 * CarManager::weightAmount);
  EXPECT_NEAR(l.camera().MaxLimit, baseMax + 0.8f, 1e-5f);
  EXPECT_EQ(Label(l.hud().PlatformButtonText), "1");  // limit 4, the main body counts as one

  // Saved before the delete as the place where the second platform has to end up.
  const engine::Vec3 firstSlot = hub.PlatformPositions[0]->transform()->position();
  l.TapWorld(FaceOf(first));
  ASSERT_EQ(hub.currentOutlinedObj.Get(), first->GetComponent<engine::Outline>());
  // The zero wait lets the next checks see the car before the glide is over; the 0.4 s after them
  // let it finish.
  l.Tap(kDelete, 0.0);

  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(hub.Body()->isKinematic()) << "the car holds still while the platform glides";
  l.game.Seconds(0.4);
  EXPECT_NEAR(engine::Distance(second->transform()->position(), firstSlot), 0.0f, 1e-3f);
  // The platform's own reference and the flags of both slots must change together: slot 0 is taken
  // by the second platform and slot 1 is free for the next one added.
  EXPECT_EQ(second->CurrentPlatformPos.Get(), hub.PlatformPositions[0].Get());
  EXPECT_TRUE(hub.PlatformPositions[0]->isPositionOccupied);
  EXPECT_FALSE(hub.PlatformPositions[1]->isPositionOccupied);
  ASSERT_EQ(hub.ActivePlatforms.size(), 1u);
  EXPECT_EQ(hub.ActivePlatforms[0].Get(), second);
  EXPECT_TRUE(hub.Body()->isKinematic()) << "the end of the glide leaves the car held on its stand until Go";
  EXPECT_FLOAT_EQ(Mass(l), baseMass + CarManager::weightAmount);
  EXPECT_NEAR(l.camera().MaxLimit, baseMax + 0.4f, 1e-5f);
  // PlatformCount includes the main body, so one active platform gives 2, and the button shows
  // what is left of the limit: 4 - 2 = 2.
  EXPECT_EQ(hub.PlatformCount, 2);
  EXPECT_EQ(Label(l.hud().PlatformButtonText), "2");
}

TEST(CarHub, DeletingAPlatformReturnsItsTyreAndWeightToTheirPools) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.Tap(kBody);
  Platform* platform = hub.ActivePlatforms.at(0).Get();
  // The slots are fetched while the platform is on the car, so that their flags can still be
  // checked after it has gone back to the pool.
  TyrePosition* platformSlot = platform->TyrePos.at(0).Get();
  WeightPosition* platformWeightSlot = platform->WeightPos.at(0).Get();

  l.AddTyreFromPopUp();
  ASSERT_EQ(hub.ActiveTyres.size(), 1u);
  Tyre* tyre = hub.ActiveTyres[0].Get();
  // The pop-up chooses the slot for a new tyre, so the drag makes sure that it sits on the
  // platform and has to leave together with it.
  l.DragWorld(tyre->transform()->position(), platformSlot->transform()->position());
  ASSERT_EQ(tyre->currentTyrePos.Get(), platformSlot);

  l.Tap(kWeight, 1.2);
  ASSERT_EQ(hub.ActiveWeights.size(), 1u);
  Weight* weight = hub.ActiveWeights[0].Get();
  l.DragWorld(weight->transform()->position(), platformWeightSlot->transform()->position());
  l.game.Seconds(0.2);
  ASSERT_EQ(weight->currentWeightPos.Get(), platformWeightSlot);

  l.TapWorld(FaceOf(platform) + engine::Vec3{0.12f, 0, 0});
  // Delete acts on the outlined part. This confirms that the touch met the platform and not the
  // tyre or weight mounted on it, which would make the checks below test another deletion.
  ASSERT_EQ(hub.currentOutlinedObj.Get(), platform->GetComponent<engine::Outline>());
  l.Tap(kDelete);

  EXPECT_FALSE(tyre->gameObject()->activeSelf());
  EXPECT_FALSE(weight->gameObject()->activeSelf());
  // Switching the parts off is not enough: they must also leave the platform for their pool
  // parents, because a child of an inactive platform cannot be active in the hierarchy when it is
  // used again.
  EXPECT_EQ(tyre->transform()->parent(), hub.TyreParent.Get());
  EXPECT_EQ(weight->transform()->parent(), hub.WeightParent.Get());
  EXPECT_TRUE(hub.ActiveTyres.empty());
  EXPECT_TRUE(hub.ActiveWeights.empty());
  // Unlike PlatformCount, which starts at 1 for the main body, this count falls back to zero.
  EXPECT_EQ(hub.WeightCount, 0);
  EXPECT_FALSE(platformSlot->isPositionOccupied);
  EXPECT_FALSE(platformWeightSlot->isPositionOccupied);
  EXPECT_EQ(hub.currentOutlinedObj.Get(), nullptr);
}

TEST(CarHub, TheTyreCounterNeverShowsANegativeNumber) {
  // A rebuild may place more tyres than the limit loaded at level start. The process has started a level
  // before, so the first start's clean-up of the stored limits does not apply.
  PrefsManager::GameStarted = true;
  CarLevel l(kPlainBuild, false);
  // The level start reads the store once frames run, so values written after building the level
  // without its intro still take effect.
  PlayerPrefs::SetInt("TyreLimit", 1);
  for (int i : {0, 1, 2}) PlayerPrefs::SetInt("TyreID" + std::to_string(i), 1);
  l.game.Seconds(4.0);
  CarManager& hub = l.hub();
  ASSERT_EQ(hub.TyreLimit, 1);
  // Passing a slot takes the rebuild path, which places a marked tyre without holding to
  // TyreLimit. With a limit of 1 and three tyres the plain difference would be -2, and the label
  // has to stop at 0.
  for (int i : {0, 1, 2}) hub.TyreAdder(hub.TyrePositions[size_t(i)].Get());
  EXPECT_EQ(hub.ActiveTyres.size(), 3u);
  EXPECT_EQ(Label(l.hud().TyreButtonText), "0");
}

TEST(CarHub, ARebuildPlacesTheMarkedPoolTyresInPoolOrder) {
  CarLevel l(kPlainBuild, false);
  // TyreID plus a pool index marks that tyre as being on the car, and the bare index as a key
  // holds its kind. Tyres 0 and 2 stay unmarked, so the rebuild has to skip them.
  PlayerPrefs::SetInt("TyreID1", 1);
  PlayerPrefs::SetInt("TyreID3", 1);
  PlayerPrefs::SetInt("1", int(tyretype::largeDesign1));
  PlayerPrefs::SetInt("3", int(tyretype::smallDesign1));
  l.game.Seconds(4.0);
  CarManager& hub = l.hub();
  TyrePosition* a = hub.TyrePositions[0].Get();
  TyrePosition* b = hub.TyrePositions[2].Get();
  // The argument decides only where a tyre goes; which tyre it is follows from the pool. The first
  // call passes over tyre 0 and puts tyre 1 into slot 0, the second passes over tyre 2 and puts
  // tyre 3 into slot 2.
  hub.TyreAdder(a);
  hub.TyreAdder(b);
  hub.TyreAdder(hub.TyrePositions[1].Get());  // no marked tyre left: nothing happens
  ASSERT_EQ(hub.ActiveTyres.size(), 2u);
  EXPECT_EQ(hub.ActiveTyres[0].Get(), hub.Tyres[1].Get());
  EXPECT_EQ(hub.ActiveTyres[1].Get(), hub.Tyres[3].Get());
  EXPECT_EQ(a->Tyre.Get(), hub.Tyres[1].Get());
  EXPECT_EQ(b->Tyre.Get(), hub.Tyres[3].Get());
  EXPECT_EQ(hub.Tyres[1]->CurrTyreIndex, int(tyretype::largeDesign1));
  EXPECT_EQ(hub.Tyres[1]->TyreEnumSize, tyreEnumSize::large) << "the pop-up converts the stored kind back";
  // The counter rests one past the last tyre placed, 3 + 1 = 4, and the third call, which found
  // nothing, has not moved it.
  EXPECT_EQ(hub.TyreAdderCounter, 4);
  EXPECT_FALSE(hub.TyrePositions[1]->isPositionOccupied);
}

TEST(CarHub, StoredLimitsLessTheCurrentCheckpointsIncreaseApplyAtLevelStart) {
  // The store as a retry after passed checkpoints leaves it: the count is the checkpoint bar's, which the bar
  // loads from the store when it starts, possibly after the car.
  PrefsManager::GameStarted = true;  // a later load of this process: stored limits stand
  // One stored limit and the number of checkpoints passed before the retry. The expected limit is
  // the stored one less the entry at passed - 1 alone, not the sum of the entries: 6 with {1, 2}
  // after two checkpoints gives 6 - 2 = 4. An index outside the list takes nothing off.
  struct Case {
    const char* what;
    int stored, passed;
    std::vector<int32_t> increases;
    int expected;
  };
  const Case cases[] = {
      {"no checkpoint passed", 6, 0, {1, 2}, 6},
      {"after the first", 6, 1, {1, 2}, 5},
      {"after the second", 6, 2, {1, 2}, 4},
      {"beyond the list", 6, 3, {1, 2}, 6},
      {"no increases", 6, 1, {}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarLevel l(kPlainBuild, false);
    for (const char* key : {"TyreLimit", "PlatformLimit", "WeightLimit"}) PlayerPrefs::SetInt(key, c.stored);
    CarManager& hub = l.hub();
    // The three kinds share one list, so a single expected value serves all of them.
    hub.CheckPointTyres = hub.CheckPointPlatforms = hub.CheckPointWeights = c.increases;
    // With no checkpoint passed the key stays unwritten, so that case also covers a store without
    // a count.
    if (c.passed > 0) PlayerPrefs::SetInt("TaskCompleteCount", c.passed);
    l.game.Frames(1);
    EXPECT_EQ(l.hud().Taskbar->TaskCompleteCount, c.passed);
    EXPECT_EQ(hub.TyreLimit, c.expected);
    EXPECT_EQ(hub.PlatformLimit, c.expected);
    EXPECT_EQ(hub.WeightLimit, c.expected);
  }
}

TEST(CarHub, WithoutStoredLimitsTheDesignerLimitsStay) {
  CarLevel l(kPlainBuild, false);
  l.game.Frames(1);
  // These are the values the level itself carries, since none of the three limit keys is written
  // here.
  EXPECT_EQ(l.hub().TyreLimit, 5);
  EXPECT_EQ(l.hub().PlatformLimit, 4);
  EXPECT_EQ(l.hub().WeightLimit, 2);
}

TEST(CarHub, ANonDeletableWeightStaysSelectedOnTheCar) {
  CarLevel l(2);
  CarManager& hub = l.hub();
  l.Tap(kWeight, 1.2);
  ASSERT_EQ(hub.ActiveWeights.size(), 1u);
  Weight* weight = hub.ActiveWeights[0].Get();
  // Guards the premise: with an ordinary weight the rest of the test would say nothing about the
  // refusal to delete.
  ASSERT_TRUE(weight->nonDeletable);
  // No touch is needed first, because adding a weight leaves it selected. The refused delete must
  // keep the selection, the count and the slot as they were.
  l.Tap(kDelete);
  EXPECT_TRUE(weight->gameObject()->activeInHierarchy());
  EXPECT_EQ(hub.currentOutlinedObj.Get(), weight->GetComponent<engine::Outline>());
  EXPECT_EQ(hub.WeightCount, 1);
  EXPECT_TRUE(weight->currentWeightPos->isPositionOccupied);
}

TEST(CarHub, DeletingWithNothingSelectedChangesNothing) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  const float mass = Mass(l);
  l.Tap(kDelete);
  // The main body alone makes the count 1 while the list of active platforms is empty.
  EXPECT_EQ(hub.PlatformCount, 1);
  EXPECT_TRUE(hub.ActivePlatforms.empty());
  EXPECT_FLOAT_EQ(Mass(l), mass);
}

TEST(CarHub, OnlyTheSelectedPartHasItsOutlineOn) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.Tap(kBody);
  l.Tap(kWeight, 1.2);
  auto* platformOutline = hub.ActivePlatforms.at(0)->GetComponent<engine::Outline>();
  auto* weightOutline = hub.ActiveWeights.at(0)->GetComponent<engine::Outline>();
  // The weight was added last and took the selection from the platform; touching the platform then
  // has to move the outline back.
  EXPECT_FALSE(platformOutline->enabled());
  EXPECT_TRUE(weightOutline->enabled());
  l.TapWorld(FaceOf(hub.ActivePlatforms[0].Get()) + engine::Vec3{0.12f, 0, 0});
  EXPECT_TRUE(platformOutline->enabled());
  EXPECT_FALSE(weightOutline->enabled());
}

TEST(CarHub, WithEveryActiveSlotTakenTheTyreCheckLeavesTheButtonAlone) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  // Three platforms and the main body fill the limit of 4, which brings every platform slot the
  // limit allows into play.
  for (int i = 0; i < 3; ++i) l.Tap(kBody);
  // The rebuild path places only marked tyres, so the whole pool is marked to have one for each
  // slot.
  for (size_t i = 0; i < hub.Tyres.size(); ++i) PlayerPrefs::SetInt("TyreID" + std::to_string(i), 1);
  // Slots that are inactive in the hierarchy are skipped, since a tyre there would not be on the
  // car. The index stops at the shorter of the two lists.
  for (size_t i = 0; i < hub.TyrePositions.size() && i < hub.Tyres.size(); ++i)
    if (hub.TyrePositions[i]->gameObject()->activeInHierarchy()) hub.TyreAdder(hub.TyrePositions[i].Get());
  // Six tyres exceed this level's limit of 5, which the button's own path would not be expected to
  // reach.
  ASSERT_EQ(hub.ActiveTyres.size(), 6u);
  engine::Button* button = l.hud().TyreButton.Get();
  // Both starting states are tried, because a check that forced the button on or off would pass
  // with one of them.
  for (bool before : {false, true}) {
    button->SetInteractable(before);
    hub.LimitChecker(CarManager::Limiter::Tyre);
    EXPECT_EQ(button->interactable(), before);
  }
}

TEST(CarHub, TheLevelStartEventSaysStartedOrRetried) {
  struct Case {
    int retries;
    LevelState state;
  };
  for (const Case& c : {Case{0, LevelState::Started}, Case{2, LevelState::Retried}}) {
    CarLevel l(kPlainBuild, false);
    engine::GameObject* services = l.game.Spawn("Services");
    auto* analytics = services->AddComponent<RemoteConfigManager>();
    PlayerPrefs::SetInt("LevelID", 4);
    PrefsManagerRetry(c.retries);
    l.hud().Taskbar->TaskCompleteCount = 2;
    // The name is static and outlives the level, so the previous case's event would otherwise
    // still be there.
    RemoteConfigManager::eventName.clear();
    // The two waits enclose the delay: nothing at 3.9 s, the event by 4.1 s.
    l.game.Seconds(3.9);
    EXPECT_EQ(RemoteConfigManager::eventName, "") << "the event waits 4 s";
    l.game.Seconds(0.2);
    EXPECT_EQ(RemoteConfigManager::eventName, RemoteConfigManager::LevelEventName(4, 2, c.state));
    (void)analytics;
  }
  // The retry counter is static as well; without the reset the last case's 2 would reach the tests
  // that follow.
  PrefsManagerRetry(0);
}

TEST(CarHub, InRussiaTheSecondNetworksBannerIsShownAgainAtLevelStart) {
  for (const char* country : {"Russia", "Germany"}) {
    CarLevel l(kPlainBuild, false);
    auto* ads = l.game.Spawn("Ads")->AddComponent<SecondaryAdsManager>();
    // Starting from false means that a true afterwards can only come from the level start.
    ads->bannerShown = false;
    PlayerPrefs::SetString("Country", country);
    l.game.Frames(1);
    EXPECT_EQ(ads->bannerShown, std::string(country) == "Russia") << country;
  }
}

TEST(CarHub, LevelStartSetsUpTheCarAndItsSurroundings) {
  CarLevel l(kPlainBuild, false);
  CarManager& hub = l.hub();
  engine::GameObject* area = l.game.Spawn("Area");
  auto* script = area->AddComponent<ReArrangmentAreaScript>();
  script->Sizes = {1.0f, 2.5f};
  // The area joins the hub before the first frame, in time for the level start to set its size.
  hub.reArrangementAreas.push_back(area);
  l.game.Frames(1);

  engine::Rigidbody* body = hub.Body();
  EXPECT_EQ(hub.Temp->transform()->parent(), l.At("TempParent")->transform());
  EXPECT_EQ(hub.RearrangementAreaObj->gameObject()->tag(), "ReArrangementCol");
  // The list holds the bodies of all tyres first and then those of all platforms, as its two ends
  // show.
  EXPECT_EQ(hub.RigidbodiesToDisable.size(), hub.Tyres.size() + hub.Platforms.size());
  EXPECT_EQ(hub.RigidbodiesToDisable.front().Get(), hub.Tyres[0]->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(hub.RigidbodiesToDisable.back().Get(), hub.Platforms.back()->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(body->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousDynamic);
  EXPECT_FLOAT_EQ(body->sleepThreshold(), 0.0f);
  EXPECT_FLOAT_EQ(hub.SpeedFactor2, 2.4f);
  EXPECT_TRUE(hub.OutsideRearrangementArea);
  EXPECT_EQ(hub.MainCam.Get(), engine::Camera::main()->GetComponent<CameraFollower>());
  // Only x is scaled, here by the second entry of Sizes.
  EXPECT_EQ(area->transform()->localScale(), engine::Vec3(2.5f, 1, 1));
  EXPECT_EQ(hub.PlatformMeshParents.size(), 1u) << "only the main body's design switcher is active";

  using C = engine::RigidbodyConstraints;
  // The constraints come after a delay. Once set, they stop travel along x and turning about x and
  // y, while the body can still move vertically and pitch about z.
  EXPECT_EQ(body->constraints(), C::None);
  l.game.Seconds(0.55);
  EXPECT_EQ(body->constraints(), C::FreezePositionX | C::FreezeRotationX | C::FreezeRotationY);
}

namespace {
/// The swap button sits at the end of the strip; the strip is scrolled when it is out of reach.
void TapSwap(CarLevel& l) {
  const char* swap = "EverythingElse/ExceptZoom/StripView/ButtonsBG/SwapButton";
  // Asks what a finger at the button's place would really hit: nothing, or another element over
  // it, means that the strip must be scrolled first. A hit on a child of the button counts as the
  // button.
  engine::GameObject* top = engine::testing::TopmostUIAt(l.ScreenOfHud(swap));
  if (!top || !top->transform()->IsChildOf(l.At(std::string("HUD/") + swap)->transform()))
    l.Tap("EverythingElse/ExceptZoom/ButtonsBGArrowRight", 0.4);
  l.Tap(swap, 0.5);
}

std::vector<tyreEnumSize> Sizes(const CarManager& hub) {
  std::vector<tyreEnumSize> out;
  for (const auto& t : hub.ActiveTyres) out.push_back(t->TyreEnumSize);
  // Sorting lets two builds compare equal when the same sizes come back in another order; repeated
  // sizes are kept, so the number of tyres is compared too.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(CarHub, ABodySwitchAfterAPlatformWasDeletedBringsBackTheTyresThatAreOnTheCar) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.Tap(kBody);
  Platform* platform = hub.ActivePlatforms.at(0).Get();
  l.AddTyreFromPopUp(2);  // a medium tyre, moved onto the platform
  Tyre* medium = hub.ActiveTyres.at(0).Get();
  l.DragWorld(medium->transform()->position(), platform->TyrePos.at(0)->transform()->position());
  ASSERT_EQ(medium->currentTyrePos.Get(), platform->TyrePos.at(0).Get());
  l.AddTyreFromPopUp(1);
  l.AddTyreFromPopUp(1);
  l.TapWorld(FaceOf(platform) + engine::Vec3{0.12f, 0, 0});
  ASSERT_EQ(hub.currentOutlinedObj.Get(), platform->GetComponent<engine::Outline>());
  l.Tap(kDelete);
  const std::vector<tyreEnumSize> before = Sizes(hub);
  // The medium tyre has to leave with its platform, so only the two small ones remain to be
  // carried over.
  ASSERT_EQ(before, (std::vector<tyreEnumSize>{tyreEnumSize::small, tyreEnumSize::small}));

  TapSwap(l);
  l.game.Seconds(0.5);
  // If the switch still counted the deleted medium tyre, it would appear here as a third tyre or
  // in place of a small one.
  EXPECT_EQ(Sizes(hub), before);
  TapSwap(l);
  l.game.Seconds(0.5);
  EXPECT_EQ(Sizes(hub), before) << "and back";
}
