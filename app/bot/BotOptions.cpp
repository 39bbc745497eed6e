#include "app/bot/BotOptions.h"

#include <charconv>

namespace bot {

namespace {

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

std::string BotUsage() {
  return "usage: gapcar-bot [--json] [--verbose] [--max-attempts N] [--assets DIR] [--fresh-engines] LEVEL...\n"
         "       gapcar-bot --emit-script N\n"
         "  LEVEL is a level number from 1 or a range such as 6-12.\n"
         "  Plays each level headless from the splash screen through the map, by taps, searches the cheapest build\n"
         "  that wins on every proof timeline (frame rates 1/60, 1/90 and 0.02 s, uneven frames, the level starter's\n"
         "  path, idle frames before the build and before Go) and checks that the level's starting car loses.\n"
         "  Exit 0 when every level passes, 1 when one is unwinnable or won carelessly, 2 on bad flags.\n"
         "  --emit-script N prints the proven build of level N as a play script (docs/scripts.md) that starts from\n"
         "  the splash screen with level N current, builds by taps, holds Go and expects the win.\n"
         "  Attempts reload the level on one engine per level, as a retry does; --fresh-engines makes a new engine\n"
         "  for every attempt instead.\n";
}

BotParse ParseBotArgs(const std::vector<std::string>& args) {
  BotParse r;
  BotOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    if (a == "--json") {
      o.json = true;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--fresh-engines") {
      o.freshEngines = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--max-attempts") {
      std::string v;
      if (!value(v)) return r;
      if (!ParseInt(v, o.maxAttempts) || o.maxAttempts < 2) {
        r.error = "--max-attempts wants a whole number of at least 2, not \"" + v + "\"";
        return r;
      }
    } else if (a == "--emit-script") {
      std::string v;
      if (!value(v)) return r;
      int n = 0;
      if (!ParseInt(v, n) || n < 1) {
        r.error = "--emit-script wants a level number from 1, not \"" + v + "\"";
        return r;
      }
      o.emitScript = true;
      o.levels = {n};
    } else if (a == "--assets") {
      std::string v;
      if (!value(v)) return r;
      o.assetsDir = v;
    } else if (a.starts_with("-")) {
      r.error = "unknown flag \"" + a + "\"";
      return r;
    } else {
      const size_t dash = a.find('-');
      int lo = 0, hi = 0;
      const bool ok = dash == std::string::npos
                          ? ParseInt(a, lo) && (hi = lo, true)
                          : ParseInt(a.substr(0, dash), lo) && ParseInt(a.substr(dash + 1), hi);
      if (!ok || lo < 1 || hi < lo || hi - lo > 999) {
        r.error = "\"" + a + "\" is not a level number from 1 or a range such as 6-12";
        return r;
      }
      for (int l = lo; l <= hi; ++l) o.levels.push_back(l);
    }
  }
  if (!o.help && o.levels.empty()) r.error = "no level given";
  return r;
}

}  // namespace bot
