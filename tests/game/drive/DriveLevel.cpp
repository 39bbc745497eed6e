#include "tests/game/drive/DriveLevel.h"

#include <gtest/gtest.h>

#include "game/core/CarManager.h"
#include "game/ui/UIManager.h"

namespace drivetest {

void DriveLevel::Build(int platforms, int tyres, int tyreButton) {
  for (int i = 0; i < platforms; ++i) Tap(kBody);
  for (int i = 0; i < tyres; ++i) AddTyreFromPopUp(tyreButton);
}

void DriveLevel::PressGo() {
  std::string why;
  EXPECT_TRUE(finger.Down(At(std::string("HUD/") + kGo), &why)) << why;
}

void DriveLevel::ReleaseGo() { finger.Up(); }

void DriveLevel::HoldGo(double seconds) {
  PressGo();
  game.Seconds(seconds);
  ReleaseGo();
}

bool DriveLevel::HoldGoUntil(const std::function<bool()>& pred, double maxSeconds) {
  PressGo();
  const bool held = game.RunUntil(pred, maxSeconds);
  ReleaseGo();
  return held;
}

engine::Vec3 DriveLevel::CarPosition() const { return hub().transform()->position(); }
bool DriveLevel::Failed() const { return hud().levelfailed; }
bool DriveLevel::Won() const { return hud().LevelWin; }

}  // namespace drivetest
