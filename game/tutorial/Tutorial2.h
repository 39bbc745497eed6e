#pragma once
// The guided tutorial on the HUD of the first long-car level: tyre button, platform button, two tyre drags, weight
// button, Go. The HUD enables it until the tutorial is complete; Go completes it, and the first checkpoint gives
// the player back every control the tutorial locked.
#include <vector>

#include "engine/core/Core.h"
#include "game/tutorial/TutorialKit.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

class ButtonGlowEffect;
class Tyre;

class Tutorial2 : public engine::Singleton<Tutorial2> {
 public:
  /// The hand's stops: 0 tyre button, 1 platform button, 2 weight button, 3 the Go area.
  std::vector<engine::Ref<engine::Transform>> TargetsForHand;
  /// The next stop; a click past the last stop keeps the hand on the last one.
  int32_t TargetIndex = 0;
  engine::Ref<engine::Image> Hand;
  /// The Go control's object; while not interactable it takes no presses and shows grey.
  engine::Ref<engine::GameObject> GoBtn;
  engine::Ref<engine::Button> DeleteBtn;
  engine::Ref<ButtonGlowEffect> TyreBtn;
  engine::Ref<ButtonGlowEffect> PlatformBtn;
  engine::Ref<ButtonGlowEffect> WeightBtn;
  bool swipeTireAtLast1 = false;
  bool swipeTireAtLast2 = false;
  /// The tyre whose outline goes off at the finish.
  int32_t index1 = 0;

  void Start() override;

  // Called by the build buttons' clicks.
  void MoveHandOnPlatform();
  void MoveHandOnWeight();
  void MoveHandOnTap();
  void Swiper();
  void GoButtonActivator();
  bool isTutorialComplete() const;
  void TutorialComplete();

 private:
  engine::Routine Starter();
  void Step1();
  void EventAdder();
  void Finisher(const tutorial::GoEntry& entry);
  engine::Routine Finisher2();
  engine::Routine Swiping();
  engine::Routine Swiping2();

  engine::Transform* HandTransform() const;
  /// The stop TargetIndex names, then one further; a click past the last stop keeps the hand on it.
  engine::Transform* NextTarget();
  void MoveHandToStop(engine::Transform* stop, float canvasDown = 0);
  void MoveHandToTyre(int n);
  void AimHand(bool fromAbove);
  void LockGo(bool locked);

  bool m_hooked = false;
};
