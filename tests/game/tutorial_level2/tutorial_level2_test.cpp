// Level 4's rearrangement lesson played like a new player: a car lengthened once, with tyres on its platform,
// crosses the gap, passes the checkpoint and stops in the area; there the player taps where the hand points
// (found from the hand, never from the control's name) and drags the tyre the hand shows to the slot it swipes to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/tutorial/TutorialKit.h"
#include "game/tutorial/Tutorial_Level_2.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"
#include "tests/game/drive/DriveLevel.h"
#include "tests/game/flow/FlowGame.h"

namespace {

using cartest::CarLevel;
using drivetest::DriveLevel;
using engine::PlayerPrefs;

const char* kPlatformButton = "EverythingElse/ExceptZoom/StripView/ButtonsBG/PlatformButton";
const char* kSmallTyreButton = "EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell1/TyreBtn1";
const char* kGo = "EverythingElse/ExceptZoom/GoButton";
constexpr int kSlot11 = Tutorial_Level_2::kTargetSlot;

/// The player's hands on a level: time, a finger, and the level the game shows now (one reloaded by a retry is
/// found anew).
struct Player {
  engine::testing::TestGame& game;
  engine::testing::Pointer& finger;

  CarManager& hub() const { return *CarManager::Instance(); }
  UIManager& hud() const { return *UIManager::Instance(); }
  engine::GameObject* Hud(const std::string& path) const {
    engine::Transform* t = hud().transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  engine::Transform* Hand() const { return hud().transform()->Find("TutorialHand"); }
  bool HandShown() const { return Hand()->gameObject()->activeInHierarchy(); }
  Tutorial_Level_2& Lesson() const { return *hud().GetComponent<Tutorial_Level_2>(); }
  bool Stopped() const { return !hub().OutsideRearrangementArea; }
  bool GoShown() const { return hud().goButtonHolder->gameObject()->activeSelf(); }
  bool Won() const { return hud().LevelWin; }
  bool Failed() const { return hud().levelfailed; }

  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Tap(const char* hudPath, double settle) {
    std::string why;
    EXPECT_TRUE(finger.Tap(Hud(hudPath), &why)) << hudPath << ": " << why;
    game.Seconds(settle);
  }
  void Drag(engine::Vec2 a, engine::Vec2 to) {
    finger.Down(a);
    for (int i = 1; i <= 20; ++i) finger.Move(a + (to - a) * (float(i) / 20));
    for (int i = 0; i < 6; ++i) finger.Move(to);
    finger.Up();
    game.Seconds(0.3);
  }
  /// Holds Go until `pred` or `maxSeconds`; true when it held.
  bool HoldGoUntil(const std::function<bool()>& pred, double maxSeconds) {
    std::string why;
    EXPECT_TRUE(finger.Down(Hud(kGo), &why)) << why;
    const bool held = game.RunUntil(pred, maxSeconds);
    finger.Up();
    return held;
  }

  /// The car that gets over the gap: one platform and three small tyres, two of them dragged onto the platform's
  /// rear and front slots (the body's slots are 0-3, the platform's 4-7).
  void BuildTheCrossingCar() {
    Tap(kPlatformButton, 0.4);
    for (int i = 0; i < 3; ++i) {
      if (!Hud(kSmallTyreButton)->activeInHierarchy()) Tap("EverythingElse/ExceptZoom/StripView/ButtonsBG/TyreButton", 0.4);
      // The first press of a level only arms the pop-up.
      if (!hud().TyrePopUpObj->OnetimeClick) Tap(kSmallTyreButton, 0.4);
      Tap(kSmallTyreButton, 0.6);
    }
    ASSERT_EQ(hub().ActiveTyres.size(), 3u);
    for (auto [tyre, slot] : {std::pair{1, 4}, std::pair{2, 7}}) {
      Drag(ScreenOf(hub().ActiveTyres[size_t(tyre)]->transform()->position()),
           ScreenOf(hub().TyrePositions[size_t(slot)]->transform()->position()));
      ASSERT_EQ(hub().ActiveTyres[size_t(tyre)]->currentTyrePos.Get(), hub().TyrePositions[size_t(slot)].Get());
    }
  }
  void DriveIntoTheArea() {
    ASSERT_TRUE(HoldGoUntil([&] { return Stopped() || Failed(); }, 20.0) && Stopped())
        << "the car never stopped in the area: x=" << hub().transform()->position().x << (Failed() ? ", lost" : "");
    game.Seconds(5.0);  // the camera back on the build
  }

  /// A control's rectangle on the screen: x0, y0, x1, y1.
  static std::array<float, 4> ScreenRect(engine::GameObject* go) {
    engine::Vec3 c[4];
    engine::RectTransform::Of(go)->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
  /// The interactable button the hand's fingertip points at: just beside its rectangle, never on it.
  engine::Button* PointedButton() const {
    const engine::Vec3 tip = Hand()->position();
    engine::Button* best = nullptr;
    float bestD = 60;
    for (engine::Button* b : hud().GetComponentsInChildren<engine::Button>()) {
      if (!b->gameObject()->activeInHierarchy() || !b->interactable()) continue;
      const auto r = ScreenRect(b->gameObject());
      const float dx = std::max({r[0] - tip.x, tip.x - r[2], 0.0f}), dy = std::max({r[1] - tip.y, tip.y - r[3], 0.0f});
      const float d = std::hypot(dx, dy);
      EXPECT_GT(d, 0) << "the hand's fingertip lies on " << b->gameObject()->Path();
      if (d < bestD) bestD = d, best = b;
    }
    return best;
  }
  /// Lets the hand's move end, then taps the button it points at; the tapped button.
  engine::Button* TapPointed() {
    game.Seconds(1.0);
    engine::Button* b = PointedButton();
    if (!b) return nullptr;
    std::string why;
    EXPECT_TRUE(finger.Tap(b->gameObject(), &why)) << why;
    game.Frames(1);
    return b;
  }
  /// The entry of `items` (tyres or slots) whose hand point is nearest the hand, within 40 pixels, or -1.
  template <class T>
  int Pointed(const std::vector<engine::Ref<T>>& items, float lowered) const {
    const engine::Vec3 h = Hand()->position();
    int best = -1;
    float bestD = 40;
    for (size_t n = 0; n < items.size(); ++n) {
      if (!items[n] || !items[n]->gameObject()->activeInHierarchy()) continue;
      const engine::Vec2 p = tutorial::HandScreenPointOf(items[n]->transform()->position(), lowered);
      const float d = std::hypot(p.x - h.x, p.y - h.y);
      if (d < bestD) bestD = d, best = int(n);
    }
    return best;
  }
  /// Picks up the tyre the hand shows and drops it on the slot its swipe ends on (the farthest slot it passes
  /// over); the slot it sits in then, or -1.
  int FollowTheSwipe() {
    game.Seconds(1.0);
    const int picked = Pointed(hub().ActiveTyres, 1.4f);
    if (picked < 0) return -1;
    Tyre* tyre = hub().ActiveTyres[size_t(picked)].Get();
    const engine::Vec2 a = ScreenOf(tyre->transform()->position());
    finger.Down(a);
    game.Seconds(0.3);
    int slot = -1;
    float farthest = 0;
    for (int frame = 0; frame < 150; ++frame) {
      game.Frames(1);
      const int n = Pointed(hub().TyrePositions, 1.4f);
      if (n < 0) continue;
      const engine::Vec2 p = ScreenOf(hub().TyrePositions[size_t(n)]->transform()->position());
      if (const float d = std::hypot(p.x - a.x, p.y - a.y); d > farthest) farthest = d, slot = n;
    }
    if (slot < 0) {
      finger.Up();
      return -1;
    }
    const engine::Vec2 to = ScreenOf(hub().TyrePositions[size_t(slot)]->transform()->position());
    for (int i = 1; i <= 20; ++i) finger.Move(a + (to - a) * (float(i) / 20));
    for (int i = 0; i < 6; ++i) finger.Move(to);
    finger.Up();
    game.Seconds(0.5);
    return tyre->currentTyrePos.Get() == hub().TyrePositions[size_t(slot)].Get() ? slot : -1;
  }
  /// The whole lesson as the hand shows it, up to the hold of Go that ends it; Go is held until the level ends, or
  /// for a second.
  void FollowTheLesson(bool toTheEnd = true) {
    engine::Button* b = TapPointed();
    ASSERT_NE(b, nullptr) << "the hand points at no button";
    ASSERT_EQ(b->gameObject(), Hud(kPlatformButton));
    while (int(hub().ActiveTyres.size()) < hub().TyreLimit) {
      const size_t before = hub().ActiveTyres.size();
      b = TapPointed();
      ASSERT_NE(b, nullptr) << "no button under the hand with " << before << " tyres";
      ASSERT_EQ(b->gameObject(), Hud(kSmallTyreButton));
      ASSERT_EQ(hub().ActiveTyres.size(), before + 1);
    }
    ASSERT_EQ(FollowTheSwipe(), kSlot11);
    ASSERT_TRUE(game.RunUntil([&] { return GoShown(); }, 3.0));
    game.Seconds(1.0);
    // The hand just below Go, pointing up at it.
    const engine::Vec3 tip = Hand()->position();
    const auto go = ScreenRect(Hud(kGo));
    EXPECT_TRUE(tip.x > go[0] && tip.x < go[2]) << "the hand is under Go";
    EXPECT_LT(tip.y, go[1]) << "below Go, not on it";
    EXPECT_GT(tip.y, go[1] - 40);
    HoldGoUntil([&] { return Won() || Failed(); }, toTheEnd ? 40.0 : 1.0);
  }
};

bool LessonComplete() { return tutorial::IsComplete(tutorial_keys::kTutorialLevel2); }

TEST(TutorialLevel2, ANewPlayerFollowingTheHandOnLevel4BuildsTheLessonsCarAndWins) {
  DriveLevel lvl(4, true, CarLevel::Tutorials::New);
  Player p{lvl.game, lvl.finger};
  ASSERT_FALSE(LessonComplete());
  CarManager& hub = p.hub();
  ASSERT_GE(hub.TyrePositions.size(), size_t(kSlot11 + 1)) << "the lesson's slot";
  EXPECT_FALSE(p.Lesson().enabled()) << "the level's start teaches nothing";
  ASSERT_NO_FATAL_FAILURE(p.BuildTheCrossingCar());
  // The nose meets the TutorialCollider at the area's entry before the car's middle reaches the area's stop: it
  // starts the lesson, which waits for the build view; the area then finds it running.
  ASSERT_TRUE(p.HoldGoUntil([&] { return p.Lesson().enabled() || p.Stopped() || p.Failed(); }, 20.0));
  EXPECT_TRUE(p.Lesson().enabled() && !p.Stopped()) << "the collider starts it";
  EXPECT_FALSE(p.HandShown()) << "not while driving";
  EXPECT_FALSE(p.GoShown()) << "Go is put away";
  ASSERT_TRUE(lvl.game.RunUntil([&] { return p.Stopped(); }, 5.0)) << "past the checkpoint the car rolls on into the area";
  lvl.game.Seconds(5.0);
  ASSERT_TRUE(p.HandShown()) << "no hand in the area";

  // Everything waits for the platform: Go away, the tyres and every slot but slot 11 and the taken ones locked.
  EXPECT_FALSE(p.GoShown());
  for (const auto& t : hub.ActiveTyres) EXPECT_FALSE(t->enabled()) << t->gameObject()->name() << " is locked";
  for (size_t n = 0; n < hub.TyrePositions.size(); ++n) {
    TyrePosition* s = hub.TyrePositions[n].Get();
    EXPECT_EQ(s->GetComponent<engine::BoxCollider>()->enabled(), int(n) == kSlot11 || s->isPositionOccupied) << n;
  }
  EXPECT_FALSE(p.Hud(kSmallTyreButton)->GetComponent<engine::Button>()->interactable());

  ASSERT_NO_FATAL_FAILURE(p.FollowTheLesson());
  EXPECT_EQ(hub.ActivePlatforms.size(), 2u);
  EXPECT_EQ(int(hub.ActiveTyres.size()), hub.TyreLimit);
  EXPECT_EQ(hub.ActiveTyres.back()->currentTyrePos.Get(), hub.TyrePositions[size_t(kSlot11)].Get());
  EXPECT_TRUE(LessonComplete());
  EXPECT_FALSE(p.HandShown());
  EXPECT_TRUE(p.Won()) << "the lesson's car lost at x=" << hub.transform()->position().x;
}

TEST(TutorialLevel2, EachTyreBelowTheLimitIsLockedAMomentLaterAndOnlyTheLastStartsTheDemonstration) {
  DriveLevel lvl(4, true, CarLevel::Tutorials::New);
  Player p{lvl.game, lvl.finger};
  CarManager& hub = p.hub();
  ASSERT_NO_FATAL_FAILURE(p.BuildTheCrossingCar());
  ASSERT_NO_FATAL_FAILURE(p.DriveIntoTheArea());
  ASSERT_EQ(p.TapPointed()->gameObject(), p.Hud(kPlatformButton));
  ASSERT_GE(hub.TyreLimit - int(hub.ActiveTyres.size()), 2) << "the lesson adds more than one tyre";
  while (int(hub.ActiveTyres.size()) < hub.TyreLimit) {
    ASSERT_EQ(p.TapPointed()->gameObject(), p.Hud(kSmallTyreButton));
    Tyre* added = hub.ActiveTyres.back().Get();
    const bool last = int(hub.ActiveTyres.size()) == hub.TyreLimit;
    SCOPED_TRACE(last ? "the click that reaches the limit" : "a click below the limit");
    EXPECT_EQ(p.Lesson().swipeTireAtLast1, last) << "the demonstration";
    EXPECT_EQ(p.hud().ButtonsBG->gameObject()->activeSelf(), !last) << "the build strip";
    if (last) EXPECT_EQ(p.Lesson().index1, int(hub.ActiveTyres.size()) - 1) << "on the last tyre";
    lvl.game.Seconds(0.25);
    EXPECT_TRUE(added->enabled()) << "not yet locked";
    lvl.game.Seconds(0.1);
    EXPECT_EQ(added->enabled(), last) << "locked 0.3 s after its click unless it is the one to drag";
  }
  EXPECT_FALSE(LessonComplete());
}

TEST(TutorialLevel2, ACarWithoutAPlatformNeverReachesTheArea) {
  // The lesson's last tyre goes to slot 11, the front of the second platform: the platform the lesson adds must be
  // the second, so no car without one may cross the gap, wherever its three tyres sit on the body.
  for (const std::array<int, 3> slots : {std::array{0, 1, 2}, std::array{0, 1, 3}, std::array{0, 2, 3}, std::array{1, 2, 3}}) {
    SCOPED_TRACE(testing::Message() << "tyres in slots " << slots[0] << " " << slots[1] << " " << slots[2]);
    DriveLevel lvl(4);
    Player p{lvl.game, lvl.finger};
    lvl.AddTyreFromPopUp(1);
    lvl.AddTyreFromPopUp(1);
    lvl.AddTyreFromPopUp(1);
    for (int i = 2; i >= 0; --i) {
      Tyre* t = p.hub().ActiveTyres[size_t(i)].Get();
      if (t->currentTyrePos.Get() != p.hub().TyrePositions[size_t(slots[size_t(i)])].Get())
        p.Drag(p.ScreenOf(t->transform()->position()), p.ScreenOf(p.hub().TyrePositions[size_t(slots[size_t(i)])]->transform()->position()));
      ASSERT_EQ(t->currentTyrePos.Get(), p.hub().TyrePositions[size_t(slots[size_t(i)])].Get());
    }
    p.HoldGoUntil([&] { return p.Stopped() || p.Failed(); }, 20.0);
    EXPECT_FALSE(p.Stopped()) << "a car without a platform stopped in the area";
  }
}

// Through the play scene: a restart reloads the level, as a player's retry does.
struct Level4FromTheMap {
  Level4FromTheMap() {
    PlayerPrefs::SetInt("LevelNum", 3);
    PlayerPrefs::SetInt("LevelID", 3);
    f.LaunchPlayScene();
  }
  /// The restart button, then the map's start again.
  void Restart() {
    f.Tap("RestartButton", 0);
    ASSERT_TRUE(f.UntilReloaded());
  }
  flowtest::FlowGame f;
  Player p{f.game, f.finger};
};

TEST(TutorialLevel2, ARestartBeforeGoRunsTheLessonAgainFromItsFirstStep) {
  Level4FromTheMap l;
  Player& p = l.p;
  ASSERT_NO_FATAL_FAILURE(p.BuildTheCrossingCar());
  ASSERT_NO_FATAL_FAILURE(p.DriveIntoTheArea());
  ASSERT_TRUE(p.HandShown());
  ASSERT_EQ(p.TapPointed()->gameObject(), p.Hud(kPlatformButton));
  ASSERT_EQ(p.TapPointed()->gameObject(), p.Hud(kSmallTyreButton)) << "halfway through the lesson";

  // The restart brings the car back at the checkpoint, in the area: the lesson starts over at the platform button.
  ASSERT_NO_FATAL_FAILURE(l.Restart());
  EXPECT_FALSE(LessonComplete());
  ASSERT_TRUE(l.f.game.RunUntil([&] { return p.HandShown(); }, 6.0)) << "no lesson after the restart";
  EXPECT_FALSE(p.GoShown());
  engine::Button* b = p.TapPointed();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameObject(), p.Hud(kPlatformButton));
}

TEST(TutorialLevel2, OnceGoHasEndedTheLessonTheAreaOnlyStopsTheCar) {
  // The store as the lesson's Go leaves it (a player who has seen it): the TutorialCollider and the area both find
  // the lesson complete.
  DriveLevel lvl(4);
  Player p{lvl.game, lvl.finger};
  ASSERT_TRUE(LessonComplete());
  ASSERT_NO_FATAL_FAILURE(p.BuildTheCrossingCar());
  ASSERT_NO_FATAL_FAILURE(p.DriveIntoTheArea());
  EXPECT_TRUE(p.Lesson().enabled()) << "enabled as it always is in the area";
  EXPECT_FALSE(p.HandShown());
  EXPECT_TRUE(p.GoShown());
  for (const auto& t : p.hub().ActiveTyres) EXPECT_TRUE(t->enabled());
  EXPECT_TRUE(p.Hud(kPlatformButton)->GetComponent<engine::Button>()->interactable());
  ASSERT_TRUE(p.HoldGoUntil([&] { return p.Won() || p.Failed(); }, 40.0));
  EXPECT_TRUE(p.Won());
}

}  // namespace
