#pragma once
// The tutorial of a rearrangement area that teaches swapping a tyre: pick the medium tyre, delete it, add another
// from the tyre pop-up and drag it into the last active slot, then Go. The area calls StartTutorial on the car's
// first entry; Go completes it, and the first reached checkpoint gives back every control it locked.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/tween/Tween.h"
#include "game/tutorial/TutorialKit.h"

namespace engine {
class Button;
}

class ButtonGlowEffect;
class Tyre;
class TyrePosition;

class Tutorial5 : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Transform> Hand;
  engine::Ref<ButtonGlowEffect> PlatformButton;
  /// The pop-up button that adds the replacement tyre, and the glow around it.
  engine::Ref<engine::Button> TyreButton;
  engine::Ref<ButtonGlowEffect> TyreButtonParent;
  /// A second tyre button, locked while the tutorial runs.
  engine::Ref<engine::Button> TyreButtonMid;
  /// Adds a medium tyre when the car has none to delete (optional).
  engine::Ref<engine::Button> MediumTyreAddButton;
  /// Computed: the slot the replacement goes to, the tyre to delete, the tyre to drag.
  engine::Ref<::TyrePosition> TyrePosition;
  engine::Ref<Tyre> TyreToDelete;
  engine::Ref<Tyre> TyreToMove;
  bool swipeTireAtLast1 = false;
  /// The tyre whose outline goes off at the finish.
  int32_t index1 = 0;
  /// The outline pulse (run time only).
  engine::Tween Tweener;

  /// The car entered the area for the first time.
  void StartTutorial();
  /// TyreToDelete ← the last medium tyre of the car.
  void TyreToDeleteCalculator();
  /// TyreButton's click while the tutorial runs (its own action has added a tyre).
  void MoveHandOnTyreToMove();
  void DeleteBtnInteractableDisabler();
  bool isTutorialComplete() const;

 private:
  bool MediumTyreExists() const;
  void TyreDisabler();
  void TyreEnabler();
  engine::Routine MoveHandToTyreToDelete();
  engine::Routine MoveHandToDeleteBtn();
  engine::Routine MoveHandOnTyreButton();
  void TyreMoveCalculator();
  void TyrePositionCalculator();
  engine::Routine HandSwipingOnTyre();
  void MoveHandOnTap();
  void EventAdder();
  void Finisher(const tutorial::GoEntry& entry);
  engine::Routine Finisher2();
  void TutorialComplete();

  engine::Coroutine m_step;
  engine::Coroutine m_swiping;
  bool m_tyreButtonHooked = false;
  bool m_deleteHooked = false;
};
