#pragma once
// gapcar-check's command line.
#include <filesystem>
#include <string>
#include <vector>

namespace check {

struct CheckOptions {
  std::filesystem::path assets;  // empty: the built-in assets folder
  bool quiet = false;
  bool help = false;
  bool version = false;
};

struct CheckArgs {
  CheckOptions options;
  std::string error;  // a bad flag: the usage follows, exit status 2
};

CheckArgs ParseCheckArgs(const std::vector<std::string>& args);
std::string CheckUsage();
/// The game's version, which the checker shares.
std::string CheckVersion();

}  // namespace check
