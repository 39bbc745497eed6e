/*
 * Reads tags, layer names and scene order from a JSON file on top of built-in defaults, and
 * answers lookups between names and numbers. Load starts from Defaults and changes just the
 * entries that pass their checks, so a missing or broken file still yields usable settings;
 * callers learn of trouble from the error list, not from the return value. The LayerMask functions
 * forward to the current engine's project, and without an engine they find no layer.
 */
#include "engine/core/Project.h"

#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace engine {

namespace {
const char* kBuiltinTags[] = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

ProjectSettings ProjectSettings::Defaults() {
  ProjectSettings p;
  for (const char* t : kBuiltinTags) p.tags.emplace_back(t);
  p.layers[0] = "Default";
  p.layers[1] = "TransparentFX";
  p.layers[2] = "Ignore Raycast";
  p.layers[4] = "Water";
  p.layers[5] = "UI";
  return p;
}

bool ProjectSettings::HasTag(std::string_view t) const {
  for (auto& x : tags)
    if (x == t) return true;
  return false;
}

int ProjectSettings::NameToLayer(std::string_view name) const {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them, layer 3 by default.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layers[size_t(i)] == name) return i;
  return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
  // The result is a reference, so the empty answer for an out-of-range number must outlive the
  // call.
  static const std::string none;
  return layer >= 0 && layer < 32 ? layers[size_t(layer)] : none;
}

int ProjectSettings::SceneBuildIndex(std::string_view name) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == name) return int(i);
  return -1;
}

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
  ProjectSettings p = Defaults();
  p.file = file;
  const std::string f = file.string();
  std::ifstream in(file);
  if (!in) {
    errors.push_back(f + ": cannot open the project settings");
    return p;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {  // syntax, or a number beyond a double's range
    errors.push_back(f + ": not valid JSON: " + e.what());
    return p;
  }
  // Stored before the checks below, so raw holds the whole parsed document, including entries
  // rejected here.
  p.raw = j;
  if (!j.is_object()) {
    errors.push_back(f + ": expected an object at the top");
    return p;
  }
  if (j.contains("tags")) {
    if (!j["tags"].is_array()) errors.push_back(f + ":/tags: expected a list of names");
    else
      for (size_t i = 0; i < j["tags"].size(); ++i) {
        // A tag already in the list, built-in or repeated, is skipped without an error.
        const auto& t = j["tags"][i];
        if (!t.is_string() || t.get<std::string>().empty())
          errors.push_back(f + ":/tags/" + std::to_string(i) + ": expected a tag name");
        else if (!p.HasTag(t.get<std::string>()))
          p.tags.push_back(t.get<std::string>());
      }
  }
  if (j.contains("layers")) {
    if (!j["layers"].is_object()) errors.push_back(f + ":/layers: expected an object of layer number to name");
    else
      for (auto& [k, v] : j["layers"].items()) {
        int n = -1;
        // stoi throws when the text has no leading number, which leaves n at -1, but stops quietly
        // at trailing characters: "3" gives 3, while "3a" uses one of two characters and is set
        // back to -1.
        try {
          size_t used = 0;
          n = std::stoi(k, &used);
          if (used != k.size()) n = -1;
        } catch (...) {
        }
        if (n < 0 || n > 31) errors.push_back(f + ":/layers/" + k + ": a layer number is 0..31");
        else if (!v.is_string()) errors.push_back(f + ":/layers/" + k + ": expected a layer name");
        else p.layers[size_t(n)] = v.get<std::string>();
      }
  }
  if (j.contains("scenes")) {
    if (!j["scenes"].is_array()) errors.push_back(f + ":/scenes: expected a list of scene names");
    else
      for (size_t i = 0; i < j["scenes"].size(); ++i) {
        if (!j["scenes"][i].is_string()) errors.push_back(f + ":/scenes/" + std::to_string(i) + ": expected a scene name");
        else p.scenes.push_back(j["scenes"][i].get<std::string>());
      }
  }
  return p;
}

int LayerMask::NameToLayer(std::string_view name) {
  Engine* e = Engine::Current();
  return e ? e->project().NameToLayer(name) : -1;
}

std::string LayerMask::LayerToName(int layer) {
  Engine* e = Engine::Current();
  return e ? e->project().LayerToName(layer) : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    // With the default layers, "Water" (4) and "UI" (5) give 16 | 32 = 48.
    int l = NameToLayer(n);
    if (l < 0) spdlog::error("no layer named \"{}\"", n);
    else mask |= 1 << l;
  }
  return mask;
}

}  // namespace engine
