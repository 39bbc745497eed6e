#pragma once
// A new player's campaign in one run of the game: from the splash, the map's start, and level after level the
// given build entered by taps, Go held, the win, on through the result panel and the map to the next level. The
// run is recorded as one play script (docs/scripts.md) that `gapcar --script` plays the same way.
#include <string>
#include <vector>

#include "app/bot/BuildPlan.h"

namespace engine {
class Engine;
}

namespace bot {

struct CampaignRun {
  /// Every level won.
  bool ok = false;
  /// Why not, naming the level.
  std::string error;
  int levelsWon = 0;
  std::vector<std::string> script;
};

/// Plays levels `first`, `first` + 1, … with `builds` (one build, stop by stop, per level) on `engine`, starting
/// with an empty store but for the progress that makes `first` the newest level.
CampaignRun PlayCampaign(engine::Engine& engine, int first, const std::vector<std::vector<Addition>>& builds);

}  // namespace bot
