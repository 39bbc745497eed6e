/*
 * Turns gapcar-bot's arguments into BotOptions or one error text. CLI11 collects the values as
 * strings and the validators check them with ParseInt and ParseRange; ParseBotArgs converts them
 * with the same functions, so it need not look at their results again. It then settles the mode:
 * play levels, emit a script, emit a campaign or draw the curve. Those steps depend on their
 * order, because later ones look at what earlier ones put into `levels`.
 */
#include "app/bot/BotOptions.h"

#include <charconv>

#include <CLI/CLI.hpp>

#include "app/CliParse.h"

#ifndef GAPCAR_VERSION
#define GAPCAR_VERSION "0"
#endif

namespace bot {

namespace {

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  // from_chars takes no leading space or plus sign, and p == end demands that the whole text was
  // used: "12x" stops at 'x' and fails. A number too big for int fails through `ec`.
  return ec == std::errc() && p == end;
}

/// "6" or "6-12": the levels in [lo, hi]; false when it is neither.
bool ParseRange(const std::string& a, int& lo, int& hi) {
  const size_t dash = a.find('-');
  // The comma operator copies a single number into `hi`, so "6" becomes 6 to 6. In "-3" the part
  // before the dash is empty, which ParseInt refuses.
  const bool ok = dash == std::string::npos ? ParseInt(a, lo) && (hi = lo, true)
                                            : ParseInt(a.substr(0, dash), lo) && ParseInt(a.substr(dash + 1), hi);
  // Once lo >= 1 and hi >= lo hold, hi - lo cannot overflow, so that test comes last. "1-1000"
  // passes, "1-1001" does not.
  return ok && lo >= 1 && hi >= lo && hi - lo <= 999;
}

const CLI::Validator kLevels(
    [](std::string& v) {
      int lo = 0, hi = 0;
      return ParseRange(v, lo, hi) ? std::string() : "\"" + v + "\" is not a level number from 1 or a range such as 6-12";
    },
    "");
// The message begins with "wants " to match the wording ParseBotArgs hands to cmdline::Parse,
// which then drops CLI11's colon after the flag's name.
const CLI::Validator kAttempts(
    [](std::string& v) {
      int n = 0;
      return ParseInt(v, n) && n >= 2 ? std::string() : "wants a whole number of at least 2, not \"" + v + "\"";
    },
    "");
const CLI::Validator kLevel(
    [](std::string& v) {
      int n = 0;
      return ParseInt(v, n) && n >= 1 ? std::string() : "wants a level number from 1, not \"" + v + "\"";
    },
    "");

// Values as typed; after the parse, an empty string or vector is read as not given.
struct Strings {
  std::vector<std::string> levels;
  std::string maxAttempts, emitScript, emitCampaign, assets, plot;
};

// `o` and `s` must outlive the parse, since CLI11 writes into them. Allowing extras sends an
// unknown flag to remaining(), where cmdline::Parse reports it, while a stray word such as "abc"
// is taken as a LEVEL and fails kLevels.
void Describe(CLI::App& cli, BotOptions& o, Strings& s) {
  auto f = std::make_shared<CLI::Formatter>();
  f->label("Usage", "usage");
  f->label("OPTIONS", "options");
  f->column_width(24);
  cli.formatter(f);
  cli.allow_extras();
  cli.set_help_flag("-h,--help", "show this text and exit");
  cli.set_version_flag("--version", "gapcar-bot " GAPCAR_VERSION, "print the version and exit");
  cli.add_flag("--json", o.json, "print the reports as JSON");
  cli.add_flag("-v,--verbose", o.verbose, "say what each attempt does");
  cli.add_option("--max-attempts", s.maxAttempts, "give up on a level after N attempts (default 400)")
      ->type_name("N")->check(kAttempts);
  cli.add_option("--assets", s.assets, "read the game's content from DIR")->type_name("DIR");
  cli.add_flag("--fresh-engines", o.freshEngines,
               "make a new engine for every attempt (attempts otherwise reload the level\n"
               "on one engine per level, as a retry does)");
  cli.add_option("--emit-script", s.emitScript,
                 "print the proven build of level N as a play script (docs/scripts.md) that starts from the\n"
                 "splash screen with level N current, builds by taps, holds Go and expects the win")
      ->type_name("N")->check(kLevel);
  cli.add_option("--emit-campaign", s.emitCampaign,
                 "print one play script for a new player's campaign through the levels of RANGE (such as 1-40):\n"
                 "from a fresh data dir at the splash, the map's start, each level's proven build by taps, Go\n"
                 "held, the win, on through the result panel and the map to the next level")
      ->type_name("RANGE")->check(kLevels);
  cli.add_flag("--curve", o.curve,
               "print the difficulty curve (builds tried before the first win, the winning build's parts and\n"
               "the search time per level; all designed levels when none is given) and plot it as a PNG");
  cli.add_option("--plot", s.plot,
                 "with --curve: write the plot to FILE (default docs/difficulty_curve.png in the repository,\n"
                 "else difficulty_curve.png here)")
      ->type_name("FILE");
  cli.add_option("LEVEL", s.levels, "a level number from 1 or a range such as 6-12")->type_name("")->check(kLevels);
  cli.footer("Exit 0 when every level passes, 1 when one is unwinnable or won carelessly, 2 on bad flags.");
}

// The usage line of both ways to call the bot, before what CLI11 writes after its own.
std::string UsageLine(const CLI::App& cli) {
  std::string help = cli.help();
  const std::string lines =
      "usage: gapcar-bot [--json] [--verbose] [--max-attempts N] [--assets DIR] [--fresh-engines] LEVEL...\n"
      "       gapcar-bot --emit-script N\n"
      "       gapcar-bot --emit-campaign RANGE\n"
      "       gapcar-bot --curve [--plot FILE] [--json] [LEVEL...]\n"
      "  Plays each level headless from the splash screen through the map, by taps, searches the cheapest build\n"
      "  that wins on every proof timeline (frame rates 1/60, 1/90 and 0.02 s, uneven frames, the level starter's\n"
      "  path, idle frames before the build and before Go) and checks that the level's starting car loses.\n";
  // Relies on the "usage" label set in Describe. The generated line is cut out with its newline
  // and `lines`, which ends in one, takes its place; without the label, `lines` goes in front of
  // the whole help.
  const size_t usage = help.find("usage:");
  if (usage == std::string::npos) return lines + help;
  const size_t eol = help.find('\n', usage);
  return help.substr(0, usage) + lines + (eol == std::string::npos ? "" : help.substr(eol + 1));
}


}  // namespace

std::string BotVersion() { return GAPCAR_VERSION; }

std::string BotUsage() {
  CLI::App cli("", "gapcar-bot");
  BotOptions o;
  Strings s;
  Describe(cli, o, s);
  return UsageLine(cli);
}

BotParse ParseBotArgs(const std::vector<std::string>& args) {
  BotParse r;
  BotOptions& o = r.options;
  CLI::App cli("", "gapcar-bot");
  Strings s;
  Describe(cli, o, s);
  const cmdline::Parsed p = cmdline::Parse(cli, args, {"needs a value", "wants ", "flag"});
  o.help = p.help;
  o.version = p.version;
  r.error = p.error;
  if (p.help || p.version || !p.error.empty()) return r;
  if (!s.maxAttempts.empty()) ParseInt(s.maxAttempts, o.maxAttempts);
  o.assetsDir = s.assets;
  // Order and repeats are kept: "3 6-8" gives 3, 6, 7, 8.
  for (const std::string& a : s.levels) {
    int lo = 0, hi = 0;
    ParseRange(a, lo, hi);
    for (int l = lo; l <= hi; ++l) o.levels.push_back(l);
  }
  if (!s.emitScript.empty()) {
    int n = 0;
    ParseInt(s.emitScript, n);
    o.emitScript = true;
    // Replaces the list, so level N stands alone whatever LEVEL arguments came with it.
    o.levels = {n};
  }
  if (!s.emitCampaign.empty()) {
    // Must run before the range is added, while `levels` holds only LEVEL arguments or the level
    // of --emit-script.
    if (o.emitScript || !o.levels.empty()) {
      r.error = "--emit-campaign takes its levels as its own range and no other level";
      return r;
    }
    int lo = 0, hi = 0;
    ParseRange(s.emitCampaign, lo, hi);
    for (int l = lo; l <= hi; ++l) o.levels.push_back(l);
    o.emitCampaign = true;
  }
  if (o.curve && (o.emitScript || o.emitCampaign)) {
    r.error = "--curve cannot be combined with --emit-script or --emit-campaign";
    return r;
  }
  if (!s.plot.empty() && !o.curve) {
    r.error = "--plot needs --curve";
    return r;
  }
  o.plot = s.plot;
  // Only --curve may leave `levels` empty; both emit modes have filled it by now.
  if (o.levels.empty() && !o.curve) r.error = "no level given";
  return r;
}

}  // namespace bot
