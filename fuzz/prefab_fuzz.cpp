// Prefab and level files: any text parses to a checked definition or to located problems, and a definition that
// parses instantiates into a scene (nested prefabs resolved from the real assets) without crashing.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"
#include "fuzz/FuzzSupport.h"

namespace {

engine::testing::TestGame& Game() {
  static engine::testing::TestGame* game = fuzz::LongLivedGame("prefab");
  return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& e = Game().engine();
  std::vector<std::string> errors;
  const std::string text(fuzz::Text(data, size));
  auto def = e.prefabs().Parse(text, "fuzz.json", errors);
  if (!def) {
    if (errors.empty()) fuzz::Broken("a refused file with no problem named");
    return 0;
  }
  engine::Scene* scene = e.CreateScene("Fuzz");
  engine::InstantiateDef(*def, scene, nullptr, errors);
  // Back to an empty world, as a fresh launch has it, so inputs do not build on each other.
  e.UnloadAllScenesNow();
  e.DestroyKeptObjectsNow();
  return 0;
}
