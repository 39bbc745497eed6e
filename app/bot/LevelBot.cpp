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
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "game/core/CarBuilt.h"
#include "game/core/CarManager.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Platform.h"
#include "game/parts/Weight.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"

namespace bot {

namespace {

constexpr double kReadyTimeout = 10;   // intro camera until the build view is released
constexpr double kPlatformWait = 0.35;  // the platform button is off for 0.3 s after a press
constexpr double kTyreWait = 0.55;      // the tyre button for 0.5 s
constexpr double kWeightWait = 0.35;
constexpr double kDragSeconds = 0.25;
constexpr double kStopSettle = 8;       // the camera's way back to the build view in a rearrangement area
constexpr double kLimitRaise = 1.2;     // limits rise 1 s after the checkpoint
constexpr double kHoldCap = 60;         // no course takes a minute of driving

bool Active(engine::GameObject* go) { return go && go->activeInHierarchy() && !go->IsDestroyQueued(); }

template <class T>
int CountInactive(const std::vector<engine::Ref<T>>& pool) {
  int n = 0;
  for (const auto& r : pool)
    if (r && !r->gameObject()->activeSelf()) ++n;
  return n;
}

}  // namespace

struct LevelBot::Attempt {
  engine::Engine& e;
  engine::testing::Pointer finger;
  std::string why;
  double start;
  const std::function<void()>& observer;

  Attempt(engine::Engine& en, const std::function<void()>& obs)
      : e(en), finger(en), start(en.unscaledTime()), observer(obs) {
    if (observer) finger.SetAfterFrame(observer);
  }

  void Frame() {
    e.Frame();
    if (observer) observer();
  }

  CarManager* car() const { return CarManager::Instance(); }
  UIManager* hud() const { return UIManager::Instance(); }

  void Run(double seconds) {
    const double until = e.unscaledTime() + seconds;
    while (e.unscaledTime() < until - 1e-9) Frame();
  }
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double until = e.unscaledTime() + maxSeconds;
    while (!pred()) {
      if (e.unscaledTime() >= until) return false;
      Frame();
    }
    return true;
  }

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
    return true;
  }

  bool ButtonShown(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    return Active(go);
  }

  // Presses a build button until its counter moves (the first press of a control may only arm it).
  bool PressUntil(const std::string& name, double wait, const std::function<int()>& count) {
    const int before = count();
    for (int tries = 0; tries < 3; ++tries) {
      if (!Tap(name)) return false;
      Run(wait);
      if (count() > before) return true;
    }
    why = "pressing \"" + name + "\" added nothing";
    return false;
  }

  StopFacts Facts() const {
    StopFacts f;
    CarManager* c = car();
    if (!c) return f;
    auto shown = [this](const char* n) { return ButtonShown(n); };
    f.platformsOn = c->PlatformCount - 1;
    f.tyresOn = int(c->ActiveTyres.size());
    f.weightsOn = c->WeightCount;
    for (const auto& t : c->ActiveTyres)
      if (t) f.tyreSizeSumOn += int(t->TyreEnumSize);
    int freePlatformSlots = 0;
    for (const auto& p : c->PlatformPositions)
      if (p && !p->isPositionOccupied) ++freePlatformSlots;
    f.platformsLeft = shown("PlatformButton")
                          ? std::max(0, std::min({c->PlatformLimit - c->PlatformCount, CountInactive(c->Platforms),
                                                  freePlatformSlots}))
                          : 0;
    f.tyresLeft = shown("TyreButton") ? std::max(0, std::min(c->TyreLimit - f.tyresOn, CountInactive(c->Tyres))) : 0;
    f.weightsLeft =
        shown("WeightButton") ? std::max(0, std::min(c->WeightLimit - c->WeightCount, CountInactive(c->Weights))) : 0;
    f.freeTyreSlots = int(FreeSlots().size());
    for (const auto& pl : c->Platforms) {
      if (!pl || pl->gameObject()->activeSelf()) continue;
      // The slots of the body design in use: those whose every ancestor below the platform is switched on.
      int n = 0;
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
    const engine::Vec3 fwd = car()->transform()->right();
    std::stable_sort(out.begin(), out.end(), [&](TyrePosition* a, TyrePosition* b) {
      return engine::Dot(a->transform()->position(), fwd) < engine::Dot(b->transform()->position(), fwd);
    });
    return out;
  }

  bool Build(const Addition& a) {
    CarManager* c = car();
    for (int i = 0; i < a.platforms; ++i)
      if (!PressUntil("PlatformButton", kPlatformWait, [this] { return car()->PlatformCount; })) return false;

    if (!a.tyreButtons.empty()) {
      const std::vector<TyrePosition*> free = FreeSlots();
      std::set<::Tyre*> before;
      for (const auto& t : c->ActiveTyres) before.insert(t.Get());
      for (int b : a.tyreButtons) {
        if (b == kTyreButtonItself) {
          if (!PressUntil("TyreButton", kTyreWait, [this] { return int(car()->ActiveTyres.size()); })) return false;
          continue;
        }
        const std::string btn = "TyreBtn" + std::to_string(b + 1);
        if (!ButtonShown(btn)) {
          if (!Tap("TyreButton")) return false;
          Run(0.3);
        }
        if (!PressUntil(btn, kTyreWait, [this] { return int(car()->ActiveTyres.size()); })) return false;
      }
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
          for (TyrePosition* s : targets)
            if (!s->isPositionOccupied) { to = s; break; }
          if (!to) break;
          auto from = engine::testing::ScreenPointOf(t->gameObject(), &why);
          auto at = engine::testing::ScreenPointOf(to->gameObject(), &why);
          if (!from || !at) return false;
          finger.Drag(*from, *at, kDragSeconds);
          Run(0.25);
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

AttemptResult LevelBot::Play(const std::vector<Addition>& additions, bool careless) {
  AttemptResult r;
  if (engine::PrefsStore* store = m_engine.prefs())
    for (const std::string& k : store->Keys()) store->DeleteKey(k);
  m_engine.UnloadAllScenesNow();
  m_engine.CreateScene("Gameplay");
  const std::string name = "Level_" + std::to_string(m_level);
  Attempt at(m_engine, m_observer);
  auto finish = [&](AttemptResult::Kind kind, std::string why) {
    if (at.finger.held()) at.finger.Up();
    r.kind = kind;
    r.why = std::move(why);
    r.simSeconds = m_engine.unscaledTime() - at.start;
    return r;
  };
  if (!engine::Instantiate(engine::PrefabRef{name})) return finish(AttemptResult::Kind::Error, name + " cannot be loaded");
  if (!at.RunUntil([&] { return at.hud() && at.car() && at.hud()->ScreenTapBool; }, kReadyTimeout))
    return finish(AttemptResult::Kind::Error, "the build view never opened (UIManager.ScreenTapBool stayed false)");
  // A pre-built recipe assembles itself 1.1 s after the start, a tyre every 0.125 s.
  if (at.car()->_CarBuilt) at.Run(2.5);

  const size_t checkpoints = at.car()->CheckPointsObj.size();
  for (int stop = 0;; ++stop) {
    r.stop = stop;
    r.facts = at.Facts();
    if (!careless) {
      if (size_t(stop) >= additions.size()) return finish(AttemptResult::Kind::Stopped, "");
      if (!at.Build(additions[size_t(stop)])) return finish(AttemptResult::Kind::Error, at.why);
    }
    engine::GameObject* go = engine::GameObject::Find("GoButton");
    std::string whyNot;
    if (!Active(go) || !at.finger.Down(go, &whyNot))
      return finish(AttemptResult::Kind::Error, "cannot press GoButton " + whyNot);
    const double holdStart = m_engine.unscaledTime();
    bool stopped = false;
    while (true) {
      at.Frame();
      CarManager* c = at.car();
      UIManager* ui = at.hud();
      if (!c || !ui) return finish(AttemptResult::Kind::Error, "the level was unloaded during the drive");
      if (m_trace && m_engine.frameCount() % 25 == 0) {
        const engine::Vec3 p = c->transform()->position();
        std::fprintf(stderr, "    t=%.1f car at (%.2f, %.2f, %.2f) z-rot %.0f\n", m_engine.unscaledTime() - at.start, p.x,
                     p.y, p.z, c->transform()->localEulerAngles().z);
      }
      if (ui->LevelWin) return finish(AttemptResult::Kind::Won, "");
      if (c->Fell || ui->levelfailed || (c->StuckBool && !ui->LevelWin)) {
        std::string why = c->Fell ? "fell" : c->StuckBool ? "stuck" : "failed";
        const float zr = c->transform()->localEulerAngles().z;
        if (!c->Fell && zr > 150 && zr < 200) why = "upside down";
        return finish(AttemptResult::Kind::Lost, fmt::format("{} at x={:.1f}", why, c->transform()->position().x));
      }
      GoButtonHolder* holder = ui->goButtonHolder.Get();
      if (holder && holder->ReArrangementAreaBool && size_t(stop) < checkpoints) {
        stopped = true;
        break;
      }
      if (m_engine.unscaledTime() - holdStart > kHoldCap) return finish(AttemptResult::Kind::Lost, "timed out");
    }
    at.finger.Up();
    if (stopped) {
      at.RunUntil([&] {
        UIManager* ui = at.hud();
        return !(ui && ui->goButtonHolder && ui->goButtonHolder->ReArrangementAreaBool);
      }, kStopSettle);
      at.Run(kLimitRaise);
    }
  }
}

}  // namespace bot
