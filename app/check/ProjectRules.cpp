/*
 * Checks the project settings against the names the game's code relies on, and holds helpers that
 * the other rules share. CheckProject reads the settings already loaded in the current engine, so
 * an engine must be running first; from disk it opens just the listed scene files. The Checked
 * methods walk the object trees under its tops, and FieldProblem turns a component's field into a
 * place and a message for Problems.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/check/Rules.h"

namespace check {

const std::vector<std::string>& TagsUsedByCode() {
  static const std::vector<std::string> tags = {"MainCamera", "Tyre",     "TyrePos",          "WeightPos",
                                                "CheckPoint", "FloorCheck", "Water",          "ReArrangementCol",
                                                "ReArrangementColFront"};
  return tags;
}

const std::vector<std::string>& LayersUsedByCode() {
  static const std::vector<std::string> layers = {"UI", "Tyre", "Platform", "Unlit", "FinishLine", "IgnoreFloorCheck"};
  return layers;
}

bool Checked::WouldBeActive(const engine::GameObject* go) const {
  // Climbs from the object to its root; one inactive object on the way settles the answer. The
  // root is judged by rootActive, which runs parallel to tops, and not by its own activeSelf, so
  // an active child below a root recorded as inactive gives false. A root not among the tops falls
  // back to activeSelf.
  for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
    const engine::GameObject* o = t->gameObject();
    if (!t->parent()) {
      for (size_t i = 0; i < tops.size(); ++i)
        if (tops[i] == o) return rootActive[i];
      return o->activeSelf();
    }
    if (!o->activeSelf()) return false;
  }
  return true;
}

std::vector<engine::GameObject*> Checked::Objects() const {
  std::vector<engine::GameObject*> out;
  // Tops and children are pushed in reverse because the stack hands out the last one first. With
  // tops A and D, and B and C below A, the result is A, B, C, D: parents before children, in list
  // order.
  std::vector<engine::GameObject*> stack(tops.rbegin(), tops.rend());
  while (!stack.empty()) {
    engine::GameObject* go = stack.back();
    stack.pop_back();
    out.push_back(go);
    const auto& kids = go->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  return out;
}

void FieldProblem(Problems& out, const Places& at, const engine::Component* c, std::string_view field, int index,
                  const std::string& message) {
  std::string what = c->GetTypeInfo()->name + "." + std::string(field);
  if (index >= 0) what += " entry " + std::to_string(index);
  out.Add(at.Field(c, field, index), what + ": " + message);
}

void CheckProject(const std::filesystem::path& assets, engine::PrefabLibrary& library, Problems& out) {
  const std::string file = (assets / "project.json").string();
  const engine::ProjectSettings& project = engine::Engine::Current()->project();
  for (const std::string& tag : TagsUsedByCode())
    if (!project.HasTag(tag)) out.Add(file + ":/tags", "the game's code uses the tag \"" + tag + "\", which is not defined");
  for (const std::string& layer : LayersUsedByCode())
    if (project.NameToLayer(layer) < 0)
      out.Add(file + ":/layers", "the game's code uses the layer \"" + layer + "\", which is not defined");

  // The physics module reads these pairs by name at start.
  const nlohmann::json& raw = project.raw;
  // The const operator[] of the json library must not be given a missing key, so contains() comes
  // first at each level. Settings without these keys simply have no pairs to check.
  if (raw.is_object() && raw.contains("physics") && raw["physics"].is_object() &&
      raw["physics"].contains("ignoreCollisions")) {
    const nlohmann::json& pairs = raw["physics"]["ignoreCollisions"];
    const std::string ptr = "/physics/ignoreCollisions";
    if (!pairs.is_array()) {
      out.Add(file + ":" + ptr, "expected a list of layer name pairs");
    } else {
      for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string p = ptr + "/" + std::to_string(i);
        if (!pairs[i].is_array() || pairs[i].size() != 2) {
          out.Add(file + ":" + p, "expected a pair of layer names, got " + pairs[i].dump());
          // The loop below indexes entries 0 and 1, so anything but a two-element array has to
          // stop here.
          continue;
        }
        for (size_t k = 0; k < 2; ++k) {
          const nlohmann::json& l = pairs[i][k];
          // The type test comes first because get<std::string>() throws on a value that is not a
          // string.
          if (!l.is_string() || project.NameToLayer(l.get<std::string>()) < 0)
            out.Add(file + ":" + p + "/" + std::to_string(k), "unknown layer " + l.dump());
        }
      }
    }
  }

  for (size_t i = 0; i < project.scenes.size(); ++i) {
    const std::string& scene = project.scenes[i];
    const std::string p = file + ":/scenes/" + std::to_string(i);
    if (!library.Exists(scene)) {
      out.Add(p, "no scene file named \"" + scene + "\"");
      continue;
    }
    std::ifstream in(library.FileOf(scene));
    // With exceptions off, unreadable or malformed text gives a discarded value, which is not an
    // object and so gets the same report as a file without "objects".
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("objects"))
      out.Add(p, "\"" + scene + "\" (" + library.FileOf(scene).string() + ") is not a scene file");
  }
}

}  // namespace check
