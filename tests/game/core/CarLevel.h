#pragma once
// A level template played headless and driven like a player: taps on named HUD controls, touches and drags on
// the car's parts, and time passing.
#include <string>
#include <string_view>

#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"

class CarManager;
class CameraFollower;
class UIManager;
class Tyre;
class TyrePosition;

namespace cartest {

/// A fixture level (tests/fixtures/levels): a course and an empty car on the plain HUD, with no lesson, for tests
/// that only need a car to build on.
inline constexpr const char* kPlainBuild = "PlainBuildLevel";

class CarLevel {
 public:
  /// Whether the player has been through the tutorials: a test of the build plays as one who has, so a tutorial
  /// placed on its level does not lock the controls; a tutorial's own test plays as a new player.
  enum class Tutorials { Seen, New };
  /// Instantiates "Level_<level>" into a fresh scene; with `playIntro` runs until the build view is up.
  explicit CarLevel(int level, bool playIntro = true, Tutorials tutorials = Tutorials::Seen);
  /// The same with a template by name: a fixture level (tests/fixtures/levels/<name>.json, e.g. `kPlainBuild`),
  /// else one of the game's ("Level_3").
  explicit CarLevel(std::string_view levelTemplate, bool playIntro = true, Tutorials tutorials = Tutorials::Seen);

  engine::testing::TestGame game;
  engine::testing::Pointer finger;
  engine::GameObject* root = nullptr;

  CarManager& hub() const;
  CameraFollower& camera() const;
  UIManager& hud() const;
  /// An object of the level by its path under the level's root ("HUD/EverythingElse/..."), active or not.
  engine::GameObject* At(const std::string& path) const;
  /// Taps a HUD control (path under "HUD/"), then lets `settle` seconds pass.
  void Tap(const std::string& hudPath, double settle = 0.4);
  /// Taps the screen point of a world point, then lets `settle` seconds pass.
  void TapWorld(engine::Vec3 world, double settle = 0.1);
  /// Drags from one world point to another in small moves, holds there a moment, and lifts.
  void DragWorld(engine::Vec3 from, engine::Vec3 to);
  /// The same, ending on a screen point (a HUD control).
  void DragWorldTo(engine::Vec3 from, engine::Vec2 toScreen);
  engine::Vec2 ScreenOf(engine::Vec3 world) const;
  engine::Vec2 ScreenOfHud(const std::string& hudPath) const;

  /// Adds a tyre through the tyre pop-up's first button (the first press of a level only arms the pop-up).
  void AddTyreFromPopUp(int button = 1);
};

/// The slot holding `t` ("TyrePos" number), or 0.
int SlotNumber(const Tyre* t);

}  // namespace cartest
