#include "app/AppOptions.h"

#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace app {

std::string Usage() {
  return "usage: gapcar [options]\n"
         "  --headless            run without a window, as fast as the CPU allows (1/60 s frames)\n"
         "  --seconds T           run T seconds of game time, then exit (with --headless)\n"
         "  --data-dir DIR        keep the preference store and the log in DIR\n"
         "                        (default: $XDG_DATA_HOME/gapcar or ~/.local/share/gapcar)\n"
         "  --assets DIR          read the game's content from DIR (default: the installed assets)\n"
         "  --scene NAME          start with scene NAME instead of \"Splash\"\n"
         "  --level N             play the level template \"Level_N\" on its own\n"
         "  --screenshot FILE     render offscreen, write the frame at --at seconds as a PNG, exit\n"
         "  --at SECONDS          game time of the screenshot (default 0)\n"
         "  --script FILE         play a scripted run (verbs in docs/scripts.md), headless unless --window;\n"
         "                        exits 0 when it passes, 1 on a failed expectation, 2 on a script error\n"
         "  --window              show a --script run in a window\n"
         "  --help                show this text\n";
}

namespace {
// Plain decimals only: strtod would also take "0x10", "inf" and "1e3", which nobody means as seconds.
bool ParseSeconds(const std::string& s, double& out) {
  size_t digits = 0, dots = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++dots;
    else return false;
  }
  if (digits == 0 || dots > 1 || digits > 12) return false;
  out = std::strtod(s.c_str(), nullptr);
  return out < 1e7;
}

// The biggest script we read: scripts are hand-written text, and /dev/zero must not be read forever.
constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;
}  // namespace

ParseResult ParseArgs(const std::vector<std::string>& args) {
  ParseResult r;
  auto& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* flag) -> const std::string* {
      if (i + 1 >= args.size()) {
        r.error = std::string(flag) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds" || a == "--at") {
      const std::string* v = value(a.c_str());
      if (!v) return r;
      double d = 0;
      if (!ParseSeconds(*v, d)) {
        r.error = a + ": expected a number of seconds, got \"" + *v + "\"";
        return r;
      }
      if (a == "--seconds") o.seconds = d;
      else o.screenshotAt = d;
    } else if (a == "--level") {
      const std::string* v = value("--level");
      if (!v) return r;
      char* end = nullptr;
      long n = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || !end || *end != '\0' || n < 1 || n > 100000) {
        r.error = "--level: expected a level number from 1, got \"" + *v + "\"";
        return r;
      }
      o.level = int(n);
    } else if (a == "--data-dir" || a == "--assets" || a == "--scene" || a == "--screenshot" || a == "--script") {
      const std::string* v = value(a.c_str());
      if (!v) return r;
      if (v->empty()) {
        r.error = a + " needs a non-empty value";
        return r;
      }
      if (a == "--data-dir") o.dataDir = *v;
      else if (a == "--assets") o.assetsDir = *v;
      else if (a == "--scene") o.scene = *v;
      else if (a == "--script") o.script = std::filesystem::path(*v);
      else o.screenshot = std::filesystem::path(*v);
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  std::error_code ec;
  if (!o.assetsDir.empty() && !std::filesystem::is_directory(o.assetsDir, ec)) {
    r.error = "--assets: \"" + o.assetsDir.string() + "\" is not a folder";
    return r;
  }
  if (o.script) {
    if (!std::filesystem::is_regular_file(*o.script, ec)) {
      r.error = "--script: \"" + o.script->string() + "\" is not a readable script file";
      return r;
    }
    if (std::filesystem::file_size(*o.script, ec) > kMaxScriptBytes) {
      r.error = "--script: \"" + o.script->string() + "\" is larger than 1 MiB";
      return r;
    }
  }
  if (o.window && !o.script) r.error = "--window goes with --script";
  if (o.script && o.screenshot) r.error = "--script and --screenshot cannot be combined (scripts take their own screenshots)";
  return r;
}

std::filesystem::path DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "gapcar";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/gapcar";
  return std::filesystem::current_path() / "gapcar-data";
}

}  // namespace app
