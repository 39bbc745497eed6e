#pragma once
// The tutorial of the first rearrangement area: platform button, the tyre button until the tyre limit, a drag of
// the last tyre into slot 11, then Go. The area (or a TutorialCollider) enables the component; it starts then
// unless it is complete, and waits for the build view. Go completes it and gives back what it locked.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "game/tutorial/TutorialKit.h"

namespace engine {
class Image;
}

class ButtonGlowEffect;

class Tutorial_Level_2 : public engine::MonoBehaviour {
 public:
  /// The slot the last tyre is dragged into.
  static constexpr int kTargetSlot = 11;

  engine::Ref<engine::Image> Hand;
  /// Markers near the platform button, the tyre button and the Go area; only Target3's position is used.
  engine::Ref<engine::Transform> Target1;
  engine::Ref<engine::Transform> Target2;
  engine::Ref<engine::Transform> Target3;
  /// Glow effects of the two build buttons (each on its button).
  engine::Ref<ButtonGlowEffect> PlatformButton;
  engine::Ref<ButtonGlowEffect> TyreButton;
  bool swipeTireAtLast1 = false;
  /// The tyre being taught.
  int32_t index1 = 0;
  /// The outline pulse (run time only).
  engine::Tween Tweener;

  void Awake() override;
  void OnEnable() override;

  /// The tyre button's click while the tutorial runs (its own action has added a tyre).
  void Swiper();
  /// The taught tyre sits in slot 11: point at Go.
  void MoveHandOnTap();
  bool isTutorialComplete() const;
  void TutorialComplete();
  /// Hides Target3's object (the area does it as it enables the tutorial).
  void HideTarget3();

  // Reached by name (delayed calls).
  void MoveHandOnTyre();
  void TyreDisabler();

 private:
  engine::Routine Step1Starter();
  void Step1();
  engine::Routine Swiping();
  void EventAdder();
  void Finisher(const tutorial::GoEntry& entry);

  engine::Coroutine m_routine;
  engine::Coroutine m_swiping;
  bool m_platformHooked = false;
  bool m_tyreHooked = false;
};
