#pragma once
// The search of one level: probe the start area, try the careless build, then additions cheapest first, stop by
// stop, until a build wins or the attempt budget is spent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/BuildPlan.h"

namespace engine {
class Engine;
}

namespace bot {

struct SearchOptions {
  /// Attempts per level, the careless one and the probe included.
  int maxAttempts = 400;
  /// How many builds that reach a rearrangement area are followed there before giving up on that stop.
  int maxBranches = 3;
  /// Prints every attempt to stderr.
  bool verbose = false;
  /// A new engine for every attempt instead of one engine per level whose attempts reload the level, as a retry
  /// in the game does (both play the same).
  bool freshEngines = false;
};

struct LevelReport {
  int level = 0;
  /// Empty when the level could be played; otherwise why not.
  std::string error;
  bool winnable = false;
  /// The winning additions, one per stop.
  std::vector<Addition> build;
  int parts = 0;
  int tyreSizeSum = 0;
  bool carelessLoses = false;
  std::string carelessOutcome;
  int attempts = 0;
  /// Builds the search played up to and including the winning one (the proof's replays, the careless car and the
  /// probe not counted): the level's search effort.
  int builds = 0;
  double wallSeconds = 0;
  double simSeconds = 0;
  /// The first attempt that could not be played as asked, if any.
  std::string firstError;
  /// Timelines the winning build won on (ProofTimelines), and whether they all drove one trajectory.
  int timelinesWon = 0;
  bool oneTrajectory = false;
  /// Builds that won on the search's timeline but lost on another (each one is passed over), and the first such.
  int fragileWins = 0;
  std::string firstFragile;
  /// The winning attempt as a play script from the splash screen.
  std::vector<std::string> script;

  /// The level passes: winnable and not won by the careless build.
  bool ok() const { return error.empty() && winnable && carelessLoses; }
  std::string DescribeBuild() const;
};

/// Makes the engine a level's attempts run on (one per attempt with SearchOptions::freshEngines).
using EngineFactory = std::function<std::unique_ptr<engine::Engine>()>;

LevelReport SearchLevel(const EngineFactory& makeEngine, int level, const SearchOptions& options);

}  // namespace bot
