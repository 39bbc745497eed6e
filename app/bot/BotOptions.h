#pragma once
// The command line of gapcar-bot.
#include <filesystem>
#include <string>
#include <vector>

namespace bot {

struct BotOptions {
  std::vector<int> levels;
  bool json = false;
  bool verbose = false;
  bool help = false;
  bool version = false;
  /// A new engine per attempt rather than one per level.
  bool freshEngines = false;
  /// Print the proven build of the one level as a play script instead of a report.
  bool emitScript = false;
  /// Print one play script for a new player's campaign through `levels` (consecutive), level after level.
  bool emitCampaign = false;
  /// Print the difficulty curve of `levels` (all designed levels when none were given) and plot it.
  bool curve = false;
  /// Where the curve's plot goes; empty: docs/difficulty_curve.png in the repository, else in the current folder.
  std::filesystem::path plot;
  int maxAttempts = 400;
  std::filesystem::path assetsDir;
};

struct BotParse {
  BotOptions options;
  /// Empty when the arguments were fine.
  std::string error;
};

/// Levels are numbers from 1 or ranges "6-12"; flags: --json, --verbose, --max-attempts N, --assets DIR,
/// --fresh-engines, --emit-script N, --emit-campaign RANGE, --curve [--plot FILE], --help, --version. With --curve
/// and no level, `levels` stays empty: every designed level.
BotParse ParseBotArgs(const std::vector<std::string>& args);
std::string BotUsage();
/// The game's version, which the bot shares.
std::string BotVersion();

}  // namespace bot
