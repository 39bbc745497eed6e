#pragma once
// Command-line options of the gapcar executable.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  std::optional<double> seconds;  // run for this long (game time) then exit
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::string scene;
  std::optional<int> level;  // instantiate "Level_N" into a fresh scene
  std::optional<std::filesystem::path> screenshot;
  double screenshotAt = 0;
  std::optional<std::filesystem::path> script;
  bool window = false;  // show a scripted run in a window
  bool help = false;
  bool version = false;
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the command line is good
};

/// Reads the settings in `configFile` first (when it exists); the command line overrides them.
ParseResult ParseArgs(const std::vector<std::string>& args, const std::filesystem::path& configFile = {});
std::string Usage();
/// The game's version, "X.Y.Z".
std::string Version();

/// $XDG_DATA_HOME/gapcar, else ~/.local/share/gapcar.
std::filesystem::path DefaultDataDir();
/// $XDG_CONFIG_HOME/gapcar/gapcar.conf, else ~/.config/gapcar/gapcar.conf.
std::filesystem::path DefaultConfigFile();

}  // namespace app
