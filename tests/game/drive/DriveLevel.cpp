/*
 * Turns a test's driving steps into HUD taps, drags and game frames, and reads the outcome from
 * the car hub and the HUD. Build comes before SpreadTyres, which moves only tyres already on the
 * car. PressGo leaves the finger down until ReleaseGo, so the frames run between them are driven.
 */
#include "tests/game/drive/DriveLevel.h"

#include <gtest/gtest.h>

#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/ui/UIManager.h"

namespace drivetest {

void DriveLevel::Build(int platforms, int tyres, int tyreButton) {
  for (int i = 0; i < platforms; ++i) Tap(kBody);
  for (int i = 0; i < tyres; ++i) AddTyreFromPopUp(tyreButton);
}

void DriveLevel::SpreadTyres(const std::vector<int>& slots) {
  CarManager& car = hub();
  // The shorter list ends the loop, so surplus slots or tyres are ignored.
  for (size_t i = 0; i < slots.size() && i < car.ActiveTyres.size(); ++i) {
    Tyre* t = car.ActiveTyres[i].Get();
    TyrePosition* to = car.TyrePositions.at(size_t(slots[i])).Get();
    if (t->currentTyrePos.Get() == to) continue;
    DragWorld(t->transform()->position(), to->transform()->position());
    game.Seconds(0.3);
    EXPECT_EQ(t->currentTyrePos.Get(), to) << "tyre " << i << " into slot " << slots[i];
  }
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
  // The result is kept so that Go is released on a timeout too.
  const bool held = game.RunUntil(pred, maxSeconds);
  ReleaseGo();
  return held;
}

engine::Vec3 DriveLevel::CarPosition() const { return hub().transform()->position(); }
bool DriveLevel::Failed() const { return hud().levelfailed; }
bool DriveLevel::Won() const { return hud().LevelWin; }

}  // namespace drivetest
