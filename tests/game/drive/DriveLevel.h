#pragma once
// A test level driven like a player: build the car through the HUD, then press, hold and release Go.
#include <string>
#include <vector>

#include "tests/game/core/CarLevel.h"

namespace drivetest {

inline const char* kGo = "EverythingElse/ExceptZoom/GoButton";
inline const char* kBody = "EverythingElse/ExceptZoom/StripView/ButtonsBG/PlatformButton";

class DriveLevel : public cartest::CarLevel {
 public:
  explicit DriveLevel(int level, bool playIntro = true, Tutorials tutorials = Tutorials::Seen)
      : CarLevel(level, playIntro, tutorials) {}
  explicit DriveLevel(std::string_view levelTemplate, bool playIntro = true, Tutorials tutorials = Tutorials::Seen)
      : CarLevel(levelTemplate, playIntro, tutorials) {}
  /// Adds platforms through the body button, then tyres through the pop-up's button `tyreButton`.
  void Build(int platforms, int tyres, int tyreButton = 1);
  /// Drags tyre i (in the order added) into slot `slots[i]` where it is not there yet.
  void SpreadTyres(const std::vector<int>& slots);
  void PressGo();
  void ReleaseGo();
  /// Press, `seconds` of frames, release.
  void HoldGo(double seconds);
  /// Holds Go until `pred` or `maxSeconds`; true when it held.
  bool HoldGoUntil(const std::function<bool()>& pred, double maxSeconds);
  engine::Vec3 CarPosition() const;
  bool Failed() const;
  bool Won() const;
};

}  // namespace drivetest
