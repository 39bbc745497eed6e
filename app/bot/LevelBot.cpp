/*
 * Plays one attempt at a level in the running game with a simulated finger, as a player would.
 * Play sets up the store, scenes and clock, follows the timeline's path to the build view and
 * hands over to Drive. Drive then goes stop by stop: it reads the Facts, lets Build press and drag
 * the parts on, holds Go, and watches for a win, a loss or the next rearrangement area. Attempt
 * carries what these steps share: the finger, the reason for the last failure and the play script,
 * which gets its lines as the actions happen. Waits done by RunUntil write nothing, so the code
 * around them adds the matching expect lines.
 */
#include "app/bot/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Core.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/Timeline.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "game/core/CarBuilt.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelStart.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Platform.h"
#include "game/parts/Weight.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/TyrePopUp.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/StacksParent.h"

namespace bot {

namespace {

constexpr double kReadyTimeout = 10;   // intro camera until the build view is released
constexpr double kPlatformWait = 0.35;  // the platform button is off for 0.3 s after a press
constexpr double kTyreWait = 0.55;      // the tyre button for 0.5 s
constexpr double kWeightWait = 0.35;
constexpr double kDragSeconds = 0.25;
constexpr double kStopSettle = 8;       // the camera's way back to the build view in a rearrangement area
constexpr double kLimitRaise = 1.2;     // limits rise 1 s after the checkpoint
// Counted anew at each stop from the press of Go; pressing again after the game lets go does not
// restart it.
constexpr double kHoldCap = 60;         // no course takes a minute of driving
constexpr double kCargoSettle = 0.5;    // the stack count unchanged this long: the station is done
constexpr double kCargoSettleCap = 10;

// An object queued for destruction counts as gone already, although it may still be found by name.
bool Active(engine::GameObject* go) { return go && go->activeInHierarchy() && !go->IsDestroyQueued(); }

// Parts that are switched off are the spare ones, still to be put on the car. Empty references are
// skipped.
template <class T>
int CountInactive(const std::vector<engine::Ref<T>>& pool) {
  int n = 0;
  for (const auto& r : pool)
    if (r && !r->gameObject()->activeSelf()) ++n;
  return n;
}

}  // namespace

// Keeps references to the engine, the observer and the script lines, so all three must outlive it.
// Its start time is read on construction, and simSeconds is measured from there.
struct LevelBot::Attempt {
  engine::Engine& e;
  engine::testing::Pointer finger;
  std::string why;
  double start;
  const std::function<void()>& observer;

  std::vector<std::string>& script;
  /// Extra time after every tap: a player's pace.
  double pause = 0;

  Attempt(engine::Engine& en, const std::function<void()>& obs, std::vector<std::string>& lines)
      : e(en), finger(en), start(en.unscaledTime()), observer(obs), script(lines) {
    // Frame calls the observer only for the frames run here, so the finger gets it as well.
    if (observer) finger.SetAfterFrame(observer);
  }

  void Say(std::string line) { script.push_back(std::move(line)); }

  void Frame() {
    e.Frame();
    if (observer) observer();
  }

  CarManager* car() const { return CarManager::Instance(); }
  UIManager* hud() const { return UIManager::Instance(); }

  void Run(double seconds) {
    Say(fmt::format("wait {:g}", seconds));
    for (int64_t i = engine::testing::FramesFor(e, seconds); i > 0; --i) Frame();
  }
  // Counts exact frames where Run counts seconds. Zero or less does nothing and leaves no line in
  // the script.
  void Idle(int frames) {
    if (frames <= 0) return;
    Say(fmt::format("wait {} frames", frames));
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Tests before the first frame, so a condition that already holds costs no time, and tests again
  // after the last frame before giving up. It writes nothing to the script.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double until = e.unscaledTime() + maxSeconds;
    while (!pred()) {
      if (e.unscaledTime() >= until) return false;
      Frame();
    }
    return true;
  }

  // The script line is added only once the tap has worked, so a failed tap leaves its reason in
  // why and no line behind.
  bool Tap(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    std::string whyNot;
    if (!Active(go)) {
      why = "no active \"" + name + "\" to tap";
      return false;
    }
    if (!finger.Tap(go, &whyNot)) {
      why = "cannot tap \"" + name + "\": " + whyNot;
      return false;
    }
    Say("tap " + name);
    if (pause > 0) Run(pause);
    return true;
  }

  bool ButtonShown(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    return Active(go);
  }

  // Presses a build button until its counter moves (the first press of a control may only arm it).
  bool PressUntil(const std::string& name, double wait, const std::function<int()>& count) {
    // Success is judged by the counter, not by the tap. With 2 parts on, a first press that only
    // arms the control leaves 2, and the second brings 3 and ends the loop. After three presses
    // without a change it fails.
    const int before = count();
    for (int tries = 0; tries < 3; ++tries) {
      if (!Tap(name)) return false;
      Run(wait);
      if (count() > before) return true;
    }
    why = "pressing \"" + name + "\" added nothing";
    return false;
  }

  // A snapshot of what is on the car and what can still be added, read from the live objects.
  // Without a car it returns the default facts. A part whose button is not shown counts as none
  // left.
  StopFacts Facts() const {
    StopFacts f;
    CarManager* c = car();
    if (!c) return f;
    auto shown = [this](const char* n) { return ButtonShown(n); };
    // One is taken off, so a PlatformCount of 1 reads as no platform added.
    f.platformsOn = c->PlatformCount - 1;
    f.tyresOn = int(c->ActiveTyres.size());
    f.weightsOn = c->WeightCount;
    for (const auto& t : c->ActiveTyres)
      if (t) f.tyreSizeSumOn += int(t->TyreEnumSize);
    int freePlatformSlots = 0;
    for (const auto& p : c->PlatformPositions)
      if (p && !p->isPositionOccupied) ++freePlatformSlots;
    // The tightest of three bounds decides. With a limit of 4, a count of 2, 3 spare platforms and
    // 1 free position, one platform is left. The outer max keeps a count above its limit from
    // going negative.
    f.platformsLeft = shown("PlatformButton")
                          ? std::max(0, std::min({c->PlatformLimit - c->PlatformCount, CountInactive(c->Platforms),
                                                  freePlatformSlots}))
                          : 0;
    f.tyresLeft = shown("TyreButton") ? std::max(0, std::min(c->TyreLimit - f.tyresOn, CountInactive(c->Tyres))) : 0;
    f.weightsLeft =
        shown("WeightButton") ? std::max(0, std::min(c->WeightLimit - c->WeightCount, CountInactive(c->Weights))) : 0;
    f.freeTyreSlots = int(FreeSlots().size());
    // Looks at the first spare platform only, as a sample of what the next one brings.
    for (const auto& pl : c->Platforms) {
      if (!pl || pl->gameObject()->activeSelf()) continue;
      // The slots of the body design in use: those whose every ancestor below the platform is switched on.
      int n = 0;
      // Inactive children must be included because the platform itself is switched off. For the
      // same reason the walk up the parents stops below it and tests each object's own switch.
      for (TyrePosition* s : pl->gameObject()->GetComponentsInChildren<TyrePosition>(true)) {
        bool on = true;
        for (engine::Transform* t = s->transform(); t && t != pl->transform(); t = t->parent())
          on = on && t->gameObject()->activeSelf();
        if (on) ++n;
      }
      f.slotsPerPlatform = n;
      break;
    }
    if (hud() && hud()->isTutorialLevel) {
      // The tyre button adds the offer's size directly, up to the limit. The tyres it puts on keep the pool's
      // default size field, so the ones on the car count at the offer's size too.
      const int size = c->TyreTypes2.empty() ? 0 : int(c->TyreTypes2.front().TyreEnumSize);
      f.tyreSizeSumOn = f.tyresOn * size;
      if (f.tyresLeft > 0) f.offers.push_back(TyreOffer{kTyreButtonItself, size, f.tyresLeft});
    } else if (TyrePopUp* pop = engine::FindObjectOfType<TyrePopUp>(true)) {
      // The search above includes a closed pop-up, so offers are known before it is opened. A
      // button without a limit entry counts as limit 0 and gives no offer; otherwise the offer
      // holds the limit less what is used.
      for (size_t b = 0; b < pop->DesignObjs.size() && b < c->TyreTypes2.size(); ++b) {
        const int limit = b < pop->TyreLimits.size() ? pop->TyreLimits[b] : 0;
        const int used = b < pop->TyreCounter.size() ? pop->TyreCounter[b] : 0;
        if (limit - used > 0)
          f.offers.push_back(TyreOffer{int(b), int(c->TyreTypes2[b].TyreEnumSize), limit - used});
      }
    }
    return f;
  }

  // Free tyre slots of the car, from its back to its front.
  std::vector<TyrePosition*> FreeSlots() const {
    std::vector<TyrePosition*> out;
    for (const auto& s : car()->TyrePositions)
      if (s && Active(s->gameObject()) && !s->isPositionOccupied) out.push_back(s.Get());
    // Projecting each position on the car's own axis keeps the order right when the car is turned
    // or tilted. Slots level with each other keep their order in the list.
    const engine::Vec3 fwd = car()->transform()->right();
    std::stable_sort(out.begin(), out.end(), [&](TyrePosition* a, TyrePosition* b) {
      return engine::Dot(a->transform()->position(), fwd) < engine::Dot(b->transform()->position(), fwd);
    });
    return out;
  }

  // Platforms go on first because they can bring tyre slots, then tyres, then weights. On failure
  // it returns false with why set, and the parts pressed on so far stay on the car.
  bool Build(const Addition& given) {
    CarManager* c = car();
    Addition a = given;
    if (a.tyreButtons.empty() && !a.tyreSizes.empty()) {
      // A build written by sizes: each size from the first offer of it.
      const StopFacts f = Facts();
      // If several buttons offer a size, the first one in the list is used each time that size
      // comes up.
      for (int size : a.tyreSizes) {
        auto offer = std::find_if(f.offers.begin(), f.offers.end(), [size](const TyreOffer& o) { return o.size == size; });
        if (offer == f.offers.end()) {
          why = fmt::format("no tyre of size {} is offered here", size);
          return false;
        }
        a.tyreButtons.push_back(offer->button);
      }
    }
    for (int i = 0; i < a.platforms; ++i)
      if (!PressUntil("PlatformButton", kPlatformWait, [this] { return car()->PlatformCount; })) return false;

    if (!a.tyreButtons.empty()) {
      // Read after the platforms and before the tyres: the spread is chosen among these slots, and
      // the set of tyres already on the car keeps them from being moved.
      const std::vector<TyrePosition*> free = FreeSlots();
      std::set<::Tyre*> before;
      for (const auto& t : c->ActiveTyres) before.insert(t.Get());
      for (int b : a.tyreButtons) {
        if (b == kTyreButtonItself) {
          if (!PressUntil("TyreButton", kTyreWait, [this] { return int(car()->ActiveTyres.size()); })) return false;
          continue;
        }
        // Button indices start at 0 and object names at 1, so index 0 is "TyreBtn1".
        const std::string btn = "TyreBtn" + std::to_string(b + 1);
        // The size buttons are reached through the tyre button. It is tapped only when the wanted
        // one is not shown, and the pop-up gets 0.3 s to appear.
        if (!ButtonShown(btn)) {
          if (!Tap("TyreButton")) return false;
          Run(0.3);
        }
        if (!PressUntil(btn, kTyreWait, [this] { return int(car()->ActiveTyres.size()); })) return false;
      }
      // The game picks a slot for each new tyre itself. Only new tyres that landed outside the
      // wanted slots are dragged, so those already well placed keep their slot.
      if (a.layout == Layout::Spread) {
        std::vector<TyrePosition*> targets;
        for (int i : LayoutSlots(Layout::Spread, int(free.size()), int(a.tyreButtons.size())))
          targets.push_back(free[size_t(i)]);
        std::vector<::Tyre*> misplaced;
        for (const auto& t : c->ActiveTyres)
          if (t && !before.count(t.Get()) &&
              std::find(targets.begin(), targets.end(), t->currentTyrePos.Get()) == targets.end())
            misplaced.push_back(t.Get());
        for (::Tyre* t : misplaced) {
          TyrePosition* to = nullptr;
          // Takes the first wanted slot still free at this moment; earlier drags in the loop have
          // filled some of them.
          for (TyrePosition* s : targets)
            if (!s->isPositionOccupied) { to = s; break; }
          if (!to) break;
          auto from = engine::testing::ScreenPointOf(t->gameObject(), &why);
          auto at = engine::testing::ScreenPointOf(to->gameObject(), &why);
          if (!from || !at) return false;
          // Named before the drag: a seated tyre moves under its new slot's platform.
          Say(fmt::format("drag {} {} {:g}", t->gameObject()->Path(), to->gameObject()->Path(), kDragSeconds));
          finger.Drag(*from, *at, kDragSeconds);
          Run(0.25);
          // A drag can end without the tyre changing its slot, so the result is checked instead of
          // assumed.
          if (t->currentTyrePos.Get() != to) {
            why = "dragging " + t->gameObject()->name() + " to " + to->gameObject()->name() + " did not seat it";
            return false;
          }
        }
      }
    }
    for (int i = 0; i < a.weights; ++i)
      if (!PressUntil("WeightButton", kWeightWait, [this] { return car()->WeightCount; })) return false;
    return true;
  }
};

// The trace is on whenever the variable exists, whatever its value. It goes to stderr, apart from
// the script.
LevelBot::LevelBot(engine::Engine& engine, int level)
    : m_engine(engine), m_level(level), m_trace(std::getenv("GAPCAR_BOT_TRACE") != nullptr) {}

bool LevelBot::Loadable(std::string& error) {
  const std::string name = "Level_" + std::to_string(m_level);
  if (!m_engine.prefabs().Exists(name)) {
    error = "no level template \"" + name + "\" in " + (m_engine.assetsDir() / "levels").string();
    return false;
  }
  return true;
}

// With seed 0, frames of 0.02 s, the starter path and only 3 idle frames before the build, this
// reads "even frames of 0.0200 s, through the level starter, 3 idle frames before the build".
std::string Timeline::Describe() const {
  std::string d = fmt::format("{} frames of {:.4f} s", jitterSeed ? "uneven" : "even", frameSeconds);
  if (jitterSeed) d += fmt::format(" (seed {})", jitterSeed);
  switch (path) {
    case Path::Splash: d += ", from the splash"; break;
    case Path::Starter: d += ", through the level starter"; break;
    case Path::AfterPreviousWin: d += ", after the level before won and Next"; break;
    case Path::AfterRetry: d += ", after a lost attempt and Retry"; break;
    case Path::Continue: d += ", where the game stands"; break;
  }
  if (idleBeforeBuild) d += fmt::format(", {} idle frames before the build", idleBeforeBuild);
  if (idleBeforeGo) d += fmt::format(", {} idle frames before Go", idleBeforeGo);
  return d;
}

// Twelve ways to play the same build: the default, then changes of frame length, jitter, path and
// idle frames, mostly one at a time, and a last one that combines several. None uses
// AfterPreviousWin, which also needs a previousBuild that wins the level before.
std::vector<Timeline> ProofTimelines() {
  using P = Timeline::Path;
  std::vector<Timeline> out;
  out.push_back({});
  for (double f : {0.02, 1.0 / 90.0}) out.push_back({.frameSeconds = f});
  out.push_back({.jitterSeed = 7});
  out.push_back({.jitterSeed = 1234});
  out.push_back({.path = P::Starter});
  out.push_back({.frameSeconds = 0.02, .path = P::Starter, .idleBeforeBuild = 3});
  out.push_back({.path = P::AfterRetry});
  for (int go : {1, 3, 5}) out.push_back({.idleBeforeGo = go});
  out.push_back({.frameSeconds = 1.0 / 90.0, .jitterSeed = 99, .idleBeforeBuild = 2, .idleBeforeGo = 4});
  return out;
}

/// The control can take a tap: shown, interactable and not covered (the splash lies over the map for a while).
bool ControlReady(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  auto* b = Active(go) ? go->GetComponent<engine::Button>() : nullptr;
  if (!b || !b->interactable()) return false;
  const auto at = engine::testing::ScreenPointOf(go);
  if (!at) return false;
  // The topmost object at the button's screen point may be a child such as its label, so the walk
  // goes up through the parents. Reaching the button means it takes the tap; running out of
  // parents means something else covers it.
  for (engine::GameObject* top = engine::testing::TopmostUIAt(*at); top; top = top->transform()->parent()
                                                                            ? top->transform()->parent()->gameObject()
                                                                            : nullptr)
    if (top == go) return true;
  return false;
}

namespace {

bool StartReady() { return ControlReady("StartButton"); }

}  // namespace

// Continue leaves the store, scenes and clock as they are. The other paths first clear all of
// them, so that nothing from an earlier attempt carries over. Kind::Error means the attempt could
// not be carried out, which is different from a car that lost.
AttemptResult LevelBot::Play(const std::vector<Addition>& additions, bool careless, const Timeline& timeline) {
  using P = Timeline::Path;
  AttemptResult r;
  if (timeline.path == P::Continue) {
    // The level is up already: play it where the game stands.
    Attempt at(m_engine, m_observer, r.script);
    at.pause = timeline.pause;
    const bool retry = PrefsManager::RetryCounter != 0;
    if (!at.RunUntil([&] { return at.hud() && at.car() && (retry || at.hud()->ScreenTapBool); }, kReadyTimeout)) {
      r.kind = AttemptResult::Kind::Error;
      r.why = "the build view never opened";
      return r;
    }
    if (at.car()->_CarBuilt || retry) at.Run(2.5);
    at.Idle(timeline.idleBeforeBuild);
    r.kind = Drive(at, additions, careless, timeline.idleBeforeGo, r);
    // Drive can return with Go still held, for example when the level was unloaded under it, so
    // the finger is lifted here.
    if (at.finger.held()) at.finger.Up();
    r.simSeconds = m_engine.unscaledTime() - at.start;
    return r;
  }
  // A fresh launch of the game with the attempt's level as the newest one: a new process, an empty store but for
  // the progress that makes the level current.
  ResetProcessFlags();
  if (engine::PrefsStore* store = m_engine.prefs())
    for (const std::string& k : store->Keys()) store->DeleteKey(k);
  m_engine.UnloadAllScenesNow();
  m_engine.DestroyKeptObjectsNow();
  m_engine.RestartFixedClock();
  // Uneven frames run from half to one and a half times frameSeconds: 0.01 to 0.03 s for 0.02. The
  // clock is in place before Attempt reads its start time.
  if (timeline.jitterSeed)
    m_engine.SetClock(std::make_unique<engine::testing::TimelineClock>(0.5 * timeline.frameSeconds,
                                                                       1.5 * timeline.frameSeconds, timeline.jitterSeed));
  else
    m_engine.SetClock(std::make_unique<engine::testing::TimelineClock>(timeline.frameSeconds));
  Attempt at(m_engine, m_observer, r.script);
  at.pause = timeline.pause;
  // The common way out from here on: it lifts a held finger, then fills in the outcome and the
  // time. The reason is passed by value, so r.why itself can be handed in.
  auto finish = [&](AttemptResult::Kind kind, std::string why) {
    if (at.finger.held()) at.finger.Up();
    r.kind = kind;
    r.why = std::move(why);
    r.simSeconds = m_engine.unscaledTime() - at.start;
    return r;
  };
  const bool previous = timeline.path == P::AfterPreviousWin;
  if (previous && m_level < 2) return finish(AttemptResult::Kind::Error, "level 1 has no level before it");
  const int current = previous ? m_level - 1 : m_level;
  // Both keys count from 0: level 5 is stored as 4, or as 3 when level 4 has to be won first.
  engine::PlayerPrefs::SetInt("LevelID", current - 1);
  engine::PlayerPrefs::SetInt("LevelNum", current - 1);
  // The bot plays as a player who has been through the tutorials: its builds are its own, not the hand's.
  for (const char* key : tutorial_keys::kAll) engine::PlayerPrefs::SetInt(key, 1);

  auto tapStart = [&]() -> bool {
    if (!at.RunUntil(StartReady, kReadyTimeout)) {
      at.why = "the map's start button never became available";
      return false;
    }
    // Written after the wait succeeded. These lines put the same condition into terms the script
    // can test: both covering objects gone and the button interactable.
    at.Say("expect active SplashCanvas false within 10s");
    at.Say("expect active MainMenuBG_New false within 10s");
    at.Say("expect field StartButton Button.interactable == true within 10s");
    if (m_trace) std::fprintf(stderr, "    start tapped at t=%.3f\n", m_engine.unscaledTime() - at.start);
    return at.Tap("StartButton");
  };
  auto buildViewOpen = [&]() -> bool {
    // A retry skips the camera's intro: its build view is up at once.
    const bool retry = PrefsManager::RetryCounter != 0;
    if (!at.RunUntil([&] { return at.hud() && at.car() && (retry || at.hud()->ScreenTapBool); }, kReadyTimeout)) {
      at.why = "the build view never opened (UIManager.ScreenTapBool stayed false)";
      return false;
    }
    if (!retry) at.Say("expect field HUD UIManager.ScreenTapBool == true within 10s");
    // A pre-built recipe, or the saved car of a retry, assembles itself in the first seconds.
    if (at.car()->_CarBuilt || timeline.path == P::AfterRetry) at.Run(2.5);
    return true;
  };

  // The starter opens the level directly, without splash or map, and needs one script line. The
  // other paths write the store setup out as commands, matching the values set above.
  if (timeline.path == P::Starter) {
    std::string error;
    at.Say(fmt::format("level {} keep", m_level));
    if (!StartLevelInPlayScene(m_engine, m_level, error)) return finish(AttemptResult::Kind::Error, error);
  } else {
    at.Say("clear store");
    at.Say(fmt::format("set-int LevelID {}", current - 1));
    at.Say(fmt::format("set-int LevelNum {}", current - 1));
    for (const char* key : tutorial_keys::kAll) at.Say(fmt::format("set-int {} 1", key));
    at.Say("scene Splash keep");
    if (!m_engine.LoadSceneNow("Splash")) return finish(AttemptResult::Kind::Error, "the start-up scene cannot be loaded");
    at.Frame();
    if (!tapStart()) return finish(AttemptResult::Kind::Error, at.why);
  }
  if (!buildViewOpen()) return finish(AttemptResult::Kind::Error, at.why);

  if (previous) {
    // Only the outcome of the level before goes into this separate result. Its script lines still
    // go to r, because the Attempt was made with r's script.
    AttemptResult before;
    const AttemptResult::Kind k = Drive(at, timeline.previousBuild, false, 0, before);
    if (k != AttemptResult::Kind::Won)
      return finish(AttemptResult::Kind::Error, "the level before was not won: " + before.why);
    if (!at.RunUntil([] { return ControlReady("NextButton"); }, 20))
      return finish(AttemptResult::Kind::Error, "the completion panel's Next never came");
    at.Say("expect field NextButton Button.interactable == true within 20s");
    // Remembers the car that won, to tell the old level from the new one. Without it the wait
    // after Next could end at once on the old HUD, whose ScreenTapBool may still be true.
    const engine::Ref<CarManager> wonCar(at.car());
    if (!at.Tap("NextButton")) return finish(AttemptResult::Kind::Error, at.why);
    if (!at.RunUntil([&] { return !wonCar && (StartReady() || (at.hud() && at.hud()->ScreenTapBool)); }, 20))
      return finish(AttemptResult::Kind::Error, "after Next neither the map nor the level came");
    // Next may lead to the map or straight into the level; Start is tapped only if the map came
    // up.
    if (StartReady() && !tapStart()) return finish(AttemptResult::Kind::Error, at.why);
    if (!buildViewOpen()) return finish(AttemptResult::Kind::Error, at.why);
  } else if (timeline.path == P::AfterRetry) {
    // The retry needs a loss first, so the car is driven as it starts, with nothing added. Any
    // other outcome is an error of this timeline, not of the build under test.
    AttemptResult lost;
    const AttemptResult::Kind k = Drive(at, {}, true, 0, lost);
    if (k != AttemptResult::Kind::Lost)
      return finish(AttemptResult::Kind::Error, "the starting car did not lose before the retry");
    if (!at.RunUntil([] { return ControlReady("Retry"); }, 10))
      return finish(AttemptResult::Kind::Error, "the failure panel's Retry never came");
    at.Say("expect field Retry Button.interactable == true within 10s");
    if (!at.Tap("Retry")) return finish(AttemptResult::Kind::Error, at.why);
    at.Run(0.5);
    if (!buildViewOpen()) return finish(AttemptResult::Kind::Error, at.why);
  }
  at.Idle(timeline.idleBeforeBuild);
  const AttemptResult::Kind kind = Drive(at, additions, careless, timeline.idleBeforeGo, r);
  return finish(kind, r.why);
}

// Expects an open build view, with the car and HUD present. Each pass of the outer loop is one
// stop: build, press Go, then run frames until the level ends or the next rearrangement area is
// reached. A careless drive builds nothing but still goes from stop to stop.
AttemptResult::Kind LevelBot::Drive(Attempt& at, const std::vector<Addition>& additions, bool careless, int idleBeforeGo,
                                    AttemptResult& r) {
  const size_t checkpoints = at.car()->CheckPointsObj.size();
  engine::testing::StepHasher* hasher = nullptr;
  for (int stop = 0;; ++stop) {
    r.stop = stop;
    r.facts = at.Facts();
    if (!careless) {
      // Running out of additions is not a failure. Facts were read just before, so the caller gets
      // the state of the stop it has no build for: with one addition, the result is Stopped at
      // stop 1.
      if (size_t(stop) >= additions.size()) return AttemptResult::Kind::Stopped;
      if (!at.Build(additions[size_t(stop)])) {
        r.why = at.why;
        return AttemptResult::Kind::Error;
      }
    }
    at.Idle(idleBeforeGo);
    engine::GameObject* go = engine::GameObject::Find("GoButton");
    std::string whyNot;
    if (!Active(go) || !at.finger.Down(go, &whyNot)) {
      r.why = "cannot press GoButton " + whyNot;
      return AttemptResult::Kind::Error;
    }
    at.Say("press GoButton");
    // Created once, at the first press, so one hash covers the driving of all stops. It is placed
    // in the car's scene, and the until condition ends it at the win or loss, which keeps what
    // follows out of the hash.
    if (!hasher) {
      engine::GameObject* probe = engine::GameObject::Create("TrajectoryProbe", at.car()->gameObject()->scene());
      hasher = probe->AddComponent<engine::testing::StepHasher>();
      hasher->target = at.car()->gameObject();
      hasher->keepPoses = m_keepPoses;
      hasher->until = [] {
        const CarManager* c = CarManager::Instance();
        const UIManager* ui = UIManager::Instance();
        return !c || !ui || ui->LevelWin || ui->levelfailed || c->Fell || c->StuckBool;
      };
    }
    const double holdStart = m_engine.unscaledTime();
    while (true) {
      at.Frame();
      CarManager* c = at.car();
      UIManager* ui = at.hud();
      // Must come before the hasher is read, as it belongs to the same scene as the car.
      if (!c || !ui) {
        r.why = "the level was unloaded during the drive";
        return AttemptResult::Kind::Error;
      }
      // Copied every frame, so each way out of the loop returns the trajectory up to that moment.
      r.trajectory = hasher->hash;
      r.trajectorySteps = hasher->steps;
      if (m_keepPoses) r.poses = hasher->poses;
      if (m_trace && m_engine.frameCount() % 25 == 0) {
        const engine::Vec3 p = c->transform()->position();
        std::fprintf(stderr, "    t=%.1f car at (%.2f, %.2f, %.2f) z-rot %.0f\n", m_engine.unscaledTime() - at.start, p.x,
                     p.y, p.z, c->transform()->localEulerAngles().z);
      }
      // Tested before the loss, so a car that wins and falls in the same frame has won.
      if (ui->LevelWin) {
        at.Say("expect field HUD UIManager.LevelWin == true within 60s");
        if (at.finger.held()) {
          at.finger.Up();
          at.Say("release");
        }
        at.Say("expect active LevelCompletePanel true within 15s");
        return AttemptResult::Kind::Won;
      }
      if (c->Fell || ui->levelfailed || (c->StuckBool && !ui->LevelWin)) {
        std::string why = c->Fell ? "fell" : c->StuckBool ? "stuck" : "failed";
        const float zr = c->transform()->localEulerAngles().z;
        // A z rotation between 150 and 200 degrees means the car lies on its roof, and this reason
        // replaces "stuck" or "failed". A fall keeps its own reason at any angle.
        if (!c->Fell && zr > 150 && zr < 200) why = "upside down";
        if (at.finger.held()) {
          at.finger.Up();
          at.Say("release");
        }
        r.why = fmt::format("{} at x={:.1f}", why, c->transform()->position().x);
        return AttemptResult::Kind::Lost;
      }
      GoButtonHolder* holder = ui->goButtonHolder.Get();
      // Only stops before the last leg end here: with 2 checkpoints, stops 0 and 1 do, and stop 2
      // drives on to the outcome.
      if (holder && holder->ReArrangementAreaBool && size_t(stop) < checkpoints) break;
      if (holder && Active(go) && !holder->PointerDownBool && c->GoBool && !c->StuckBool && at.finger.held()) {
        // The game let go of Go under the finger: lift it and press again, as a player does.
        const double regrip = careless ? kRegrip : additions[size_t(stop)].regrip;
        r.letGo = true;
        at.Say("expect field GoButton GoButtonHolder.PointerDownBool == false within 60s");
        at.finger.Up();
        at.Say("release");
        // A negative regrip means Go is not pressed again. The finger is up from here on, so this
        // branch is not entered again at this stop, and the loop just waits for the outcome.
        if (regrip < 0) continue;
        at.Run(regrip);
        // A player waits for the cargo to stop coming on before driving on: the count unchanged for a moment.
        if (StacksParent* stacks = StacksParent::Instance()) {
          int32_t seen = stacks->StackCounter;
          const int64_t settle = engine::testing::FramesFor(m_engine, kCargoSettle);
          const double give = m_engine.unscaledTime() + kCargoSettleCap;
          // Counts frames in a row without a change and starts over when the count moves. At 0.02
          // s a frame, half a second is about 25 frames. The cap ends the wait if the count keeps
          // changing.
          for (int64_t still = 0; still < settle && m_engine.unscaledTime() < give;) {
            at.Frame();
            StacksParent* now = StacksParent::Instance();
            if (!now) break;
            if (now->StackCounter != seen) {
              seen = now->StackCounter;
              still = 0;
            } else {
              ++still;
            }
          }
          // The frames above wrote no script lines. The final count is recorded as an expectation
          // instead, followed by the settle time, so a replay waits for the same cargo before
          // pressing Go.
          if (StacksParent* now = StacksParent::Instance()) {
            at.Say(fmt::format("expect field {} StacksParent.StackCounter == {} within {:g}s", now->gameObject()->name(),
                               now->StackCounter, kCargoSettleCap));
            at.Say(fmt::format("wait {:g}", kCargoSettle));
          }
        }
        // At the finish the button goes away: there is nothing to press, the outcome follows.
        if (!Active(go)) continue;
        // Not being able to press again is an error, not a loss: the build has not been judged.
        if (!at.finger.Down(go, &whyNot)) {
          r.why = fmt::format("cannot press GoButton again after the game let go of it at x={:.1f}: {}",
                              c->transform()->position().x, whyNot);
          return AttemptResult::Kind::Error;
        }
        at.Say("press GoButton");
        continue;
      }
      // Running out of time counts as a loss of the build. The finger may still be down, and Play
      // lifts it.
      if (m_engine.unscaledTime() - holdStart > kHoldCap) {
        r.why = "timed out";
        return AttemptResult::Kind::Lost;
      }
    }
    at.finger.Up();
    at.Say("expect field GoButton GoButtonHolder.ReArrangementAreaBool == true within 60s");
    at.Say("release");
    // Also ends when the HUD or its button holder is gone, not only when the area's flag drops.
    at.RunUntil([&] {
      UIManager* ui = at.hud();
      return !(ui && ui->goButtonHolder && ui->goButtonHolder->ReArrangementAreaBool);
    }, kStopSettle);
    at.Say("expect field GoButton GoButtonHolder.ReArrangementAreaBool == false within 8s");
    // The next pass reads the part limits in Facts straight away, so they must have risen by then;
    // otherwise the new stop would seem to offer nothing more.
    at.Run(kLimitRaise);
  }
}

}  // namespace bot
