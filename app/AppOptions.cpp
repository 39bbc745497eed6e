/*
 * Turns the command line and an optional settings file into AppOptions or one error text. Describe
 * registers the options with CLI11 and sends numbers and paths to plain strings; the validators
 * judge those strings during the parse, and ParseArgs converts them afterwards with the same
 * ParseSeconds and ParseLevel. Usage runs the same Describe, so the help text lists exactly what
 * is parsed.
 */
#include "app/AppOptions.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CliParse.h"

#ifndef GAPCAR_VERSION
#define GAPCAR_VERSION "0"
#endif

namespace app {

namespace {
// Plain decimals only: strtod would also take "0x10", "inf" and "1e3", which nobody means as seconds.
bool ParseSeconds(const std::string& s, double& out) {
  size_t digits = 0, dots = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++dots;
    else return false;
  }
  // "." has no digit and "1.2.3" has two dots, so both fail; ".5" and "5." pass. A minus sign
  // already failed in the loop, so a result is never negative.
  if (digits == 0 || dots > 1 || digits > 12) return false;
  out = std::strtod(s.c_str(), nullptr);
  return out < 1e7;
}

bool ParseLevel(const std::string& s, int& out) {
  char* end = nullptr;
  const long n = std::strtol(s.c_str(), &end, 10);
  // "12abc" leaves `end` at 'a' and fails. A number too big for long comes back as LONG_MAX, which
  // the upper bound refuses; that bound also keeps the cast to int exact.
  if (s.empty() || !end || *end != '\0' || n < 1 || n > 100000) return false;
  out = int(n);
  return true;
}

// The biggest script we read: scripts are hand-written text, and /dev/zero must not be read forever.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

// For CLI11 an empty return means accepted and other text is the error. The number is dropped here
// and parsed again in ParseArgs.
const CLI::Validator kSeconds(
    [](std::string& v) {
      double d = 0;
      return ParseSeconds(v, d) ? std::string() : "expected a number of seconds, got \"" + v + "\"";
    },
    "");
const CLI::Validator kLevel(
    [](std::string& v) {
      int n = 0;
      return ParseLevel(v, n) ? std::string() : "expected a level number from 1, got \"" + v + "\"";
    },
    "");
const CLI::Validator kNotEmpty([](std::string& v) { return v.empty() ? "needs a non-empty value" : std::string(); }, "");
const CLI::Validator kFolder(
    [](std::string& v) {
      std::error_code ec;
      return std::filesystem::is_directory(v, ec) ? std::string() : "\"" + v + "\" is not a folder";
    },
    "");
const CLI::Validator kScript(
    [](std::string& v) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(v, ec)) return "\"" + v + "\" is not a readable script file";
      // If the size cannot be read, file_size returns the largest uintmax_t, which is refused here
      // too. Exactly 1048576 bytes still passes.
      if (std::filesystem::file_size(v, ec) > kMaxScriptBytes) return "\"" + v + "\" is larger than 1 MiB";
      return std::string();
    },
    "");

// Our usage line reads "usage: gapcar [options]", as scripts and tests look for it.
std::shared_ptr<CLI::Formatter> Formatter() {
  auto f = std::make_shared<CLI::Formatter>();
  f->label("Usage", "usage");
  f->label("OPTIONS", "options");
  f->column_width(24);
  return f;
}

// Option values as typed. The validators refuse an empty value for each of these, so an empty
// string after the parse means the option was not given.
struct Strings {
  std::string seconds, at, level, dataDir, assets, screenshot, script;
};

// CLI11 writes into `o` and `s` through references, so both must outlive the parse. Extras are
// allowed so that an unknown word lands in remaining(), where cmdline::Parse words the error.
// configurable(false) keeps an option out of the settings file, which leaves data-dir and assets
// to it.
void Describe(CLI::App& cli, AppOptions& o, Strings& s) {
  cli.formatter(Formatter());
  cli.allow_extras();
  cli.set_help_flag("-h,--help", "show this text and exit");
  cli.set_version_flag("--version", "gapcar " GAPCAR_VERSION, "print the version and exit");
  cli.set_config("--config", "", "read the settings (data-dir, assets) from FILE, a TOML file\n"
                                 "(default: $XDG_CONFIG_HOME/gapcar/gapcar.conf or ~/.config/gapcar/gapcar.conf)")
      ->type_name("FILE");
  cli.add_flag("--headless", o.headless, "run without a window, as fast as the CPU allows (1/60 s frames)")
      ->configurable(false);
  cli.add_option("--seconds", s.seconds, "run T seconds of game time, then exit (with --headless)")
      ->type_name("T")->check(kSeconds)->configurable(false);
  cli.add_option("--data-dir", s.dataDir,
                 "keep the preference store and the log in DIR\n(default: $XDG_DATA_HOME/gapcar or ~/.local/share/gapcar)")
      ->type_name("DIR")->check(kNotEmpty);
  cli.add_option("--assets", s.assets, "read the game's content from DIR (default: the installed assets)")
      ->type_name("DIR")->check(kNotEmpty)->check(kFolder);
  cli.add_option("--scene", o.scene, "start with scene NAME instead of \"Splash\"")
      ->type_name("NAME")->check(kNotEmpty)->configurable(false);
  cli.add_option("--level", s.level, "play level N (from 1) as the map's Start plays it")
      ->type_name("N")->check(kLevel)->configurable(false);
  cli.add_option("--screenshot", s.screenshot, "render offscreen, write the frame at --at seconds as a PNG, exit")
      ->type_name("FILE")->check(kNotEmpty)->configurable(false);
  cli.add_option("--at", s.at, "game time of the screenshot (default 0)")
      ->type_name("SECONDS")->check(kSeconds)->configurable(false);
  cli.add_option("--script", s.script,
                 "play a scripted run (verbs in docs/scripts.md), headless unless --window;\n"
                 "exits 0 when it passes, 1 on a failed expectation, 2 on a script error")
      ->type_name("FILE")->check(kNotEmpty)->check(kScript)->configurable(false);
  cli.add_flag("--window", o.window, "show a --script run in a window")->configurable(false);
  cli.footer("An unknown or malformed option exits with status 2.");
}

// CLI11 says "--seconds: 1 required TEXT missing"; we say what the option needs.
}  // namespace

std::string Usage() {
  CLI::App cli("", "gapcar");
  AppOptions o;
  Strings s;
  Describe(cli, o, s);
  return cli.help();
}

std::string Version() { return GAPCAR_VERSION; }

ParseResult ParseArgs(const std::vector<std::string>& args, const std::filesystem::path& configFile) {
  ParseResult r;
  auto& o = r.options;
  CLI::App cli("", "gapcar");
  Strings s;
  Describe(cli, o, s);
  // An explicit --config must exist; the default one is read only when it is there.
  std::error_code ec;
  // Must come after Describe, which creates the --config option, and before Parse, which reads it.
  // An empty path or a missing file just leaves no default.
  if (!configFile.empty() && std::filesystem::is_regular_file(configFile, ec))
    cli.get_config_ptr()->default_str(configFile.string());
  // "--data-dir: needs a non-empty value" loses its colon through the second wording; messages
  // that begin with "expected" keep theirs.
  const cmdline::Parsed p = cmdline::Parse(cli, args, {"needs a value", "needs ", "option"});
  o.help = p.help;
  o.version = p.version;
  r.error = p.error;
  if (p.help || p.version || !p.error.empty()) return r;
  double d = 0;
  // Without --seconds the optional stays empty, which is not the same as "--seconds 0", which
  // stores 0.
  if (!s.seconds.empty() && ParseSeconds(s.seconds, d)) o.seconds = d;
  if (!s.at.empty() && ParseSeconds(s.at, d)) o.screenshotAt = d;
  int n = 0;
  if (!s.level.empty() && ParseLevel(s.level, n)) o.level = n;
  o.dataDir = s.dataDir;
  o.assetsDir = s.assets;
  if (!s.screenshot.empty()) o.screenshot = std::filesystem::path(s.screenshot);
  if (!s.script.empty()) o.script = std::filesystem::path(s.script);
  // One test needs `script` unset and the other needs it set, so neither can overwrite the other's
  // error.
  if (o.window && !o.script) r.error = "--window goes with --script";
  if (o.script && o.screenshot) r.error = "--script and --screenshot cannot be combined (scripts take their own screenshots)";
  return r;
}

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as unset, here and in DefaultConfigFile.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "gapcar";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/gapcar";
  return std::filesystem::current_path() / "gapcar-data";
}

std::filesystem::path DefaultConfigFile() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::filesystem::path(x) / "gapcar/gapcar.conf";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config/gapcar/gapcar.conf";
  // The empty path tells ParseArgs that there is no default file; the current directory is not
  // tried.
  return {};
}

}  // namespace app
