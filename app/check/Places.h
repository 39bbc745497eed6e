#pragma once
// Where a live object's values come from: maps each instantiated component back to its definition, so a
// problem found on the objects is reported at the file and JSON pointer that set the value.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Prefab.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace check {

class Places {
 public:
  /// `file` is the checked file: the place of problems that belong to no value in particular.
  Places(std::string file, const std::vector<engine::PrefabNode>& roots, const std::vector<engine::GameObject*>& tops);

  /// "file:/pointer/field" of the file that set `field` last (the outermost override), else of the
  /// component's definition; `index` >= 0 appends a list position.
  std::string Field(const engine::Component* c, std::string_view field, int index = -1) const;
  /// "file:/pointer" of the component's definition.
  std::string Component(const engine::Component* c) const;
  /// The checked file's root: "file:" followed by an empty pointer.
  std::string Root() const { return m_file + ":"; }
  const std::string& file() const { return m_file; }
  /// The definition node an object was made from (nullptr for objects made otherwise).
  const engine::PrefabNode* Node(const engine::GameObject* go) const;

 private:
  void Index(const engine::PrefabNode& node, engine::GameObject* go);
  std::string m_file;
  std::unordered_map<const engine::Component*, const engine::PrefabNode::ComponentDef*> m_components;
  std::unordered_map<const engine::GameObject*, const engine::PrefabNode*> m_objects;
};

}  // namespace check
