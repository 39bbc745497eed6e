/*
 * Runs an engine without a window for tests, stepped by a fixed frame clock. Construction picks a
 * data folder and the assets, then builds the engine; the other methods load or create objects in
 * it, advance it by frames or seconds, and look things up. Objects made through Spawn or
 * InstantiateJson need an active scene, so both create one when there is none. Destruction takes
 * the engine down before the screen size and the data folder it used.
 */
#include "engine/testing/TestGame.h"

#include <cstdlib>
#include <random>

#include "engine/prefs/PrefsStore.h"
#ifdef GAPCAR_TESTING_HAS_NET
#include "engine/net/Http.h"
#endif
#ifdef GAPCAR_TESTING_HAS_SCREEN
#include "engine/render/Screen.h"
#endif

namespace engine::testing {

namespace {
std::filesystem::path FreshDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("gapcar-test-" + std::to_string(rd()) + std::to_string(i));
    // True only when the folder was newly made, so a name already taken moves on to the next try
    // and two games don't share a folder.
    if (std::filesystem::create_directories(p)) return p;
  }
  return base / "gapcar-test";
}

// The content the build tree links into share/gapcar under the build folder, found by walking up from the
// running test program: no checkout's path is built into the engine's libraries.
std::filesystem::path BuiltAssets() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  // For /b/tests/bin/t this tries /b/tests/bin, /b/tests, then /b, and stops before the root. The
  // fallback "assets" is relative to the working directory.
  for (std::filesystem::path d = exe.parent_path(); !d.empty() && d != d.root_path(); d = d.parent_path())
    if (std::filesystem::is_regular_file(d / "share/gapcar/project.json", ec)) return d / "share/gapcar";
  return "assets";
}
}  // namespace

TestGame::TestGame(TestGameOptions o) {
#ifdef GAPCAR_TESTING_HAS_SCREEN
  m_screen = {Screen::width(), Screen::height(), Screen::dpi()};
#endif
  // Only a folder made here is deleted at the end; one passed in by the caller stays, with
  // whatever was saved in it.
  m_ownDir = o.dataDir.empty();
  m_dataDir = m_ownDir ? FreshDir() : o.dataDir;
#ifdef GAPCAR_TESTING_HAS_NET
  // A test talks to its own loopback servers only: nothing depends on the outside world.
  net::SetDefaultReach(net::Reach::LoopbackOnly);
#endif
  EngineConfig cfg;
  cfg.assetsDir = o.assetsDir.empty() ? BuiltAssets() : o.assetsDir;
  cfg.dataDir = m_dataDir;
  cfg.clock = std::make_unique<FixedFrameClock>(o.frameSeconds);
  cfg.headless = true;
  // The variable only has to exist; even an empty value turns the log on.
  cfg.consoleLog = o.consoleLog || std::getenv("GAPCAR_TEST_LOG") != nullptr;
  m_engine = std::make_unique<Engine>(std::move(cfg));
}

TestGame::~TestGame() {
  m_engine.reset();
#ifdef GAPCAR_TESTING_HAS_SCREEN
  // A scene that set its own resolution (a desktop test scene) must not reach the next game of the process,
  // whose touches are placed by the screen's size.
  Screen::SetResolution(m_screen.width, m_screen.height, m_screen.dpi);
#endif
  if (m_ownDir) {
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
  }
}

Scene* TestGame::NewScene(const std::string& name) { return m_engine->CreateScene(name); }

bool TestGame::LoadScene(const std::string& name) { return m_engine->LoadSceneNow(name); }

GameObject* TestGame::Spawn(const std::string& name, Transform* parent) {
  if (!m_engine->activeScene()) NewScene();
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

GameObject* TestGame::InstantiateJson(const std::string& json, std::vector<std::string>* problems,
                                      const std::string& virtualFile) {
  std::vector<std::string> local;
  std::vector<std::string>& errors = problems ? *problems : local;
  auto def = m_engine->prefabs().Parse(json, virtualFile, errors);
  if (!def) {
    for (auto& e : errors) spdlog::error("{}", e);
    return nullptr;
  }
  if (!m_engine->activeScene()) NewScene();
  if (def->isScene) {
    auto roots = InstantiateDef(*def, m_engine->activeScene(), nullptr, errors);
    return roots.empty() ? nullptr : roots.front();
  }
  auto roots = InstantiateDef(*def, m_engine->activeScene(), nullptr, errors);
  for (auto& e : errors) spdlog::error("{}", e);
  return roots.empty() ? nullptr : roots.front();
}

void TestGame::Frames(int n) { m_engine->RunFrames(n); }
void TestGame::Seconds(double s) { m_engine->RunSeconds(s); }

bool TestGame::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  // The predicate is tested before the first frame and again after the last. With a limit of 1 s
  // and frames of 0.4 s, it is tested at 0, 0.4, 0.8 and 1.2 before giving up.
  double end = m_engine->unscaledTime() + maxSeconds;
  while (!pred()) {
    if (m_engine->unscaledTime() >= end) return false;
    m_engine->Frame();
  }
  return true;
}

GameObject* TestGame::Find(const std::string& pathOrName) const {
  std::string_view p = pathOrName;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  // "/Car/Wheel/Hub" becomes root "Car" and child path "Wheel/Hub"; a same-named root without that
  // child is passed over. Without an inner slash, an object at any depth matches by name, and the
  // first one visited wins.
  size_t slash = p.find('/');
  GameObject* found = nullptr;
  m_engine->ForEachObject([&](GameObject* go) {
    if (found || go->IsDestroyQueued()) return;
    if (slash == std::string_view::npos) {
      if (go->name() == p) found = go;
    } else if (!go->transform()->parent() && go->name() == p.substr(0, slash)) {
      if (Transform* t = go->transform()->Find(p.substr(slash + 1))) found = t->gameObject();
    }
  });
  return found;
}

PrefsStore& TestGame::prefs() { return *m_engine->prefs(); }

}  // namespace engine::testing
