// Play scripts: any file runs to one of the runner's three exit codes on the real game, headless, within a frame
// budget (a script may wait for hours of game time, which proves nothing about the parser).
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Core.h"
#include "engine/testing/ScriptRunner.h"
#include "engine/testing/TestGame.h"
#include "fuzz/FuzzSupport.h"
#include "game/flow/LevelStart.h"

namespace {

struct FrameBudgetSpent {};

/// Frames one input may run; GAPCAR_FUZZ_SCRIPT_FRAMES changes it.
long FrameBudget() {
  static const long budget = [] {
    const char* v = std::getenv("GAPCAR_FUZZ_SCRIPT_FRAMES");
    const long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > 0 ? n : 240L;
  }();
  return budget;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Silent: closing even a dummy sound device waits for its thread, longer than a short input takes to run.
  static const bool silent = ::setenv("SDL_AUDIODRIVER", "gapcar-fuzz-silent", 1) == 0;
  (void)silent;
  // A fresh launch for every input: a script may quit the game or leave kept objects behind.
  ResetProcessFlags();
  const std::filesystem::path dataDir = fuzz::ScratchDir() / "script";
  fuzz::ClearDir(dataDir);
  engine::testing::TestGameOptions gameOptions;
  gameOptions.dataDir = dataDir;
  engine::testing::TestGame game(std::move(gameOptions));
  fuzz::QuietLog();
  const std::filesystem::path file = game.dataDir() / "fuzz.script";
  fuzz::WriteFile(file, fuzz::Text(data, size));

  std::ostringstream out;
  long frames = 0;
  engine::testing::ScriptOptions options;
  options.out = &out;
  options.startLevel = [&game](int level, std::string& error) {
    return StartLevelInPlayScene(game.engine(), level, error);
  };
  options.afterFrame = [&frames] {
    if (++frames > FrameBudget()) throw FrameBudgetSpent{};
  };
  try {
    const int status = engine::testing::RunScript(game.engine(), file, options);
    if (status < 0 || status > 2) fuzz::Broken("exit code " + std::to_string(status) + ": " + out.str());
  } catch (const FrameBudgetSpent&) {
  }
  return 0;
}
