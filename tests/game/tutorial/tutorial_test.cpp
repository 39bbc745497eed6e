// The first tutorial, played by a new player: every tap and drag goes where the hand points.
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"
#include "tests/game/drive/DriveLevel.h"
#include "tests/game/flow/FlowGame.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kLowered = 0.5f;  // the tutorial's hand points this far below tyres and slots
constexpr int kLevel = 1;          // the first level of the map carries the first tutorial

float DistanceToRect(const engine::RectTransform* r, Vec2 p) {
  Vec3 c[4];
  r->GetWorldCorners(c);
  const float dx = std::max({c[0].x - p.x, 0.0f, p.x - c[2].x});
  const float dy = std::max({c[0].y - p.y, 0.0f, p.y - c[2].y});
  return std::sqrt(dx * dx + dy * dy);
}

class FirstTutorial : public drivetest::DriveLevel {
 public:
  /// The first level, by default for a player who has not seen the tutorial (a fresh store).
  explicit FirstTutorial(Tutorials tutorials = Tutorials::New) : DriveLevel(kLevel, true, tutorials) {}

  /// The level placed afresh: a restart, or the next attempt (the store is kept, as the game keeps it).
  void Restart() {
    engine::Destroy(root);
    game.Frames(1);
    root = engine::Instantiate(engine::PrefabRef{"Level_" + std::to_string(kLevel)});
    ASSERT_NE(root, nullptr);
    game.Seconds(4.0);
  }

  Tutorial& tutorial() const { return *Tutorial::Instance(); }
  engine::Transform* hand() const { return tutorial().Hand->transform(); }
  bool HandShown() const { return hand()->gameObject()->activeInHierarchy(); }
  Vec2 HandTip() const { return {hand()->position().x, hand()->position().y}; }
  bool GoShown() const { return hud().goButtonHolder->gameObject()->activeInHierarchy(); }
  bool Complete() const { return engine::PlayerPrefs::GetInt(tutorial_keys::kTutorial) == 1; }

  /// Lets the hand's move end (a hand resting where it points).
  void HandSettles() {
    Vec2 last{-1, -1};
    int still = 0;
    ASSERT_TRUE(game.RunUntil([&] {
      const Vec2 now = HandTip();
      still = (now - last).Length() < 0.5f ? still + 1 : 0;
      last = now;
      return still >= 5;
    }, 3.0));
  }

  /// The HUD control the hand points at: the active button nearest to its fingertip.
  engine::Button* PointedButton() const {
    engine::Button* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    engine::Engine::Current()->ForEachObject([&](engine::GameObject* go) {
      auto* b = go->GetComponent<engine::Button>();
      auto* r = engine::RectTransform::Of(go);
      if (!b || !r || !go->activeInHierarchy()) return;
      if (float d = DistanceToRect(r, HandTip()); d < bestD) bestD = d, best = b;
    });
    return best;
  }
  void TapWhereTheHandPoints(double settle = 0.6) {
    HandSettles();
    engine::Button* b = PointedButton();
    ASSERT_NE(b, nullptr);
    std::string why;
    ASSERT_TRUE(finger.Tap(b->gameObject(), &why)) << why;
    game.Seconds(settle);
  }

  /// The tyre (or slot) whose pointed-at screen point is nearest the hand.
  template <class T>
  T* Pointed(const std::vector<engine::Ref<T>>& list) const {
    T* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& ref : list) {
      T* t = ref.Get();
      if (!t || !t->gameObject()->activeInHierarchy()) continue;
      Vec2 s = ScreenOf(t->transform()->position() - Vec3{0, kLowered, 0});
      if (float d = (s - HandTip()).Length(); d < bestD) bestD = d, best = t;
    }
    return best;
  }

  /// Picks up the tyre the hand points at and holds it until the hand has shown the slot; returns the slot.
  TyrePosition* PickUpThePointedTyre(Tyre*& tyre) {
    // Once the demonstration runs the hand never rests; the tyre is the one it showed.
    if (!tyre) {
      HandSettles();
      tyre = Pointed(hub().ActiveTyres);
    }
    if (!tyre) return nullptr;
    m_held = ScreenOf(tyre->transform()->position());
    finger.Down(m_held);
    for (int i = 1; i <= 5; ++i) finger.Move(m_held + Vec2{float(i) * 4, 0});
    m_held = m_held + Vec2{20, 0};
    // The hand goes to the slot once the tyre is in the finger.
    for (int i = 0; i < 120 && !engine::DOTween::IsTweening(hand()); ++i) finger.Move(m_held);
    for (int i = 0; i < 180 && engine::DOTween::IsTweening(hand()); ++i) finger.Move(m_held);
    return Pointed(hub().TyrePositions);
  }
  /// Carries the held tyre to a slot and lets go.
  void DropOn(const TyrePosition* slot) {
    const Vec2 to = ScreenOf(slot->transform()->position());
    for (int i = 1; i <= 20; ++i) finger.Move(m_held + (to - m_held) * (float(i) / 20));
    for (int i = 0; i < 6; ++i) finger.Move(to);
    finger.Up();
  }
  TyrePosition* Slot(int n) const { return hub().TyrePositions[size_t(n)].Get(); }

  /// Tyre button, the pop-up choice, up to the moment the hand points at the new tyre.
  void AddTheSecondTyre() {
    ASSERT_TRUE(game.RunUntil([&] { return HandShown(); }, 5.0));
    EXPECT_FALSE(GoShown());
    TapWhereTheHandPoints();  // the tyre button opens the pop-up
    TapWhereTheHandPoints();  // the pop-up's first press only arms it
    if (hub().ActiveTyres.size() < 2) TapWhereTheHandPoints();
    ASSERT_EQ(hub().ActiveTyres.size(), 2u);
  }

 private:
  Vec2 m_held{};
};

TEST(FirstTutorialTest, TeachesTheBuildByTheHandAndGoCompletesItOnce) {
  FirstTutorial level;
  EXPECT_FALSE(level.Complete());
  level.AddTheSecondTyre();
  Tyre* tyre = nullptr;
  TyrePosition* slot = level.PickUpThePointedTyre(tyre);
  ASSERT_EQ(tyre, level.hub().ActiveTyres[1].Get());
  ASSERT_EQ(slot, level.Slot(Tutorial::kTargetSlot));
  level.DropOn(slot);
  ASSERT_TRUE(level.game.RunUntil([&] { return level.GoShown(); }, 2.0));
  EXPECT_EQ(tyre->currentTyrePos.Get(), level.Slot(Tutorial::kTargetSlot));
  EXPECT_FALSE(level.Complete());
  level.HandSettles();
  EXPECT_LT((level.HandTip() - level.ScreenOfHud(drivetest::kGo)).Length(), 200.0f) << "the hand points at Go";

  // The first press writes the key, whatever the drive then does.
  level.PressGo();
  EXPECT_TRUE(level.Complete());
  EXPECT_FALSE(level.Won() || level.Failed());
  EXPECT_FALSE(level.HandShown());
  level.ReleaseGo();

  // Later presses and the steps' click hooks change nothing.
  level.tutorial().MoveToTyrePopupObj();
  level.tutorial().Swiper();
  level.tutorial().GoButtonActivator();
  level.game.Seconds(1);
  EXPECT_FALSE(level.HandShown());
  EXPECT_FALSE(level.tutorial().SwiperCanBeCalled);

  level.HoldGoUntil([&] { return level.Won() || level.Failed(); }, 60);
  EXPECT_TRUE(level.Won()) << "the tutorial's build wins the level";

  // The next attempt has no tutorial: nothing locked, no hand.
  level.Restart();
  ASSERT_NE(Tutorial::Instance(), nullptr);
  EXPECT_FALSE(level.HandShown());
  EXPECT_TRUE(level.GoShown());
  ASSERT_FALSE(level.hub().ActiveTyres.empty());
  EXPECT_TRUE(level.hub().ActiveTyres[0]->enabled());
}

// Through the map, as the game is played: the start of a new player's first level is its lesson; a player who has
// been through it meets the level with every control free.
TEST(FirstTutorialTest, TheMapsStartGivesANewPlayerTheLessonOnTheFirstLevel) {
  struct Case {
    const char* who;
    bool seen;
  };
  for (const Case& c : {Case{"a new player", false}, Case{"a player who has seen the tutorial", true}}) {
    SCOPED_TRACE(c.who);
    flowtest::FlowGame f;
    if (c.seen) engine::PlayerPrefs::SetInt(tutorial_keys::kTutorial, 1);
    f.Launch();
    ASSERT_NE(Tutorial::Instance(), nullptr) << "the first level carries the tutorial";
    ASSERT_EQ(f.hub().ActiveTyres.size(), 1u);
    const bool handShown =
        f.game.RunUntil([] { return Tutorial::Instance()->Hand->gameObject()->activeInHierarchy(); }, 2.0);
    EXPECT_EQ(handShown, !c.seen);
    EXPECT_EQ(f.hud().goButtonHolder->gameObject()->activeInHierarchy(), c.seen) << "Go waits for the lesson";
    EXPECT_EQ(f.hub().ActiveTyres[0]->enabled(), c.seen) << "the car's own tyre is locked during the lesson";
  }
}

// The far table stands a step higher: the recipe car as it stands (one tyre, at the back) runs its bare nose into
// the edge and sticks, so the lesson's front tyre is what wins the level.
TEST(FirstTutorialTest, TheStartingCarAloneSticksAtTheStep) {
  FirstTutorial level(drivetest::DriveLevel::Tutorials::Seen);
  ASSERT_FALSE(level.HandShown());
  ASSERT_TRUE(level.GoShown());
  ASSERT_EQ(level.hub().ActiveTyres.size(), 1u);
  level.HoldGoUntil([&] { return level.Won() || level.Failed(); }, 60);
  EXPECT_TRUE(level.Failed());
  EXPECT_FALSE(level.Won());
  EXPECT_TRUE(level.hub().StuckBool) << "stopped by the step, not by a fall";
}

// A drop is judged once per hand cycle: into slot 6 it is seen when the running cycle ends (up to 1.2 s); a drop
// anywhere else leaves the demonstration running.
TEST(FirstTutorialTest, TheDropIsSeenAtTheEndOfTheHandCycle) {
  FirstTutorial level;
  level.AddTheSecondTyre();
  Tyre* tyre = nullptr;
  TyrePosition* slot = level.PickUpThePointedTyre(tyre);
  ASSERT_EQ(slot, level.Slot(Tutorial::kTargetSlot));

  // Off every slot: the tyre goes back and the hand keeps swiping.
  level.DropOn(level.Slot(3));
  level.game.Seconds(3.0);
  EXPECT_NE(tyre->currentTyrePos.Get(), level.Slot(Tutorial::kTargetSlot));
  EXPECT_TRUE(level.tutorial().SwipeAreaBool);
  EXPECT_FALSE(level.GoShown());
  EXPECT_TRUE(engine::DOTween::IsTweening(level.hand()));

  slot = level.PickUpThePointedTyre(tyre);
  ASSERT_EQ(slot, level.Slot(Tutorial::kTargetSlot));
  level.DropOn(slot);
  ASSERT_EQ(tyre->currentTyrePos.Get(), slot);
  EXPECT_FALSE(level.GoShown()) << "seen only when the hand's cycle ends";
  const double dropped = engine::Time::time();
  ASSERT_TRUE(level.game.RunUntil([&] { return level.GoShown(); }, 2.0));
  EXPECT_LE(engine::Time::time() - dropped, 1.25);
  EXPECT_FALSE(level.tutorial().SwipeAreaBool);
  EXPECT_FALSE(tyre->enabled()) << "the taught tyre stays locked";
}

// Leaving before Go (a restart) starts the tutorial again from its first step.
TEST(FirstTutorialTest, ARestartBeforeGoRunsItAgain) {
  FirstTutorial level;
  level.AddTheSecondTyre();
  ASSERT_FALSE(level.Complete());
  level.Restart();
  ASSERT_TRUE(level.game.RunUntil([&] { return level.HandShown(); }, 5.0));
  EXPECT_FALSE(level.GoShown());
  EXPECT_TRUE(level.tutorial().SwiperCanBeCalled);
  level.HandSettles();
  EXPECT_EQ(level.PointedButton(), level.hud().TyreButton.Get()) << "back at the first step";
  EXPECT_EQ(level.hub().ActiveTyres.size(), 1u);
}

}  // namespace
