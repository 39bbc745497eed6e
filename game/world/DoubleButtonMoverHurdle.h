#pragma once
// A gate's lock of several buttons: it fires once, at the first fixed step where as many buttons are held as it
// lists. It counts the pushes of every button in the scene.
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/ContentEvent.h"

class ButtonMoverHurdle;

class DoubleButtonMoverHurdle : public engine::MonoBehaviour {
 public:
  std::vector<engine::Ref<ButtonMoverHurdle>> _ButtonMoverHurdle;
  int32_t ButtonsPressed = 0;
  /// Raised once per scene load, when every button is held.
  engine::ContentEvent OnComplete;

  void ButtonsPressedIncreaser();
  void ButtonsPressedDecreaser();

  bool completed() const { return CompletedBool; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  int32_t counter = 0;
  bool CompletedBool = false;
  int m_pushedListener = 0, m_unpushedListener = 0;
};
