#pragma once
// The tyre control's frames: lays the pop-up background out for the number of visible tyre buttons and switches
// between the big and the small frame.
#include <vector>

#include "engine/core/Core.h"

class TyreButtonHandler : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::GameObject> BG_Big;
  engine::Ref<engine::GameObject> BG_Small;
  engine::Ref<engine::Transform> TyrePopupBG;
  /// The row of tyre buttons; its active children are the visible buttons.
  engine::Ref<engine::Transform> TyrePopupObj;
  /// Entry n - 1 is for n visible buttons.
  std::vector<float> TyrePopUpBGWidh;
  std::vector<float> TyrePopUpPosX;
  std::vector<float> TyrePopUpWidth;
  std::vector<float> TyrePopUpBGPosX;
  bool isTutorialLevel = false;

  /// The tyre button's click: opens the pop-up (Bigger, then ScaleSetter) or closes it (Smaller); in a tutorial
  /// level (the HUD's isTutorialLevel) it adds a tyre through the HUD's TyreAdd instead.
  void TyrePopUpToggle();
  void ScaleSetter();
  void Bigger();
  void Smaller();
  engine::Routine ScaleSetterRoutine();
  /// The pop-up's state after its buttons changed: closed when no tyre button is left to press, laid out again
  /// for the buttons it shows while open.
  void ButtonsChanged();
  bool isOpen() const;
};
