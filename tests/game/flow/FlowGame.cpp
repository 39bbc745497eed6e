/*
 * Lets tests play the game through its own controls: a folder of asset links swaps in fixture
 * levels, a launch starts the stored level from the map, and taps go through the pointer. A launch
 * notes the instance id of the current LevelManager, and UntilReloaded waits for another id, which
 * is how a reload is recognised. So a launch has to come before the taps and before UntilReloaded.
 * The accessors for the hub, the HUD and the level manager dereference the live instances and need
 * a loaded play scene.
 */
#include "tests/game/flow/FlowGame.h"

#include <gtest/gtest.h>

#include <random>

#include "app/GameStart.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/LevelStart.h"
#include "game/flow/PrefsManager.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/UIManager.h"

namespace fs = std::filesystem;

namespace flowtest {

namespace {

// create_directories returns true just when it made the folder, so a name already taken leads to
// another random number. After 100 tries the plain name without a number is returned, without
// being created here.
fs::path FreshDir(const char* what) {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / (std::string("gapcar-") + what + "-" + std::to_string(rd()));
    if (fs::create_directories(p)) return p;
  }
  return fs::temp_directory_path() / (std::string("gapcar-") + what);
}

// The old entry goes first because a link cannot be created over an existing name; removing a link
// leaves its target alone. The target is made absolute, since a relative one would be resolved
// from the link's own folder.
void Link(const fs::path& target, const fs::path& at) {
  fs::create_directories(at.parent_path());
  std::error_code ec;
  fs::remove(at, ec);
  fs::create_symlink(fs::absolute(target), at);
}

uint64_t LevelId() {
  const LevelManager* lm = LevelManager::Instance();
  return lm ? lm->GetInstanceID() : 0;
}

}  // namespace

// The order decides which file wins, as a later link replaces an earlier one: the project's
// assets, then the fixture levels under their own names, then the one fixture placed at `at`.
AssetFarm::AssetFarm(const std::string& at, const std::string& fixture) : m_dir(FreshDir("assets")) {
  const fs::path assets = GAPCAR_ASSETS_DIR;
  for (const auto& e : fs::recursive_directory_iterator(assets)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), assets);
    Link(e.path(), m_dir / rel);
  }
  const fs::path fixtures = GAPCAR_FIXTURES_DIR;
  for (const auto& e : fs::directory_iterator(fixtures / "levels"))
    if (e.is_regular_file()) Link(e.path(), m_dir / "levels" / e.path().filename());
  if (!at.empty()) Link(fixtures / fixture, m_dir / at);
}

// remove_all deletes links without following them, so the real assets stay. The error code keeps a
// failed removal from throwing out of the destructor.
AssetFarm::~AssetFarm() {
  std::error_code ec;
  fs::remove_all(m_dir, ec);
}

engine::testing::TestGameOptions WithAssets(const fs::path& assets) {
  engine::testing::TestGameOptions o;
  o.assetsDir = assets;
  return o;
}

engine::testing::TestGameOptions WithData(const fs::path& data) {
  engine::testing::TestGameOptions o;
  o.dataDir = data;
  return o;
}

// The leading :: reaches the game's global function; without it this function would call itself
// without end.
void ResetProcessFlags() { ::ResetProcessFlags(); }

void StartFromMap() {
  LevelSelection* map = LevelSelection::Instance();
  if (!map) return;
  const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
  if (lm2 && lm2->currentLevel) return;
  map->LevelStartButton();
}

// The comma expression resets the flags before the game is constructed, and the double parentheses
// keep it a single argument.
FlowGame::FlowGame(engine::testing::TestGameOptions options) : game((ResetProcessFlags(), options)), finger(game.engine()) {}

void FlowGame::Launch(double seconds) {
  ASSERT_TRUE(StartGame(game.engine()));
  game.Frames(2);
  StartFromMap();
  m_seen = LevelId();
  game.Seconds(seconds);
}

void FlowGame::LaunchPlayScene(double seconds) {
  ASSERT_TRUE(game.LoadScene("Gameplay"));
  game.Frames(1);
  StartFromMap();
  m_seen = LevelId();
  game.Seconds(seconds);
}

void FlowGame::Tap(const std::string& name, double settle) {
  engine::GameObject* go = game.Find(name);
  ASSERT_NE(go, nullptr) << "no object " << name;
  std::string why;
  ASSERT_TRUE(finger.Tap(go, &why)) << name << ": " << why;
  game.Seconds(settle);
}

bool FlowGame::UntilReloaded(double settle, double maxSeconds) {
  const uint64_t before = m_seen;
  // Id 0 means that no manager exists, as may happen between two scenes, and does not count as a
  // reload. Comparing with the id noted earlier also catches a reload that finished before this
  // call.
  const bool reloaded = game.RunUntil([before] { return LevelId() != 0 && LevelId() != before; }, maxSeconds);
  m_seen = LevelId();
  if (!reloaded) return false;
  game.Frames(1);
  StartFromMap();
  game.Seconds(settle);
  return reloaded;
}

void FlowGame::AddPlatform() { Tap("PlatformButton", 0.4); }

void FlowGame::AddTyre(int button) {
  // A pop-up that is already open is used as it is, so several tyres can be added in a row.
  if (!game.Find("TyrePopupBG")->activeInHierarchy()) Tap("TyreButton", 0.4);
  Tap("TyreBtn" + std::to_string(button), 0.6);
}

void FlowGame::AddWeight() { Tap("WeightButton", 0.4); }

CarManager& FlowGame::hub() const { return *CarManager::Instance(); }
UIManager& FlowGame::hud() const { return *UIManager::Instance(); }
LevelManager& FlowGame::levels() const { return *LevelManager::Instance(); }
int FlowGame::Key(const std::string& key) const { return engine::PlayerPrefs::GetInt(key); }
bool FlowGame::Has(const std::string& key) const { return engine::PlayerPrefs::HasKey(key); }
std::string FlowGame::Text(const std::string& key) const { return engine::PlayerPrefs::GetString(key); }

}  // namespace flowtest
