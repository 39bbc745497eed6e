/*
 * Finds a winning build for one level by trial play and gathers the findings in a LevelReport. The
 * careless car and an empty probe go first; the probe's facts about the start area then seed a
 * recursive search that adds one Addition per stop and replays the level from its load for each
 * try. Search and proof attempts share one play helper, so the attempt count and simulated time
 * cover all of them. A win is accepted only after the same build has been replayed on the
 * remaining proof timelines.
 */
#include "app/bot/Search.h"

#include <chrono>
#include <cstdio>
#include <functional>

#include "app/bot/LevelBot.h"
#include "engine/core/Core.h"

namespace bot {

// Joins the additions in stop order. With two entries the text reads "X; then area 1: Y": the
// start area's addition carries no label, and later ones are numbered by their index.
std::string LevelReport::DescribeBuild() const {
  std::string s;
  for (size_t i = 0; i < build.size(); ++i)
    s += (i ? "; then " : "") + std::string(i ? "area " + std::to_string(i) + ": " : "") + build[i].Describe();
  return s;
}

namespace {

const char* KindName(AttemptResult::Kind k) {
  switch (k) {
    case AttemptResult::Kind::Won: return "won";
    case AttemptResult::Kind::Lost: return "lost";
    case AttemptResult::Kind::Stopped: return "stopped";
    case AttemptResult::Kind::Error: return "error";
  }
  return "?";
}

}  // namespace

// An unloadable level returns early with only its number and error set. The load check needs an
// engine even when each attempt is to get its own, so the shared one is dropped only afterwards; a
// null shared pointer is then what tells play to make a fresh engine.
LevelReport SearchLevel(const EngineFactory& makeEngine, int level, const SearchOptions& options) {
  const auto t0 = std::chrono::steady_clock::now();
  LevelReport rep;
  rep.level = level;
  std::unique_ptr<engine::Engine> shared = makeEngine();
  if (!LevelBot(*shared, level).Loadable(rep.error)) return rep;
  if (options.freshEngines) shared.reset();

  auto play = [&](const std::vector<Addition>& adds, bool careless, const Timeline& timeline = {}) {
    std::unique_ptr<engine::Engine> own = shared ? nullptr : makeEngine();
    AttemptResult r = LevelBot(shared ? *shared : *own, level).Play(adds, careless, timeline);
    // Counted here for every attempt, proof replays included, so a proof uses up the same budget
    // as the search.
    ++rep.attempts;
    rep.simSeconds += r.simSeconds;
    if (r.kind == AttemptResult::Kind::Error && rep.firstError.empty()) rep.firstError = r.why;
    if (options.verbose) {
      std::string d;
      for (size_t i = 0; i < adds.size(); ++i) d += (i ? " | " : "") + adds[i].Describe();
      std::fprintf(stderr, "  Level_%d #%d %s: %s %s (stop %d, %.1f s)\n", level, rep.attempts,
                   careless ? "careless" : d.c_str(), KindName(r.kind), r.why.c_str(), r.stop, r.simSeconds);
    }
    return r;
  };

  // A win counts only if it is a player's win too: the same build wins on every proof timeline.
  auto Robust = [&](const std::vector<Addition>& adds, const AttemptResult& first) {
    const std::vector<Timeline> timelines = ProofTimelines();
    // Starts at one because the win that led here stands for timelines[0]; the loop replays from
    // index 1. The first timeline that is not won ends the proof, and timelinesWon is written only
    // when all are won.
    int won = 1;
    bool same = true;
    for (size_t i = 1; i < timelines.size(); ++i) {
      AttemptResult r = play(adds, false, timelines[i]);
      if (r.kind != AttemptResult::Kind::Won) {
        if (++rep.fragileWins == 1)
          rep.firstFragile = "won on " + timelines[0].Describe() + " but " + (r.why.empty() ? "not won" : r.why) +
                             " on " + timelines[i].Describe();
        return false;
      }
      ++won;
      // The hash and the step count must both match the first win. A difference does not reject
      // the build; it only clears oneTrajectory.
      same = same && r.trajectory == first.trajectory && r.trajectorySteps == first.trajectorySteps;
    }
    rep.timelinesWon = won;
    rep.oneTrajectory = same;
    return true;
  };

  AttemptResult careless = play({}, true);
  // Only a plain loss counts. If the careless car wins, stops or ends in an error, this stays
  // false and the level cannot be ok.
  rep.carelessLoses = careless.kind == AttemptResult::Kind::Lost;
  rep.carelessOutcome = careless.kind == AttemptResult::Kind::Lost ? "lost: " + careless.why
                                                                  : std::string(KindName(careless.kind)) +
                                                                        (careless.why.empty() ? "" : ": " + careless.why);
  // With no additions the attempt should halt at the start area, and its facts describe what can
  // be built there. Any other outcome leaves nothing to search from.
  AttemptResult probe = play({}, false);
  if (probe.kind != AttemptResult::Kind::Stopped) {
    rep.error = "the level never offered its build: " + probe.why;
  } else {
    // A std::function so that the lambda can call itself by name for the next stop. It returns
    // true once rep holds a proven build, false when this stop is exhausted or given up.
    std::function<bool(std::vector<Addition>&, const StopFacts&, int)> search =
        [&](std::vector<Addition>& prefix, const StopFacts& facts, int stop) {
          int branches = 0;
          for (const Addition& plain : Candidates(facts)) {
            // The budget is checked before a new candidate or a longer wait, not inside a proof,
            // so the final count can pass maxAttempts by the replays of one proof.
            if (rep.attempts >= options.maxAttempts) return false;
            prefix.push_back(plain);
            ++rep.builds;
            AttemptResult r = play(prefix, false);
            if (r.kind == AttemptResult::Kind::Won && Robust(prefix, r)) {
              rep.build = prefix;
              rep.script = r.script;
              return true;
            }
            // Where the game stopped the car under the finger, a longer wait before pressing again may be needed
            // (a station stacking its load).
            if (r.letGo && (r.kind == AttemptResult::Kind::Lost || r.kind == AttemptResult::Kind::Won)) {
              for (double w : {1.5, 3.0}) {
                if (rep.attempts >= options.maxAttempts) return false;
                prefix.back().regrip = w;
                ++rep.builds;
                AttemptResult g = play(prefix, false);
                if (g.kind == AttemptResult::Kind::Won && Robust(prefix, g)) {
                  rep.build = prefix;
                  rep.script = g.script;
                  return true;
                }
              }
              prefix.back().regrip = kRegrip;
            }
            // Only a car that came further than the current stop is followed, so each recursion
            // moves on to a later one. With maxBranches at 3, the third build that gets through
            // but finds no win beyond ends the search of this stop.
            if (r.kind == AttemptResult::Kind::Stopped && r.stop > stop) {
              if (search(prefix, r.facts, r.stop)) return true;
              if (++branches >= options.maxBranches) {
                prefix.pop_back();
                return false;
              }
            }
            prefix.pop_back();
          }
          return false;
        };
    std::vector<Addition> prefix;
    rep.winnable = search(prefix, probe.facts, 0);
    for (const Addition& a : rep.build) {
      rep.parts += a.parts();
      rep.tyreSizeSum += a.sizeSum();
    }
    // The parts already on the starting car are added to those of the build. They are counted
    // without a win too, so parts can be above zero for a level that was not won.
    rep.parts += probe.facts.platformsOn + probe.facts.tyresOn + probe.facts.weightsOn;
    rep.tyreSizeSum += probe.facts.tyreSizeSumOn;
  }
  rep.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return rep;
}

}  // namespace bot
