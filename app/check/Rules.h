#pragma once
// The game's content rules, checked on an inactive copy of each file's objects (no game code runs).
#include <filesystem>
#include <string>
#include <vector>

#include "app/check/Places.h"
#include "app/check/Problems.h"
#include "engine/core/Core.h"

namespace check {

/// One checked file: its definition and the objects made from it, every root held inactive.
struct Checked {
  enum class Kind { Scene, Prefab, Level };
  Kind kind = Kind::Prefab;
  std::string name;  // file stem
  std::string file;  // as reported
  const engine::PrefabDef* def = nullptr;
  std::vector<engine::GameObject*> tops;
  std::vector<bool> rootActive;  // each root's own active flag in the file
  const Places* places = nullptr;
  engine::PrefabLibrary* library = nullptr;

  /// Whether `go` would be active in the hierarchy once the file is instantiated for real.
  bool WouldBeActive(const engine::GameObject* go) const;
  /// Every component of type T in the file's objects, active or not, in tree order.
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> out;
    for (engine::GameObject* t : tops)
      for (T* c : t->GetComponentsInChildren<T>(true)) out.push_back(c);
    return out;
  }
  /// Every object of the file in tree order.
  std::vector<engine::GameObject*> Objects() const;
};

/// project.json: the tags and layers the game's code uses, the collision pairs, the scenes in build order.
void CheckProject(const std::filesystem::path& assets, engine::PrefabLibrary& library, Problems& out);
/// A level template ("Level_" + number): what the car hub, the HUD and the camera rely on at level start.
void CheckLevel(const Checked& c, Problems& out);
/// The play scene "Gameplay": the managers that serve every level.
void CheckPlayScene(const Checked& c, Problems& out);

/// A problem with one field of a live component, at the place that set it: "Type.field[: entry i]: message".
void FieldProblem(Problems& out, const Places& at, const engine::Component* c, std::string_view field, int index,
                  const std::string& message);

/// The tags and layers the game's code names.
const std::vector<std::string>& TagsUsedByCode();
const std::vector<std::string>& LayersUsedByCode();

}  // namespace check
