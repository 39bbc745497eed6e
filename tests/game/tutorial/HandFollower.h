#pragma once
// A guided level played by a new player who does only what the lesson's hand shows: taps the control it rests
// at, picks up the tyre it points at and drops it on the slot its swipe shows. What it points at is found from the
// hand's position, never from a control's name.
#include <utility>

#include "tests/game/drive/DriveLevel.h"

namespace engine {
class Button;
class RectTransform;
class Transform;
}  // namespace engine

namespace tutorialtest {

/// How far a screen point lies outside a UI element's rectangle (0 inside).
float DistanceToRect(const engine::RectTransform* r, engine::Vec2 p);

class HandFollower : public drivetest::DriveLevel {
 public:
  /// `lowered`: how far (world units) below tyres and slots the lesson aims its hand.
  HandFollower(int level, bool playIntro, Tutorials tutorials, float lowered)
      : DriveLevel(level, playIntro, tutorials), m_lowered(lowered) {}
  virtual ~HandFollower() = default;

  /// The lesson's hand image.
  virtual engine::Transform* hand() const = 0;
  bool HandShown() const;
  engine::Vec2 HandTip() const;
  bool GoShown() const;
  TyrePosition* Slot(int n) const;
  Tyre* TyreN(int n) const;

  /// Runs until the hand has rested a while (a hand shown waits a moment before its first move).
  void HandSettles();
  /// The active HUD button whose rectangle is nearest the hand's fingertip.
  engine::Button* PointedButton() const;
  /// Lets the hand settle, taps the button it points at, lets `settle` seconds pass; the button.
  engine::Button* TapWhereTheHandPoints(double settle = 0.6);
  /// Picks up the tyre the hand points at (or `tyre`, when set: a running demonstration never rests) and holds
  /// it until the hand has shown where it goes; that slot.
  TyrePosition* PickUpThePointedTyre(Tyre*& tyre);
  /// Carries the held tyre to `slot` and lets go.
  void DropOn(const TyrePosition* slot);
  /// Drags the tyre the hand points at to the slot it shows and waits out the hand's cycle; the pair, for the
  /// caller to check.
  std::pair<Tyre*, TyrePosition*> FollowTheDrag();

 private:
  /// The tyre or slot whose hand point lies nearest the fingertip, within a few pixels.
  template <class T>
  T* Pointed(const std::vector<engine::Ref<T>>& list) const;

  float m_lowered;
  engine::Vec2 m_held{};
};

}  // namespace tutorialtest
