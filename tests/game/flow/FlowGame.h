#pragma once
// The play scene driven like a player: the level flow with its reloads, taps on named controls, the store.
#include <filesystem>
#include <string>

#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"

class CarManager;
class UIManager;
class LevelManager;

namespace flowtest {

/// The project's assets as a folder of links, with files added or replaced from tests/fixtures. The fixture levels
/// of tests/fixtures/levels are reachable by their names, so a fixture placed as a level can nest one of them.
class AssetFarm {
 public:
  AssetFarm() : AssetFarm("", "") {}
  /// Puts the fixture file `fixture` (relative to tests/fixtures) at `at` inside the assets folder.
  AssetFarm(const std::string& at, const std::string& fixture);
  ~AssetFarm();
  const std::filesystem::path& dir() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
};

/// Level 1 as a plain car to build on, without the first level's lesson (tests/fixtures/levels/PlainBuildLevel.json),
/// for tests that start the first level only to have a car.
class PlainFirstLevel : public AssetFarm {
 public:
  PlainFirstLevel() : AssetFarm("levels/Level_1.json", "levels/PlainBuildLevel.json") {}
};

engine::testing::TestGameOptions WithAssets(const std::filesystem::path& assets);
/// Shared data (a relaunch keeps its store).
engine::testing::TestGameOptions WithData(const std::filesystem::path& data);

/// A fresh process as far as the game is concerned: the process-wide flags are back at their start values.
void ResetProcessFlags();

/// The play scene opens on the level map: starts the stored level with the map's start control's handler, unless
/// a level is placed already (after a retry or a skip the map starts it itself). The map is tested in
/// tests/game/map.
void StartFromMap();

class FlowGame {
 public:
  explicit FlowGame(engine::testing::TestGameOptions options = {});

  engine::testing::TestGame game;
  engine::testing::Pointer finger;

  /// Starts the game as the app does (or loads the play scene directly), starts the stored level from the level
  /// map when the play scene opens on one, and lets `seconds` pass: the level's intro.
  void Launch(double seconds = 4.5);
  void LaunchPlayScene(double seconds = 4.5);

  /// Taps the control named `name` (a bare name or a path); fails the test when it cannot be tapped.
  void Tap(const std::string& name, double settle = 0.3);
  /// Runs until the play scene has been loaded anew, starts its level from the map when one is up, then lets
  /// `settle` seconds pass; false when it did not reload.
  bool UntilReloaded(double settle = 4.5, double maxSeconds = 5);

  // Building through the HUD.
  void AddPlatform();
  /// A tyre from the pop-up's button `button` (the level start armed the pop-up).
  void AddTyre(int button = 1);
  void AddWeight();

  CarManager& hub() const;
  UIManager& hud() const;
  LevelManager& levels() const;
  int Key(const std::string& key) const;
  bool Has(const std::string& key) const;
  std::string Text(const std::string& key) const;

 private:
  uint64_t m_seen = 0;  // the play scene's LevelManager, by instance id
};

}  // namespace flowtest
