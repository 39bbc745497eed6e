#include "app/bot/Campaign.h"

#include <functional>
#include <set>
#include <string_view>

#include <spdlog/fmt/fmt.h>

#include "app/bot/LevelBot.h"
#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"

namespace bot {

namespace {

// The result panels' buttons a player meets on the way to the map: Next, or on a gift level the chest's Claim
// and Open and the gift's Continue.
constexpr const char* kPanelButtons[] = {"NextButton", "ClaimButton", "OpenButton", "ContinueButton"};
constexpr double kLook = 0.5;  // a player looks before tapping

bool Active(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go && go->activeInHierarchy() && !go->IsDestroyQueued();
}

// What `expect active NAME true` and `expect field NAME Button.interactable == true` check together.
bool Usable(const char* name) {
  if (!Active(name)) return false;
  auto* b = engine::GameObject::Find(name)->GetComponent<engine::Button>();
  return b && b->interactable();
}

std::string Describe(const std::vector<Addition>& build) {
  std::string d;
  for (size_t s = 0; s < build.size(); ++s)
    d += (s ? "; then area " + std::to_string(s) + ": " : "") + build[s].Describe();
  return d;
}

class Recorder {
 public:
  Recorder(engine::Engine& e, std::vector<std::string>& script) : m_e(e), m_finger(e), m_script(script) {}

  void Say(std::string_view line) { m_script.emplace_back(line); }

  // Runs frames until `pred` holds, as an `expect … within` does: checked before every frame.
  bool Until(const std::function<bool()>& pred, double seconds) {
    const double until = m_e.unscaledTime() + seconds;
    while (!pred()) {
      if (m_e.unscaledTime() >= until) return false;
      m_e.Frame();
    }
    return true;
  }

  void Wait(double seconds) {
    Say(fmt::format("wait {:g}", seconds));
    for (int64_t i = engine::testing::FramesFor(m_e, seconds); i > 0; --i) m_e.Frame();
  }

  // Waits for the control, looks, taps it; the script does the same.
  bool TapWhenUsable(const char* name, double within, std::string& why) {
    Say(fmt::format("expect active {} true within {:g}s", name, within));
    Say(fmt::format("expect field {} Button.interactable == true within {:g}s", name, within));
    if (!Until([name] { return Usable(name); }, within)) {
      why = fmt::format("\"{}\" never became usable", name);
      return false;
    }
    return LookAndTap(name, why);
  }

  bool LookAndTap(const char* name, std::string& why) {
    Wait(kLook);
    if (!ControlReady(name)) {
      why = fmt::format("\"{}\" is covered or gone when the player taps it", name);
      return false;
    }
    std::string whyNot;
    if (!m_finger.Tap(engine::GameObject::Find(name), &whyNot)) {
      why = fmt::format("cannot tap \"{}\": {}", name, whyNot);
      return false;
    }
    Say(fmt::format("tap {}", name));
    return true;
  }

  // From the level's completion panel to the next level's build view: the panel's buttons in the order they come,
  // the map once it has shown itself again, its Start.
  bool OnToTheNextLevel(int wonLevel, std::string& why) {
    std::set<std::string> tapped;
    for (int taps = 0; taps < 6; ++taps) {
      const char* next = nullptr;
      if (!Until(
              [&] {
                for (const char* b : kPanelButtons)
                  if (!tapped.count(b) && Usable(b)) return (next = b) != nullptr;
                return Active("LevelSelection");
              },
              20)) {
        why = "neither a result panel's button nor the map came";
        return false;
      }
      if (!next) break;
      // The script waits for that very button: the others were not usable meanwhile.
      Say(fmt::format("expect active {} true within 20s", next));
      Say(fmt::format("expect field {} Button.interactable == true within 20s", next));
      if (!LookAndTap(next, why)) return false;
      tapped.insert(next);
    }
    Say("expect active LevelSelection true within 20s");
    if (!Until([] { return Active("LevelSelection"); }, 20)) {
      why = "the map never came back";
      return false;
    }
    Say("expect active MainMenuBG_New false within 10s");
    if (!Until([] { return !Active("MainMenuBG_New"); }, 10)) {
      why = "the map's opening animation never ended";
      return false;
    }
    Say(fmt::format("expect key LevelNum == {}", wonLevel));
    if (engine::PlayerPrefs::GetInt("LevelNum") != wonLevel) {
      why = fmt::format("the map shows level index {} as the newest, not {}", engine::PlayerPrefs::GetInt("LevelNum"),
                        wonLevel);
      return false;
    }
    if (!TapWhenUsable("StartButton", 10, why)) return false;
    Say("expect field HUD UIManager.ScreenTapBool == true within 10s");
    return true;
  }

 private:
  engine::Engine& m_e;
  engine::testing::Pointer m_finger;
  std::vector<std::string>& m_script;
};

}  // namespace

CampaignRun PlayCampaign(engine::Engine& engine, int first, const std::vector<std::vector<Addition>>& builds) {
  CampaignRun run;
  for (size_t k = 0; k < builds.size(); ++k) {
    const int level = first + int(k);
    if (k > 0) {
      Recorder rec(engine, run.script);
      if (!rec.OnToTheNextLevel(level - 1, run.error)) {
        run.error = fmt::format("after level {}: {}", level - 1, run.error);
        return run;
      }
    }
    run.script.push_back(fmt::format("echo level {}: {}", level, Describe(builds[k])));
    LevelBot player(engine, level);
    Timeline t;
    t.path = k == 0 ? Timeline::Path::Splash : Timeline::Path::Continue;
    const AttemptResult r = player.Play(builds[k], false, t);
    run.script.insert(run.script.end(), r.script.begin(), r.script.end());
    if (r.kind != AttemptResult::Kind::Won) {
      run.error = fmt::format("level {} was not won in the campaign: {}", level, r.why.empty() ? "not won" : r.why);
      return run;
    }
    ++run.levelsWon;
  }
  run.ok = true;
  return run;
}

}  // namespace bot
