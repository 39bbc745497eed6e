#pragma once
// The press-and-hold Go control: the first press starts the drive, then the car moves only while the control is
// held, with motor sounds that follow the press and release, smoke at the tyres and the hold hint at each
// release. While its component is disabled it ignores presses (the HUD disables it for the first second).
#include "engine/core/Core.h"
#include "engine/ui/PointerEventData.h"

// Declares its press and release, so a pointer listener added beside it (a tutorial's Go hook) does not take them.
class GoButtonHolder : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  /// The control is held.
  bool PointerDownBool = false;
  /// The car stands in a rearrangement area; the frame step ignores the control until the camera clears it.
  bool ReArrangementAreaBool = false;
  /// The hold hint has been shown since the last press.
  bool onceDone2 = false;
  /// The camera's drive offset has been restored once.
  bool onceDone3 = false;
  /// The control has been pressed once in this level.
  bool firstTime = false;

  /// The release (also called by an exploding prop).
  void PointerUpFunc();
  void PointerDownDisabler();
  void ButtonBGHider();
  /// Plays the motor start, then the running motor after the start's length.
  void MotorStarted();
  void MotorRunningPlay();

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;

 private:
  bool m_stripShrunk = false;
};
