#pragma once
// Plays level attempts headless through the player's own inputs: taps on the build buttons and the tyre pop-up (or,
// on a guided level, the tyre button itself), drags of tyres between slots, and a held Go button, on a fresh load
// of the level template each time.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/bot/BuildPlan.h"

namespace engine {
class Engine;
}

namespace bot {

/// How an attempt reaches its level and paces its frames. Every timeline must give a winning build the same win:
/// the bot proves a build on several.
struct Timeline {
  enum class Path {
    /// From the splash screen, by a tap on the map's start, as a player starts the newest level.
    Splash,
    /// Through the level starter that `gapcar --level N` uses.
    Starter,
    /// From the splash, the level before won with `previousBuild`, then Next and the map's start.
    AfterPreviousWin,
    /// From the splash, a lost attempt with the starting car, then Retry (which rebuilds that car).
    AfterRetry,
    /// No launch: the level the game shows now (a campaign goes on from level to level).
    Continue,
  };
  /// Frame length; with `jitterSeed` set, frames are uneven in [frameSeconds / 2, frameSeconds * 1.5].
  double frameSeconds = 1.0 / 60.0;
  uint32_t jitterSeed = 0;
  Path path = Path::Splash;
  /// Idle frames after the build view opens, and between the build and the press of Go.
  int idleBeforeBuild = 0;
  int idleBeforeGo = 0;
  std::vector<Addition> previousBuild;
  /// Extra seconds after every tap, as a player takes them.
  double pause = 0;

  std::string Describe() const;
};

/// The timelines a winning build is checked on: player frame rates (1/60, 1/90, 0.02 and uneven), both paths,
/// and a few idle frames before the build and before Go.
std::vector<Timeline> ProofTimelines();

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
  /// The car's pose at every fixed step from the first press of Go, hashed, and the steps hashed.
  uint64_t trajectory = 0;
  int trajectorySteps = 0;
  /// The poses behind the hash, when the bot keeps them (SetKeepPoses).
  std::vector<std::array<float, 7>> poses;
  /// The game let go of Go under the finger at least once (and the bot pressed again).
  bool letGo = false;
  /// The attempt as a play script (docs/scripts.md), from the level's start: every tap, drag and hold.
  std::vector<std::string> script;
};

/// The UI control named `name` can take a tap now: shown, interactable and the topmost thing at its centre.
bool ControlReady(const char* name);

/// One level, played again and again on one engine. The preference store is emptied before every attempt.
class LevelBot {
 public:
  LevelBot(engine::Engine& engine, int level);

  /// Starts a fresh attempt and builds `additions[k]` at stop k, holding Go after each. With `careless`, adds
  /// nothing anywhere and just holds Go (the level's starting car).
  AttemptResult Play(const std::vector<Addition>& additions, bool careless = false, const Timeline& timeline = {});

  int level() const { return m_level; }
  /// Whether the template loaded at all; false with `error` set otherwise.
  bool Loadable(std::string& error);
  /// Called after every frame an attempt runs, from the level's load to its outcome (tests trace the drive).
  void SetFrameObserver(std::function<void()> observer) { m_observer = std::move(observer); }
  /// Keeps every pose of the car's trajectory in the result (tests find where two runs part).
  void SetKeepPoses(bool keep) { m_keepPoses = keep; }

 private:
  struct Attempt;
  /// Builds and drives stop after stop until the attempt is decided (or stands at a stop it has no build for).
  AttemptResult::Kind Drive(Attempt& at, const std::vector<Addition>& additions, bool careless, int idleBeforeGo,
                            AttemptResult& r);
  engine::Engine& m_engine;
  int m_level;
  /// GAPCAR_BOT_TRACE set: prints the car's position twice a second while Go is held.
  bool m_trace;
  std::function<void()> m_observer;
  bool m_keepPoses = false;
};

}  // namespace bot
