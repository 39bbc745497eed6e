#pragma once
/// Prefab and scene files: JSON trees of objects that are parsed and checked once, then instantiated fast.
///
/// An object node:
///   { "name": "Car", "tag": "Player", "layer": "Platform", "active": true,
///     "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],       // local; rotation in Euler degrees
///     "components": [ { "type": "Rigidbody", "mass": 2.0, "target": {"ref": "Body/Wheel"} } ],
///     "children": [ ...nodes... ] }
/// A nested prefab instance is a node with "prefab": "Name"; its own keys (name, tag, layer, active, placement)
/// override the nested root's, its "components" are added to the nested root, and "overrides" changes objects
/// inside it by path (a field set in several files is read once, from the outermost):
///   { "prefab": "Tyre", "position": [1,0,0],
///     "overrides": { "Mesh/Small": { "active": false, "components": { "MeshRenderer": { "color": "#ff0000" } },
///                                    "addComponents": [ { "type": "Spinner" } ] } },
///     "add": { "Mesh": [ ...extra child nodes... ] } }
/// References {"ref": "A/B"} name a path from the file's root object ("" or "." is the root itself); in a
/// scene file, from the scene ("Root/Child"). A prefab file holds one node; a scene file is
///   { "scene": "Gameplay", "objects": [ ...nodes... ] }.
/// Every problem is reported as "file:/json/pointer: problem" and the file is refused; nothing crashes.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

struct TypeInfo;
struct FieldInfo;
class GameObject;
class Transform;
class Scene;

/// One object of a parsed file, nested prefabs already expanded.
struct PrefabNode {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  /// Field values from one file, with where references in them start: `baseUp` levels above this object
  /// (one more than the depth of a scene's top object means the scene itself).
  struct FieldSet {
    nlohmann::json values;  // checked: every key is a field of the type
    int baseUp = 0;
    std::string file;
    std::string pointer;    // of the object holding the values, for errors found while instantiating
  };
  /// One field to set when instantiating: each field once, from the last file that sets it, found by name when
  /// the file was parsed (instantiation reads no names).
  struct Assignment {
    const FieldInfo* field = nullptr;
    const nlohmann::json* value = nullptr;
    const FieldSet* set = nullptr;
    const std::string* key = nullptr;
  };
  struct ComponentDef {
    const TypeInfo* type = nullptr;
    std::vector<FieldSet> fieldSets;  // the component's own, then overrides in order
    /// Filled once the whole file is parsed; points into fieldSets (a node copied from a nested file is planned
    /// again by the file that holds the copy; a copy of a whole definition reads through the original's, which
    /// must outlive it).
    std::vector<Assignment> plan;
  };
  std::vector<ComponentDef> components;
  std::vector<PrefabNode> children;
};

/// A parsed, checked prefab or scene file.
struct PrefabDef {
  std::string name;
  std::filesystem::path file;
  bool isScene = false;
  std::vector<PrefabNode> roots;  // one for a prefab
};

/// Parses and checks files, caching the results by name. Prefabs are found by name among the files under
/// the assets folder (prefabs/, levels/, scenes/…).
class PrefabLibrary {
 public:
  explicit PrefabLibrary(std::filesystem::path assetsDir);
  /// Rescans the assets folder for .json prefab and scene files (called once at start).
  void Scan();
  bool Exists(const std::string& name) const;
  std::filesystem::path FileOf(const std::string& name) const;
  /// The checked definition, or nullptr with the problems appended to `errors`.
  std::shared_ptr<const PrefabDef> Get(const std::string& name, std::vector<std::string>* errors = nullptr);
  /// Parses JSON text as if it were the file `virtualFile` (tests and tools).
  std::shared_ptr<const PrefabDef> Parse(const std::string& text, const std::string& virtualFile,
                                         std::vector<std::string>& errors);
  std::vector<std::string> Names() const;
  const std::filesystem::path& AssetsDir() const { return m_assets; }

 private:
  std::shared_ptr<const PrefabDef> Load(const std::string& name, std::vector<std::string>& errors,
                                        std::vector<std::string>& stack);
  std::shared_ptr<const PrefabDef> ParseJson(const nlohmann::json& j, const std::string& name, const std::string& file,
                                             std::vector<std::string>& errors, std::vector<std::string>& stack);
  friend struct PrefabParser;
  std::filesystem::path m_assets;
  std::map<std::string, std::filesystem::path> m_files;
  std::map<std::string, std::shared_ptr<const PrefabDef>> m_cache;
};

/// Makes objects from a definition: builds the whole tree inactive-to-the-world, sets fields, resolves
/// references, then activates (Awake/OnEnable) in tree order. Returns the roots; empty when references failed.
std::vector<GameObject*> InstantiateDef(const PrefabDef& def, Scene* scene, Transform* parent,
                                        std::vector<std::string>& errors);

}  // namespace engine
