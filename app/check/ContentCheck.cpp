/*
 * Runs the content rules over an assets folder and collects what fails in a Problems list.
 * CheckContent starts one headless engine, looks at the folder as a whole (duplicate names,
 * project file), then hands each path from ContentFiles to CheckFile. CheckFile parses the file,
 * instantiates it with its roots switched off and passes the result to the rules in a Checked. The
 * files share the engine, so its scenes are unloaded before the next one is built.
 */
#include "app/check/ContentCheck.h"

#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "app/check/Places.h"
#include "app/check/PropRules.h"
#include "app/check/Rules.h"
#include "engine/core/Core.h"

namespace check {
namespace {

namespace fs = std::filesystem;

/// The content files, sorted, and the folder each belongs to.
std::vector<std::pair<fs::path, Checked::Kind>> ContentFiles(const fs::path& assets) {
  std::vector<std::pair<fs::path, Checked::Kind>> files;
  for (auto [folder, kind] : {std::pair{"scenes", Checked::Kind::Scene}, {"prefabs", Checked::Kind::Prefab},
                              {"levels", Checked::Kind::Level}}) {
    fs::path dir = assets / folder;
    std::error_code ec;
    // A missing folder is skipped without a problem; with an error_code the test gives false
    // instead of throwing.
    if (!fs::is_directory(dir, ec)) continue;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.emplace_back(e.path(), kind);
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// The engine finds prefabs by file name anywhere under assets; a second file of the same name is never used.
void DuplicateNames(const fs::path& assets, Problems& out) {
  std::map<std::string, std::vector<fs::path>> byName;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(assets, ec))
    if (e.is_regular_file() && e.path().extension() == ".json" && e.path().filename() != "project.json")
      byName[e.path().stem().string()].push_back(e.path());
  for (auto& [name, paths] : byName) {
    if (paths.size() < 2) continue;
    std::sort(paths.begin(), paths.end());
    // With a/Car.json and b/Car.json only b/Car.json is reported, and the message names
    // a/Car.json; a third file would be reported against the first as well.
    for (size_t i = 1; i < paths.size(); ++i)
      out.Add(paths[i].string(), "the name \"" + name + "\" is also used by " + paths[0].string() +
                                     "; prefabs and scenes are found by name, so only one of them is ever loaded");
  }
}

void CheckFile(engine::Engine& engine, const fs::path& file, Checked::Kind kind, Problems& out) {
  const std::string fileName = file.string();
  std::ifstream in(file);
  if (!in) {
    out.Add(fileName, "cannot be read");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  auto def = engine.prefabs().Parse(text.str(), fileName, errors);
  // Added before the null test, so messages that come along with a usable definition are kept too.
  out.AddLines(errors);
  if (!def) return;
  if (kind == Checked::Kind::Scene && !def->isScene) {
    out.Add(fileName + ":", "a scene file holds {\"scene\": name, \"objects\": [...]}");
    return;
  }
  if (kind != Checked::Kind::Scene && def->isScene) {
    out.Add(fileName + ":", "a scene file among the prefabs and levels; scenes are in scenes/");
    return;
  }

  // An inactive copy: fields are read and references resolved as in the game, but nothing wakes.
  engine::PrefabDef copy = *def;
  // The roots' own flags are saved before they are cleared; the rules get them through Checked,
  // since the live roots are all inactive.
  std::vector<bool> rootActive;
  for (auto& r : copy.roots) {
    rootActive.push_back(r.active);
    r.active = false;
  }
  // Also clears the scene of an earlier file that returned before the unload at the end.
  engine.UnloadAllScenesNow();
  engine::Scene* scene = engine.CreateScene("gapcar-check");
  errors.clear();
  std::vector<engine::GameObject*> tops = engine::InstantiateDef(copy, scene, nullptr, errors);
  out.AddLines(errors);
  // Places pairs roots with objects by index, so a root that was not made would shift the pairs
  // after it.
  if (tops.size() != copy.roots.size()) return;

  Places places(fileName, copy.roots, tops);
  Checked c;
  c.kind = kind;
  c.name = file.stem().string();
  c.file = fileName;
  // Checked holds pointers to locals of this call, so the rules must not keep it.
  c.def = &copy;
  c.tops = tops;
  c.rootActive = rootActive;
  c.places = &places;
  c.library = &engine.prefabs();
  if (kind == Checked::Kind::Level) CheckLevel(c, out);
  if (kind == Checked::Kind::Scene && c.name == "Gameplay") CheckPlayScene(c, out);
  CheckProps(c, out);
  engine.UnloadAllScenesNow();
}

}  // namespace

size_t CheckContent(const fs::path& assets, Problems& out) {
  const fs::path projectFile = assets / "project.json";
  if (!fs::exists(projectFile)) out.Add(projectFile.string(), "missing: tags, layers and scenes are defined there");

  // The engine wants a data folder for its log; a private one, removed afterwards.
  fs::path data = fs::temp_directory_path() / ("gapcar-check-" + std::to_string(::getpid()));
  size_t files = 0;
  {
    engine::EngineConfig cfg;
    cfg.assetsDir = assets;
    cfg.dataDir = data;
    cfg.headless = true;
    cfg.consoleLog = false;
    cfg.openPrefs = false;
    engine::Engine engine(std::move(cfg));
    out.AddLines(engine.startupProblems());
    DuplicateNames(assets, out);
    CheckProject(assets, engine.prefabs(), out);
    for (auto& [file, kind] : ContentFiles(assets)) {
      CheckFile(engine, file, kind, out);
      // Counts files that fail to parse as well.
      ++files;
    }
    if (!engine.prefabs().Exists("Gameplay")) out.Add((assets / "scenes").string(), "no play scene \"Gameplay\"");
  }
  // The engine's scope has ended by now, so nothing of it still uses the data folder; a failure to
  // remove the folder is ignored.
  std::error_code ec;
  fs::remove_all(data, ec);
  return files;
}

}  // namespace check
