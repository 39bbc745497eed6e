#pragma once
// Plays level attempts headless through the player's own inputs: taps on the build buttons and the tyre pop-up (or,
// on a guided level, the tyre button itself), drags of tyres between slots, and a held Go button, on a fresh load
// of the level template each time.
#include <functional>
#include <string>
#include <vector>

#include "app/bot/BuildPlan.h"

namespace engine {
class Engine;
}

namespace bot {

struct AttemptResult {
  enum class Kind {
    Won,
    Lost,
    /// The car stands at a stop the attempt had no additions for; `facts` describes that stop.
    Stopped,
    /// The level could not be played as asked (a missing control, a tap that did nothing).
    Error,
  };
  Kind kind = Kind::Error;
  /// The stop reached: 0 at the start area, k in the k-th rearrangement area.
  int stop = 0;
  std::string why;
  StopFacts facts;
  /// Game time the attempt took.
  double simSeconds = 0;
};

/// One level, played again and again on one engine. The preference store is emptied before every attempt.
class LevelBot {
 public:
  LevelBot(engine::Engine& engine, int level);

  /// Starts a fresh attempt and builds `additions[k]` at stop k, holding Go after each. With `careless`, adds
  /// nothing anywhere and just holds Go (the level's starting car).
  AttemptResult Play(const std::vector<Addition>& additions, bool careless = false);

  int level() const { return m_level; }
  /// Whether the template loaded at all; false with `error` set otherwise.
  bool Loadable(std::string& error);
  /// Called after every frame an attempt runs, from the level's load to its outcome (tests trace the drive).
  void SetFrameObserver(std::function<void()> observer) { m_observer = std::move(observer); }

 private:
  struct Attempt;
  engine::Engine& m_engine;
  int m_level;
  /// GAPCAR_BOT_TRACE set: prints the car's position twice a second while Go is held.
  bool m_trace;
  std::function<void()> m_observer;
};

}  // namespace bot
