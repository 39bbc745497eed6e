// The rearrangement areas' tutorials played like a player: build, drive into the area, then tap where the hand
// points (found from the hand, never from the control's name).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/Tutorial5.h"
#include "game/tutorial/TutorialCollider.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/tutorial/TutorialForTyreRemove.h"
#include "game/tutorial/TutorialKit.h"
#include "game/tutorial/Tutorial_Level_2.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"
#include "tests/game/drive/DriveLevel.h"

namespace {

using cartest::CarLevel;
using drivetest::DriveLevel;
using engine::PlayerPrefs;

const char* kPlatformButton = "HUD/EverythingElse/ExceptZoom/StripView/ButtonsBG/PlatformButton";
const char* kSmallTyreButton = "HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell1/TyreBtn1";
const char* kMediumTyreButton = "HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell2/TyreBtn2";
const char* kHand = "HUD/TutorialHand";

engine::Button* ButtonAt(CarLevel& lvl, const char* path) { return lvl.At(path)->GetComponent<engine::Button>(); }

// Tutorial5 as level 7's content places it on the HUD, with its hand and the pop-up's buttons.
Tutorial5* LevelTutorial5(CarLevel& lvl) {
  auto* tut = lvl.At("HUD")->GetComponent<Tutorial5>();
  EXPECT_NE(tut, nullptr) << "level 7's HUD has no Tutorial5";
  return tut;
}

bool HandShown(CarLevel& lvl) { return lvl.At(kHand)->activeInHierarchy(); }

/// The entry of `items` (tyres or slots) whose hand point is nearest the hand, within `within` pixels, or -1.
template <class T>
int Pointed(CarLevel& lvl, const std::vector<engine::Ref<T>>& items, float lowered, float within = 4) {
  const engine::Vec3 h = lvl.At(kHand)->transform()->position();
  int best = -1;
  float bestD = within;
  for (size_t n = 0; n < items.size(); ++n) {
    if (!items[n] || !items[n]->gameObject()->activeInHierarchy()) continue;
    const engine::Vec2 p = tutorial::HandScreenPointOf(items[n]->transform()->position(), lowered);
    const float d = std::hypot(p.x - h.x, p.y - h.y);
    if (d < bestD) bestD = d, best = int(n);
  }
  return best;
}

/// The interactable button nearest the hand's fingertip (the hand points from beside or below, never on top).
engine::Button* PointedButton(CarLevel& lvl) {
  const engine::Vec3 tip = lvl.At(kHand)->transform()->position();
  engine::Button* best = nullptr;
  float bestD = 200;
  for (engine::Button* b : lvl.At("HUD")->GetComponentsInChildren<engine::Button>()) {
    if (!b->gameObject()->activeInHierarchy() || !b->interactable()) continue;
    const auto p = engine::testing::ScreenPointOf(b->gameObject());
    if (!p) continue;
    const float d = std::hypot(p->x - tip.x, p->y - tip.y);
    if (d < bestD) bestD = d, best = b;
  }
  return best;
}

/// Lets the hand's move end, then taps the button it points at; the tapped button.
engine::Button* TapPointed(CarLevel& lvl) {
  lvl.game.Seconds(1.2);
  engine::Button* b = PointedButton(lvl);
  if (!b) return nullptr;
  std::string why;
  EXPECT_TRUE(lvl.finger.Tap(b->gameObject(), &why)) << why;
  lvl.game.Seconds(0.5);
  return b;
}

bool Stopped(CarLevel& lvl) { return !lvl.hub().OutsideRearrangementArea; }

int MediumTyres(CarManager& hub) {
  int n = 0;
  for (const auto& t : hub.ActiveTyres) n += t && t->TyreEnumSize == tyreEnumSize::medium;
  return n;
}

// Level 7: four tyres at the start; the area raises the limits by a tyre and a platform.
struct Level7 {
  /// The car: one platform, then `medium` medium tyres and `small` small ones from the pop-up.
  Level7(int medium, int small, int platforms = 1) : lvl(7) {
    PlayerPrefs::DeleteKey(tutorial_keys::kTutorial5);
    tut = LevelTutorial5(lvl);
    lvl.Build(platforms, 0);
    for (int i = 0; i < medium; ++i) lvl.AddTyreFromPopUp(2);
    for (int i = 0; i < small; ++i) lvl.AddTyreFromPopUp(1);
  }
  void DriveIntoTheArea() {
    ASSERT_TRUE(lvl.HoldGoUntil([&] { return Stopped(lvl); }, 20.0)) << "the car never stopped in the area";
    ASSERT_TRUE(lvl.game.RunUntil([&] { return HandShown(lvl); }, 5.0)) << "no hand in the area";
  }
  DriveLevel lvl;
  Tutorial5* tut = nullptr;
};

TEST(Tutorial5, TheAreaTeachesDeletingTheMediumTyreAndAddingAnotherThenShowsWhereItGoes) {
  Level7 t(1, 1);
  CarManager& hub = t.lvl.hub();
  UIManager& hud = t.lvl.hud();
  ASSERT_EQ(MediumTyres(hub), 1);
  Tyre* medium = hub.ActiveTyres[0].Get();
  t.DriveIntoTheArea();
  EXPECT_EQ(t.tut->TyreToDelete.Get(), medium);
  EXPECT_TRUE(hub.MediumTyreNotToShowButton2);
  EXPECT_FALSE(hud.goButtonHolder->gameObject()->activeSelf());
  EXPECT_FALSE(hud.TapnHold->gameObject()->activeSelf());
  EXPECT_FALSE(hub.ActiveTyres[1]->enabled()) << "the other tyres are locked";
  EXPECT_FALSE(ButtonAt(t.lvl, kPlatformButton)->interactable());

  // The hand on the medium tyre: pick it up where the hand is.
  ASSERT_TRUE(t.lvl.game.RunUntil([&] { return Pointed(t.lvl, hub.ActiveTyres, 0) == 0; }, 3.0));
  t.lvl.TapWorld(medium->transform()->position(), 0.2);
  // Then on the delete button: tap it.
  engine::Button* del = TapPointed(t.lvl);
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->gameObject(), hud.deleteBtn.Get());
  ASSERT_EQ(hub.ActiveTyres.size(), 1u) << "the medium tyre is gone";
  EXPECT_FALSE(del->interactable()) << "deleting is taught once";
  EXPECT_FALSE(ButtonAt(t.lvl, kMediumTyreButton)->interactable());

  // Then on the small-tyre button of the pop-up: the replacement comes.
  engine::Button* add = TapPointed(t.lvl);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->gameObject(), t.lvl.At(kSmallTyreButton));
  ASSERT_EQ(hub.ActiveTyres.size(), 2u);
  EXPECT_EQ(t.tut->TyreToMove.Get(), hub.ActiveTyres.back().Get());
  // The slot it teaches is the last one the car shows: the platform's (slots 0-2 the body's, 3 the platform's).
  t.lvl.game.Seconds(0.3);
  EXPECT_EQ(t.tut->TyrePosition.Get(), hub.TyrePositions[3].Get());
  // The drag itself is left out: a tyre dropped into a slot after the first Go is not noticed by the game yet.
  EXPECT_FALSE(tutorial::IsComplete(tutorial_keys::kTutorial5)) << "only Go completes it";
  EXPECT_FALSE(hud.goButtonHolder->gameObject()->activeSelf()) << "Go waits for the placement";
}

TEST(Tutorial5, ANewPlayerFollowingTheHandOnLevel7SwapsTheMediumTyreAndWins) {
  // Two platforms on a medium tyre and three small ones cross the gap; after the swap, four small tyres take the
  // two platforms up the slope.
  DriveLevel lvl(7, true, CarLevel::Tutorials::New);
  ASSERT_FALSE(tutorial::IsComplete(tutorial_keys::kTutorial5));
  CarManager& hub = lvl.hub();
  lvl.Build(2, 0);
  lvl.AddTyreFromPopUp(2);
  for (int i = 0; i < 3; ++i) lvl.AddTyreFromPopUp(1);
  ASSERT_EQ(hub.ActiveTyres.size(), 4u);
  ASSERT_TRUE(lvl.HoldGoUntil([&] { return Stopped(lvl) || lvl.Failed(); }, 20.0) && Stopped(lvl))
      << "the car never stopped in the area: x=" << lvl.CarPosition().x << (lvl.Failed() ? ", lost" : "");
  ASSERT_TRUE(lvl.game.RunUntil([&] { return HandShown(lvl); }, 5.0)) << "no hand in the area";

  // The hand at rest on the tyre to pick up (the car settles a little in the area after the hand's move).
  constexpr float kSlack = 40;
  lvl.game.Seconds(1.0);
  const int picked = Pointed(lvl, hub.ActiveTyres, 0, kSlack);
  ASSERT_GE(picked, 0) << "the hand is on no tyre";
  EXPECT_EQ(hub.ActiveTyres[size_t(picked)]->TyreEnumSize, tyreEnumSize::medium);
  lvl.TapWorld(hub.ActiveTyres[size_t(picked)]->transform()->position(), 0.2);
  engine::Button* del = TapPointed(lvl);
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->gameObject(), lvl.hud().deleteBtn.Get());
  ASSERT_EQ(hub.ActiveTyres.size(), 3u);
  ASSERT_NE(TapPointed(lvl), nullptr);
  ASSERT_EQ(hub.ActiveTyres.size(), 4u);
  EXPECT_EQ(MediumTyres(hub), 0);

  // The hand on the new tyre: the finger goes down there, then follows the hand to the slot it shows.
  lvl.game.Seconds(1.0);
  const int moved = Pointed(lvl, hub.ActiveTyres, 0, kSlack);
  ASSERT_GE(moved, 0) << "the hand is on no tyre";
  Tyre* tyre = hub.ActiveTyres[size_t(moved)].Get();
  const TyrePosition* from = tyre->currentTyrePos.Get();
  const engine::Vec2 a = lvl.ScreenOf(tyre->transform()->position());
  lvl.finger.Down(a);
  lvl.game.Seconds(0.3);
  // The slot is where the hand's swipe from the tyre ends: over a few swipes, the slot it points at farthest from
  // the tyre (it passes over other slots on its way).
  int slot = -1;
  float farthest = 0;
  for (int frame = 0; frame < 150; ++frame) {
    lvl.game.Frames(1);
    const int n = Pointed(lvl, hub.TyrePositions, 0, kSlack);
    if (n < 0) continue;
    const engine::Vec2 p = lvl.ScreenOf(hub.TyrePositions[size_t(n)]->transform()->position());
    if (const float d = std::hypot(p.x - a.x, p.y - a.y); d > farthest) farthest = d, slot = n;
  }
  ASSERT_GE(slot, 0) << "the hand shows no slot";
  EXPECT_EQ(hub.TyrePositions[size_t(slot)].Get(), LevelTutorial5(lvl)->TyrePosition.Get());
  const engine::Vec2 to = lvl.ScreenOf(hub.TyrePositions[size_t(slot)]->transform()->position());
  for (int i = 1; i <= 20; ++i) lvl.finger.Move(a + (to - a) * (float(i) / 20));
  for (int i = 0; i < 6; ++i) lvl.finger.Move(to);
  lvl.finger.Up();
  lvl.game.Seconds(0.5);
  EXPECT_EQ(tyre->currentTyrePos.Get(), hub.TyrePositions[size_t(slot)].Get());

  // Then Go comes back and the hand points at it: holding it completes the lesson and drives to the finish.
  ASSERT_TRUE(lvl.game.RunUntil([&] { return lvl.hud().goButtonHolder->gameObject()->activeSelf(); }, 3.0));
  EXPECT_TRUE(HandShown(lvl));
  lvl.HoldGoUntil([&] { return lvl.Won() || lvl.Failed(); }, 40.0);
  EXPECT_TRUE(tutorial::IsComplete(tutorial_keys::kTutorial5));
  EXPECT_FALSE(HandShown(lvl));
  EXPECT_TRUE(lvl.Won()) << "the lesson's car lost at x=" << lvl.CarPosition().x;
}

TEST(Tutorial5, ACarWithoutAMediumTyreIsGivenOneToDelete) {
  // A car without a medium tyre: the start is asked for as the area does, on the build view.
  CarLevel lvl(7);
  PlayerPrefs::DeleteKey(tutorial_keys::kTutorial5);
  Tutorial5* tut = LevelTutorial5(lvl);
  lvl.AddTyreFromPopUp(1);
  CarManager& hub = lvl.hub();
  ASSERT_EQ(MediumTyres(hub), 0);
  tut->StartTutorial();
  lvl.game.Seconds(0.5);
  ASSERT_EQ(MediumTyres(hub), 1);
  ASSERT_EQ(hub.ActiveTyres.size(), 2u);
  EXPECT_EQ(tut->TyreToDelete.Get(), hub.ActiveTyres.back().Get());
  EXPECT_FALSE(hub.ActiveTyres[0]->enabled()) << "the small tyre is locked";
}

TEST(Tutorial5, ARestartBeforeGoRunsItAgainAndACompleteOneStaysIdle) {
  for (const std::optional<int> stored : {std::optional<int>{}, std::optional<int>{1}}) {
    Level7 t(1, 1);
    if (stored) PlayerPrefs::SetInt(tutorial_keys::kTutorial5, *stored);
    ASSERT_TRUE(t.lvl.HoldGoUntil([&] { return Stopped(t.lvl); }, 20.0));
    t.lvl.game.Seconds(5.0);
    EXPECT_EQ(HandShown(t.lvl), !stored) << "stored " << stored.value_or(-1);
    EXPECT_EQ(t.lvl.hud().goButtonHolder->gameObject()->activeSelf(), bool(stored));
    EXPECT_EQ(t.lvl.hub().ActiveTyres[1]->enabled(), bool(stored));
  }
}

TEST(Tutorial5, TheTaughtSlotIsTheLastTheCarShows) {
  // Slot 0 inactive has no slot before it: the last active slot is taught then.
  struct Case {
    const char* name;
    int platforms;
    bool bodySlots;
    int expected;
  };
  for (const Case& c : {Case{"body only", 0, true, 2}, Case{"one platform", 1, true, 3},
                        Case{"the body's slots off, one platform", 1, false, 3},
                        Case{"the body's slots off, two platforms", 2, false, 4}}) {
    SCOPED_TRACE(c.name);
    CarLevel lvl(7, true, CarLevel::Tutorials::New);
    Tutorial5* tut = LevelTutorial5(lvl);
    for (int i = 0; i < c.platforms; ++i) lvl.Tap(kPlatformButton + 4, 0.6);
    lvl.AddTyreFromPopUp(1);
    if (!c.bodySlots) lvl.At("CarPositioner/Car/MainBody/BodyMesh/Mesh0/Slots")->SetActive(false);
    tut->MoveHandOnTyreToMove();
    lvl.game.Seconds(0.2);
    ASSERT_TRUE(tut->TyrePosition);
    EXPECT_EQ(tut->TyrePosition.Get(), lvl.hub().TyrePositions[size_t(c.expected)].Get());
  }
}

// Level 4 carries the rearrangement tutorial on its HUD, disabled: the area or its TutorialCollider enables it.
struct TutorialOnLevel4 {
  explicit TutorialOnLevel4(std::optional<int> stored) : lvl(4) {
    PlayerPrefs::DeleteKey(tutorial_keys::kTutorialLevel2);
    if (stored) PlayerPrefs::SetInt(tutorial_keys::kTutorialLevel2, *stored);
    tut = lvl.At("HUD")->GetComponent<Tutorial_Level_2>();
    EXPECT_NE(tut, nullptr) << "level 4's HUD has no Tutorial_Level_2";
    EXPECT_FALSE(tut->enabled());
  }
  DriveLevel lvl;
  Tutorial_Level_2* tut = nullptr;
};

TEST(TutorialForTyreRemove, Level7CarriesItAndItOnlyReadsItsKey) {
  for (auto [stored, complete] : {std::pair{1, true}, std::pair{2, false}, std::pair{-1, false}}) {
    SCOPED_TRACE(stored);
    CarLevel lvl(7, false, CarLevel::Tutorials::New);
    if (stored >= 0) PlayerPrefs::SetInt("TutorialComplete3", stored);
    auto* t = lvl.At("HUD")->GetComponent<TutorialForTyreRemove>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->isTutorialComplete(), complete);
    lvl.game.Seconds(1);
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialComplete3", -1), stored) << "it never writes its key";
  }
}

TEST(TutorialLevel2, ACarWithoutSlotElevenKeepsGoInTheArea) {
  // The area puts Go away for the tutorial; one that cannot teach slot 11 gives it back and locks nothing.
  TutorialOnLevel4 t(std::nullopt);
  DriveLevel& lvl = t.lvl;
  lvl.Build(1, 3);
  lvl.SpreadTyres({0, 4, 7});
  lvl.hub().TyrePositions.resize(size_t(Tutorial_Level_2::kTargetSlot));  // a car whose slots end before slot 11
  ASSERT_TRUE(lvl.HoldGoUntil([&] { return Stopped(lvl); }, 20.0));
  lvl.game.Seconds(5.0);
  EXPECT_TRUE(t.tut->enabled());
  EXPECT_FALSE(HandShown(lvl));
  EXPECT_TRUE(lvl.hud().goButtonHolder->gameObject()->activeSelf());
  EXPECT_TRUE(ButtonAt(lvl, kSmallTyreButton)->interactable());
}

TEST(TutorialCollider, OnlyThePlayerEnablesTheRearrangementTutorial) {
  struct Case {
    const char* name;
    bool player;
    std::optional<int> stored;
    bool enabled;
    bool runs;
  };
  for (const Case& c : {Case{"a box", false, std::nullopt, false, false},
                        Case{"the car", true, std::nullopt, true, true},
                        Case{"the car, tutorial complete", true, 1, true, false}}) {
    SCOPED_TRACE(c.name);
    TutorialOnLevel4 t(c.stored);
    const engine::Vec3 car = t.lvl.hub().transform()->position();
    const engine::Vec3 at = c.player ? car : car + engine::Vec3{0, 3, 0};
    if (!c.player) {
      engine::GameObject* box = engine::GameObject::Create("Box");
      box->transform()->SetPosition(at);
      box->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      box->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    }
    engine::GameObject* trigger = engine::GameObject::Create("TutorialTrigger");
    trigger->transform()->SetPosition(at);
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({0.6f, 0.6f, 0.6f});
    trigger->AddComponent<TutorialCollider>();
    t.lvl.game.Seconds(2.0);
    EXPECT_EQ(t.tut->enabled(), c.enabled);
    // Enabled and not complete, it starts on the build view; otherwise nothing is locked.
    EXPECT_EQ(HandShown(t.lvl), c.runs);
    EXPECT_EQ(t.lvl.hud().goButtonHolder->gameObject()->activeSelf(), !c.runs);
    EXPECT_TRUE(ButtonAt(t.lvl, kPlatformButton)->interactable());
  }
}

}  // namespace
