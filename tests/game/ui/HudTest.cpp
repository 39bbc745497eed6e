/*
 * Builds a small level in memory for the HUD tests and gives them checked access to its objects.
 * Load instantiates three roots in turn, World, Car and HUD; the last two come from prefab files
 * that are patched as JSON first, so their components start with the test's values. Lookups and
 * taps then work on the live objects and record a test failure when something cannot be found or
 * tapped, while ComponentIn searches prefab JSON and suits an edit passed to Load.
 */
#include "HudTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hudtest {

namespace {

// The last argument turns parse exceptions off: a missing, empty or malformed file gives a
// discarded value, which the is_object checks in Load reject.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, false);
}

std::filesystem::path CarFile() { return std::filesystem::path(GAPCAR_ASSETS_DIR) / "prefabs" / "Car.json"; }

}  // namespace

// An empty path means the root itself. The returned reference points into the given JSON, so
// adding to or removing from the arrays around it can invalidate it.
nlohmann::json& ComponentIn(nlohmann::json& root, const std::string& path, const std::string& type) {
  nlohmann::json* node = &root;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    nlohmann::json* next = nullptr;
    // On a node without children the lookup adds a null entry, which iterates as empty. The loop
    // does not break, so the last of several children with the same name wins.
    for (auto& c : (*node)["children"])
      if (c["name"] == part) next = &c;
    if (!next) throw std::runtime_error("no object " + path);
    node = next;
    // For "A/BC" the first round takes "A" and moves start to 2; the second finds no slash, takes
    // "BC" and sets start to 4, the path's size, which ends the loop.
    start = end == std::string::npos ? path.size() : end + 1;
  }
  for (auto& c : (*node)["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no " + type + " on " + path);
}

void HudTest::Load(const nlohmann::json& carFields, const Edit& editHud, const nlohmann::json& carBuilt) {
  const nlohmann::json world = {
      {"name", "World"},
      {"children",
       {
           {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"position", {0, 1.5, -6}},
            {"components", {{{"type", "Camera"}}}}},
           {{"name", "TempParent"}},
           // The play scene's managers the HUD reaches: the level counters with the placed level, the map
           // (hidden while a level is played) and the skins inventory.
           {{"name", "Levels"},
            {"components",
             {{{"type", "LevelManager"}},
              {{"type", "LevelManager2"}, {"currentLevel", {{"ref", "Levels/PlacedLevel"}}}}}},
            {"children", {{{"name", "PlacedLevel"}}}}},
           {{"name", "Map"}, {"active", false}, {"components", {{{"type", "LevelSelection"}}}}},
           {{"name", "Inventory"},
            {"components", {{{"type", "InventoryUIManager"}, {"inventoryObject", {{"ref", "Inventory/Screen"}}}}}},
            {"children", {{{"name", "Screen"}, {"active", false}}}}},
       }},
  };
  std::vector<std::string> problems;
  ASSERT_NE(game.InstantiateJson(world.dump(), &problems, "hud_world.json"), nullptr) << problems.front();

  nlohmann::json carJson = ReadJson(CarFile());
  ASSERT_TRUE(carJson.is_object()) << CarFile();
  bool merged = false;
  for (auto& c : carJson["components"])
    if (c["type"] == "CarManager") {
      // Each given field replaces the prefab's value whole: an array is not merged with the one
      // already there.
      for (auto& [k, v] : carFields.items()) c[k] = v;
      merged = true;
    }
  ASSERT_TRUE(merged) << CarFile() << " has no CarManager on its root";
  if (!carBuilt.is_null()) {
    nlohmann::json recipe = carBuilt;
    recipe["type"] = "CarBuilt";
    carJson["components"].push_back(recipe);
  }
  // The fixed root name is what lets paths beginning with "Car/" resolve, whatever the prefab
  // calls its root.
  carJson["name"] = "Car";
  ASSERT_NE(game.InstantiateJson(carJson.dump(), &problems, CarFile().filename().string()), nullptr)
      << problems.front();
  // The list is shared with the World step, so a problem noted there without a null result also
  // stops the load here.
  ASSERT_TRUE(problems.empty()) << problems.front();

  nlohmann::json hudJson = ReadJson(std::filesystem::path(GAPCAR_ASSETS_DIR) / "prefabs" / "HUD.json");
  ASSERT_TRUE(hudJson.is_object());
  if (editHud) editHud(hudJson);
  ASSERT_NE(game.InstantiateJson(hudJson.dump(), &problems, "HUD.json"), nullptr) << problems.front();
  ASSERT_TRUE(problems.empty()) << problems.front();
}

engine::GameObject* HudTest::Obj(const std::string& path) const {
  engine::GameObject* o = game.Find(path);
  EXPECT_NE(o, nullptr) << "no object " << path;
  return o;
}

// Null has two causes: a missing object, which also records a failure, and an object without a
// Button, which does not.
engine::Button* HudTest::Btn(const std::string& path) const {
  engine::GameObject* o = Obj(path);
  return o ? o->GetComponent<engine::Button>() : nullptr;
}

void HudTest::Tap(const std::string& path) {
  engine::GameObject* o = Obj(path);
  if (!o) return;
  std::string why;
  EXPECT_TRUE(finger.Tap(o, &why)) << path << ": " << why;
}

void HudTest::Tap(engine::Component* c) {
  ASSERT_NE(c, nullptr);
  std::string why;
  EXPECT_TRUE(finger.Tap(c->gameObject(), &why)) << c->gameObject()->Path() << ": " << why;
}

}  // namespace hudtest
