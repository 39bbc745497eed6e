#pragma once
/// The harness tests and scripts drive the game with: a headless engine on a fixed 1/60 s frame with a fresh
/// data dir (removed afterwards), scenes from assets/ or from JSON text, frame and time stepping, lookups and
/// the preference store.
#include <filesystem>
#include <string>

#include "engine/core/Core.h"

namespace engine {
class PrefsStore;
}

namespace engine::testing {

struct TestGameOptions {
  /// Assets folder; the project's assets/ by default.
  std::filesystem::path assetsDir;
  /// Reuse a data dir (a relaunch keeps its store); a fresh temporary one when empty.
  std::filesystem::path dataDir;
  double frameSeconds = 1.0 / 60.0;
  bool consoleLog = false;
};

class TestGame {
 public:
  explicit TestGame(TestGameOptions options = {});
  ~TestGame();

  Engine& engine() { return *m_engine; }
  /// An empty active scene to build a world in code.
  Scene* NewScene(const std::string& name = "Test");
  /// Loads a scene from assets by name, at once. False (with logged problems) on bad content.
  bool LoadScene(const std::string& name);
  /// Makes an active object at the root of the active scene (or under `parent`).
  GameObject* Spawn(const std::string& name, Transform* parent = nullptr);
  /// Parses `json` as a prefab file named `virtualFile` and instantiates it; nullptr and problems otherwise.
  GameObject* InstantiateJson(const std::string& json, std::vector<std::string>* problems = nullptr,
                              const std::string& virtualFile = "test.json");

  void Frames(int n = 1);
  /// Runs whole frames until `seconds` of unscaled time have passed.
  void Seconds(double s);
  /// Runs frames until `pred` holds or `maxSeconds` pass; true when it held.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

  /// GameObject::Find including inactive objects: "Root/Child" path or a bare name anywhere.
  GameObject* Find(const std::string& pathOrName) const;
  PrefsStore& prefs();
  const std::filesystem::path& dataDir() const { return m_dataDir; }

 private:
  std::filesystem::path m_dataDir;
  bool m_ownDir = false;
  /// The screen as the game found it, given back when it ends.
  struct {
    int width = 0, height = 0;
    float dpi = 0;
  } m_screen;
  std::unique_ptr<Engine> m_engine;
};

}  // namespace engine::testing
