/*
 * Plays the tutorial by following the on-screen hand: it waits until the hand rests, works out
 * from the tip's position which button, tyre or slot is meant, and taps or drags there with a
 * simulated finger. Targets are found by screen distance, so a hand that points at the wrong place
 * leads to the wrong action or to none. A drag runs in two halves that share m_held, the finger's
 * last position: the pick-up sets it and the drop starts from it.
 */
#include "tests/game/tutorial/HandFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/TutorialKit.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"

namespace tutorialtest {

using engine::Vec2;
using engine::Vec3;

namespace {
/// A hand resting on a tyre or slot aims at its lowered point to the pixel; a hand on its way is farther.
constexpr float kOnTarget = 30;
/// Longer than a hand waits where it appears before its first move.
constexpr double kRestSeconds = 0.75;
}  // namespace

// Corners 0 and 2 are opposite, lowest and highest. A point inside gives 0; for a rect from x 100
// to 200, a point at x 230 within its height gives 30.
float DistanceToRect(const engine::RectTransform* r, Vec2 p) {
  Vec3 c[4];
  r->GetWorldCorners(c);
  const float dx = std::max({c[0].x - p.x, 0.0f, p.x - c[2].x});
  const float dy = std::max({c[0].y - p.y, 0.0f, p.y - c[2].y});
  return std::sqrt(dx * dx + dy * dy);
}

bool HandFollower::HandShown() const { return hand()->gameObject()->activeInHierarchy(); }
Vec2 HandFollower::HandTip() const { return {hand()->position().x, hand()->position().y}; }
bool HandFollower::GoShown() const { return hud().goButtonHolder->gameObject()->activeInHierarchy(); }
// The number is used directly as an index, so it must be within the list.
TyrePosition* HandFollower::Slot(int n) const { return hub().TyrePositions[size_t(n)].Get(); }
Tyre* HandFollower::TyreN(int n) const { return hub().ActiveTyres[size_t(n)].Get(); }

// At rest means 0.75 seconds in which no check sees the tip move half a pixel or more. The time
// exceeds the hand's wait before its first move, so that wait is not taken for its destination.
// Gives up with a failure after 4 seconds.
void HandFollower::HandSettles() {
  Vec2 last{-1, -1};
  double since = engine::Time::time();
  ASSERT_TRUE(game.RunUntil([&] {
    const Vec2 now = HandTip();
    if ((now - last).Length() >= 0.5f) since = engine::Time::time();
    last = now;
    return engine::Time::time() - since >= kRestSeconds;
  }, 4.0));
}

// The nearest active button under the HUD, at whatever distance; null only if there is none.
engine::Button* HandFollower::PointedButton() const {
  engine::Button* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (engine::Button* b : hud().GetComponentsInChildren<engine::Button>()) {
    auto* r = engine::RectTransform::Of(b->gameObject());
    if (!r || !b->gameObject()->activeInHierarchy()) continue;
    if (float d = DistanceToRect(r, HandTip()); d < bestD) bestD = d, best = b;
  }
  return best;
}

engine::Button* HandFollower::TapWhereTheHandPoints(double settle) {
  HandSettles();
  engine::Button* b = PointedButton();
  EXPECT_NE(b, nullptr) << "the hand points at no button";
  if (!b) return nullptr;
  std::string why;
  EXPECT_TRUE(finger.Tap(b->gameObject(), &why)) << why;
  game.Seconds(settle);
  return b;
}

// Starts from the 30 pixel limit, so an object must be closer than that to count. Of two at 12 and
// 25 pixels the first wins, and a hand still on its way finds null.
template <class T>
T* HandFollower::Pointed(const std::vector<engine::Ref<T>>& list) const {
  T* best = nullptr;
  float bestD = kOnTarget;
  for (const auto& ref : list) {
    T* t = ref.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) continue;
    const Vec2 s = tutorial::HandScreenPointOf(t->transform()->position(), m_lowered);
    if (float d = (s - HandTip()).Length(); d < bestD) bestD = d, best = t;
  }
  return best;
}

// With a null tyre it takes the one the hand rests on and hands it back through the reference; a
// tyre passed in is picked up without waiting. The finger stays down, ready for DropOn.
TyrePosition* HandFollower::PickUpThePointedTyre(Tyre*& tyre) {
  if (!tyre) {
    HandSettles();
    tyre = Pointed(hub().ActiveTyres);
  }
  if (!tyre) return nullptr;
  m_held = ScreenOf(tyre->transform()->position());
  finger.Down(m_held);
  // Five moves of 4 pixels, 20 in all, turn the press into a drag.
  for (int i = 1; i <= 5; ++i) finger.Move(m_held + Vec2{float(i) * 4, 0});
  m_held = m_held + Vec2{20, 0};
  // The hand goes to the slot once the tyre is in the finger.
  for (int i = 0; i < 120 && !engine::DOTween::IsTweening(hand()); ++i) finger.Move(m_held);
  // Keeps the finger still until the hand's tween ends, since the slot can be read only when the
  // hand has arrived.
  for (int i = 0; i < 180 && engine::DOTween::IsTweening(hand()); ++i) finger.Move(m_held);
  return Pointed(hub().TyrePositions);
}

void HandFollower::DropOn(const TyrePosition* slot) {
  const Vec2 to = ScreenOf(slot->transform()->position());
  // Twenty equal steps, the last exactly on the slot, so the tyre travels there instead of
  // jumping.
  for (int i = 1; i <= 20; ++i) finger.Move(m_held + (to - m_held) * (float(i) / 20));
  for (int i = 0; i < 6; ++i) finger.Move(to);
  finger.Up();
}

std::pair<Tyre*, TyrePosition*> HandFollower::FollowTheDrag() {
  Tyre* tyre = nullptr;
  TyrePosition* slot = PickUpThePointedTyre(tyre);
  // Without a tyre or a slot there is nothing to drop, and the null in the pair tells the caller
  // which was not found.
  if (!tyre || !slot) return {tyre, slot};
  DropOn(slot);
  // The lesson looks for the tyre in its slot once per swipe of the hand.
  game.Seconds(1.5);
  return {tyre, slot};
}

}  // namespace tutorialtest
