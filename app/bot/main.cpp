// gapcar-bot: plays levels headless through the player's inputs and proves each winnable and not won carelessly.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include <nlohmann/json.hpp>

#include "app/bot/BotOptions.h"
#include "app/bot/Campaign.h"
#include "app/bot/Curve.h"
#include "app/bot/Search.h"
#include "app/InstallPaths.h"
#include "engine/core/Core.h"
#include "engine/net/Http.h"
#include "engine/render/Draw2D.h"

namespace {

// Every preference write is durable; a memory-backed folder keeps thousands of attempts cheap.
std::filesystem::path ScratchDir() {
  std::error_code ec;
  // Shared memory is used when present, the system's temporary folder otherwise.
  std::filesystem::path base = std::filesystem::exists("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                        : std::filesystem::temp_directory_path();
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("gapcar-bot-" + std::to_string(rd()));
    // create_directories returns true only when it made a new folder, so one that already exists
    // is never taken over, which matters because main deletes the folder at the end. A clash or an
    // error moves on to another random name; after 100 failures the empty path tells the caller.
    if (std::filesystem::create_directories(p, ec)) return p;
  }
  return {};
}

// The keys error, firstFragile and firstError appear only when they have text, so a reader of the
// JSON must treat them as optional.
nlohmann::json ToJson(const bot::LevelReport& r) {
  nlohmann::json j;
  j["level"] = r.level;
  j["ok"] = r.ok();
  if (!r.error.empty()) j["error"] = r.error;
  j["winnable"] = r.winnable;
  // Created as an array so that a level without a build prints [] and not null.
  nlohmann::json stops = nlohmann::json::array();
  for (const bot::Addition& a : r.build) {
    nlohmann::json s;
    s["platforms"] = a.platforms;
    s["tyreSizes"] = a.tyreSizes;
    s["spread"] = a.layout == bot::Layout::Spread;
    s["weights"] = a.weights;
    s["text"] = a.Describe();
    stops.push_back(s);
  }
  j["build"] = stops;
  j["parts"] = r.parts;
  j["tyreSizeSum"] = r.tyreSizeSum;
  j["carelessLoses"] = r.carelessLoses;
  j["carelessOutcome"] = r.carelessOutcome;
  j["attempts"] = r.attempts;
  j["builds"] = r.builds;
  j["timelinesWon"] = r.timelinesWon;
  j["oneTrajectory"] = r.oneTrajectory;
  j["fragileWins"] = r.fragileWins;
  if (!r.firstFragile.empty()) j["firstFragile"] = r.firstFragile;
  j["searchSeconds"] = r.wallSeconds;
  // Rounds to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
  j["simulatedSeconds"] = std::round(r.simSeconds * 100) / 100;  // whole frames; sums of clock readings drift
  if (!r.firstError.empty()) j["firstError"] = r.firstError;
  return j;
}

// The designed levels: `LevelManager2.LevelCount` on the play scene; 0 when it cannot be read.
int DesignedLevels(const std::filesystem::path& assets) {
  std::ifstream in(assets / "scenes" / "Gameplay.json");
  // Parsing with exceptions turned off yields a discarded value for a missing or malformed file,
  // which the next check turns into 0.
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded() || !scene.contains("objects")) return 0;
  // The first LevelManager2 component found decides the count; objects without components are
  // passed over.
  for (const nlohmann::json& o : scene["objects"])
    if (o.contains("components"))
      for (const nlohmann::json& c : o["components"])
        if (c.value("type", "") == "LevelManager2") return c.value("LevelCount", 0);
  return 0;
}

// docs/difficulty_curve.png when run from the repository (its docs/levels.md beside), else in the current folder.
std::filesystem::path DefaultPlot() {
  // The error code keeps a failed lookup from throwing; it then counts as not found. Both results
  // are relative to the current folder.
  std::error_code ec;
  if (std::filesystem::exists("docs/levels.md", ec)) return "docs/difficulty_curve.png";
  return "difficulty_curve.png";
}

}  // namespace

// Exit status: 2 for bad arguments, 1 when a level is not ok or a later step fails, 0 otherwise.
// Help and version return before any engine or folder is made.
int main(int argc, char** argv) {
  bot::BotParse parsed = bot::ParseBotArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "gapcar-bot: %s\n%s", parsed.error.c_str(), bot::BotUsage().c_str());
    return 2;
  }
  const bot::BotOptions& o = parsed.options;
  if (o.help) {
    std::cout << bot::BotUsage();
    return 0;
  }
  if (o.version) {
    std::cout << "gapcar-bot " << bot::BotVersion() << '\n';
    return 0;
  }
  const std::filesystem::path assets = o.assetsDir.empty() ? app::InstalledAssetsDir() : o.assetsDir;
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The bot plays offline: a level's proof never waits on a service.
  engine::net::SetDefaultReach(engine::net::Reach::Nowhere);
  // Nobody watches the bot's attempts: the UI need not draw.
  engine::Draw2D::SetRecording(false);
  // Levels named by the user are played in the order given; without them the range 1 to the
  // designed count is used, so the scene file is read only in that case.
  std::vector<int> levels = o.levels;
  if (levels.empty()) {
    const int count = DesignedLevels(assets);
    if (count < 1) {
      std::fprintf(stderr, "gapcar-bot: cannot read LevelManager2.LevelCount from %s\n",
                   (assets / "scenes" / "Gameplay.json").string().c_str());
      return 1;
    }
    for (int l = 1; l <= count; ++l) levels.push_back(l);
  }
  // Made after the checks above, so their early returns leave no folder behind. From here on the
  // function runs through to the removal at its end.
  const std::filesystem::path data = ScratchDir();
  if (data.empty()) {
    std::fprintf(stderr, "gapcar-bot: cannot make a scratch folder for the preference store\n");
    return 1;
  }
  // Only ever raised to 1: one bad level marks the whole run, while the remaining levels are still
  // played in most modes.
  int status = 0;
  nlohmann::json all = nlohmann::json::array();
  std::vector<bot::CurveRow> curve;
  std::vector<std::vector<bot::Addition>> campaign;
  // Every engine gets the same data folder, which works because the bot empties the preference
  // store before each attempt.
  auto makeEngine = [&] {
    engine::EngineConfig cfg;
    cfg.assetsDir = assets;
    cfg.dataDir = data;
    // Each attempt sets the frames of its timeline.
    cfg.headless = true;
    cfg.consoleLog = false;
    return std::make_unique<engine::Engine>(std::move(cfg));
  };
  {
    bot::SearchOptions so;
    so.maxAttempts = o.maxAttempts;
    so.verbose = o.verbose;
    so.freshEngines = o.freshEngines;
    // Each level is searched once and then reported in one form. The branches below are tried in
    // the order campaign, script, JSON, text, and the first that applies ends the turn.
    for (int level : levels) {
      bot::LevelReport r = bot::SearchLevel(makeEngine, level, so);
      if (!r.ok()) status = 1;
      // Recorded before the output branches, so levels without a win are in the curve as well.
      // Their parts are set to 0, because the report still counts the starting car's own parts.
      if (o.curve)
        curve.push_back({.level = level, .ok = r.ok(), .winnable = r.winnable, .builds = r.builds,
                         .attempts = r.attempts, .parts = r.winnable ? r.parts : 0, .seconds = r.wallSeconds});
      if (o.emitCampaign) {
        // Tests winnable and not ok: a level that the careless car also wins still has a proven
        // build and stays in the campaign, though the status is already 1.
        if (!r.winnable) {
          std::fprintf(stderr, "gapcar-bot: no proven build of level %d: %s; the campaign stops before it\n", level,
                       r.error.empty() ? "none wins on every timeline" : r.error.c_str());
          status = 1;
          // A campaign needs a build for each level in turn, so searching further would be wasted.
          // The shorter list then fails the size check after the loop, and no script is printed.
          break;
        }
        // Progress goes to stderr, which leaves stdout to the script itself.
        std::fprintf(stderr, "gapcar-bot: level %d proven: %s\n", level, r.DescribeBuild().c_str());
        campaign.push_back(r.build);
        continue;
      }
      if (o.emitScript) {
        if (!r.winnable) {
          std::fprintf(stderr, "gapcar-bot: no proven build of level %d: %s\n", level,
                       r.error.empty() ? "none wins on every timeline" : r.error.c_str());
          status = 1;
          // Unlike in a campaign, the scripts stand alone, so the next level is still tried.
          continue;
        }
        std::printf("# Level %d, the build gapcar-bot proved: %s\n", level, r.DescribeBuild().c_str());
        std::printf("# From the splash screen with level %d current: the map's start, the build by taps, Go held.\n", level);
        for (const std::string& line : r.script) std::printf("%s\n", line.c_str());
        continue;
      }
      if (o.json) {
        all.push_back(ToJson(r));
        continue;
      }
      if (!r.error.empty()) {
        std::printf("Level_%d: ERROR %s\n", level, r.error.c_str());
        continue;
      }
      std::printf("Level_%d: %s  win: %s  (%d parts, tyre sizes %d)  careless: %s  [%d attempts, %.1f s, %.0f s simulated]\n",
                  level, r.ok() ? "OK  " : "FAIL", r.winnable ? r.DescribeBuild().c_str() : "none found",
                  r.parts, r.tyreSizeSum, r.carelessOutcome.c_str(), r.attempts, r.wallSeconds, r.simSeconds);
      if (r.winnable)
        std::printf("  proof: won on %d timelines, %s\n", r.timelinesWon,
                    r.oneTrajectory ? "one trajectory" : "trajectories differ");
      if (r.fragileWins) std::printf("  passed over %d fragile win(s); first: %s\n", r.fragileWins, r.firstFragile.c_str());
      if (!r.firstError.empty()) std::printf("  note: an attempt could not be played: %s\n", r.firstError.c_str());
      // Stdout is usually buffered in blocks when piped; flushing shows each level's result as
      // soon as its search ends.
      std::fflush(stdout);
    }
  }
  // The sizes match only if no level broke off the loop. Three levels with the second unproven
  // leave one build, and the replay is skipped.
  if (o.emitCampaign && campaign.size() == levels.size()) {
    // The builds proven, the campaign is played once through in a row and recorded as it went.
    const std::unique_ptr<engine::Engine> e = makeEngine();
    const bot::CampaignRun run = bot::PlayCampaign(*e, levels.front(), campaign);
    if (!run.ok) {
      std::fprintf(stderr, "gapcar-bot: the campaign failed: %s\n", run.error.c_str());
      status = 1;
    } else {
      // The last level is the first plus the wins minus one: starting at 3 with 4 levels won gives
      // "levels 3 to 6".
      std::printf("# A new player's campaign through levels %d to %d, from a fresh data dir at the splash: the map's\n"
                  "# start, each level's build that gapcar-bot proved entered by taps, Go held, the win, on through\n"
                  "# the result panel and the map to the next level. The player has been through the tutorials.\n",
                  levels.front(), levels.front() + run.levelsWon - 1);
      for (const std::string& line : run.script) std::printf("%s\n", line.c_str());
    }
  }
  std::string plotError;
  const std::filesystem::path plot = o.plot.empty() ? DefaultPlot() : o.plot;
  if (o.curve) {
    // A plot that cannot be written fails the run, but the table or JSON is still printed and the
    // reason goes to stderr afterwards.
    if (!bot::WriteCurvePng(curve, plot, plotError)) status = 1;
    if (o.json) {
      nlohmann::json rows = nlohmann::json::array();
      for (const bot::CurveRow& c : curve)
        rows.push_back({{"level", c.level}, {"ok", c.ok}, {"winnable", c.winnable}, {"builds", c.builds},
                        {"attempts", c.attempts}, {"parts", c.parts}, {"searchSeconds", c.seconds}});
      // With a curve the JSON is an object holding levels and curve; without one it is the bare
      // array of levels. The plot key is present only if the image was written.
      nlohmann::json out;
      out["levels"] = all;
      out["curve"] = {{"rows", rows}, {"shape", bot::DescribeShape(curve)}};
      if (plotError.empty()) out["curve"]["plot"] = plot.string();
      std::cout << out.dump(2) << "\n";
    } else {
      std::printf("\nDifficulty curve\n%s%s\n", bot::CurveTable(curve).c_str(), bot::DescribeShape(curve).c_str());
      if (plotError.empty()) std::printf("Plot: %s\n", plot.string().c_str());
    }
    if (!plotError.empty()) std::fprintf(stderr, "gapcar-bot: %s\n", plotError.c_str());
  } else if (o.json) {
    std::cout << all.dump(2) << "\n";
  }
  std::error_code ec;
  // All engines have been destroyed by now, so none still uses the folder. A failed removal is
  // ignored and does not change the exit status.
  std::filesystem::remove_all(data, ec);
  return status;
}
