#pragma once
// The first guided tutorial: add a second tyre through the tyre pop-up, drag it into slot 6, press Go. It starts
// when the level starts, once the car has a tyre and the build view is up, and runs until the first press on Go
// completes it; everything else stays locked for the rest of that level.
#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "game/tutorial/TutorialKit.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ButtonGlowEffect;

class Tutorial : public engine::Singleton<Tutorial> {
 public:
  /// The slot tyre 1 is dragged into; slots 1 to 5 stay locked while the tutorial runs.
  static constexpr int kTargetSlot = 6;
  static constexpr int kPulseId = 11;

  engine::Ref<engine::Transform> TyreButtonTarget;
  engine::Ref<engine::Transform> TapnHoldTarget;
  engine::Ref<engine::Transform> TyrePopupTarget;
  engine::Ref<engine::Image> Hand;
  engine::Ref<engine::Button> GoBtn;
  /// Taken from the hub when the object is created.
  engine::Ref<engine::Button> DeleteBtn;
  /// TyreBtn is taken from the hub's tyre button when the object is created.
  engine::Ref<ButtonGlowEffect> TyreBtn;
  engine::Ref<ButtonGlowEffect> PlatformBtn;
  engine::Ref<ButtonGlowEffect> WeightBtn;
  bool SwipeAreaBool = false;
  bool SwiperCanBeCalled = false;
  /// The outline pulse on tyre 1 (run time only).
  engine::Tween Tween1;

  void Awake() override;
  void Start() override;

  /// The tyre button opened the pop-up.
  void MoveToTyrePopupObj();
  /// The pop-up's choice put tyre 1 on the car.
  void Swiper();
  /// Tyre 1 sits in slot 6: show Go and point at it.
  void GoButtonActivator();
  bool isTutorialComplete() const;
  void TutorialComplete();
  /// Reached by name after a delay.
  void StopEffect();

 private:
  engine::Routine Starter();
  void startTutorial();
  void TyrePositionsDisabler();
  engine::Routine Swiping();
  void EventAdder();
  void Finisher(const tutorial::GoEntry& entry);
  engine::Transform* HandTransform() const;
};
