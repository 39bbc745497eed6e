/*
 * Makes a quiet game that starts from an empty data folder.
 */
#include <utility>

#include "engine/testing/TestGame.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

engine::testing::TestGame* LongLivedGame(const std::string& name) {
  engine::testing::TestGameOptions options;
  options.dataDir = ScratchDir() / name;
  // Reusing a name empties the earlier game's folder.
  ClearDir(options.dataDir);
  auto* game = new engine::testing::TestGame(std::move(options));
  QuietLog();
  return game;
}

}  // namespace fuzz
