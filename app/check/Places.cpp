/*
 * Maps live objects and components back to the definition they came from, so that a problem can be
 * given as a file and JSON pointer. The constructor walks the definition tree and the object tree
 * side by side and fills both maps; after that there are only lookups. The maps hold plain
 * pointers, so the definition nodes must outlive this object.
 */
#include "app/check/Places.h"

#include "engine/core/Core.h"

namespace check {

Places::Places(std::string file, const std::vector<engine::PrefabNode>& roots,
               const std::vector<engine::GameObject*>& tops)
    : m_file(std::move(file)) {
  for (size_t i = 0; i < roots.size() && i < tops.size(); ++i) Index(roots[i], tops[i]);
}

void Places::Index(const engine::PrefabNode& node, engine::GameObject* go) {
  m_objects[go] = &node;
  // Components were attached in definition order after the Transform; a refused duplicate leaves a gap, so
  // pair them by type.
  const auto& live = go->components();
  // Starts at 1 to skip the Transform. For definitions A, A, B and live components Transform, A,
  // B, the second A finds no partner and leaves j at 2, so B is still paired.
  size_t j = 1;
  for (const auto& def : node.components)
    for (size_t k = j; k < live.size(); ++k)
      if (live[k]->GetTypeInfo() == def.type) {
        m_components[live[k].get()] = &def;
        j = k + 1;
        break;
      }
  const auto& kids = go->transform()->children();
  for (size_t i = 0; i < node.children.size() && i < kids.size(); ++i) Index(node.children[i], kids[i]->gameObject());
}

std::string Places::Field(const engine::Component* c, std::string_view field, int index) const {
  auto it = m_components.find(c);
  if (it == m_components.end() || it->second->fieldSets.empty()) return m_file + ":";
  const auto& sets = it->second->fieldSets;
  const engine::PrefabNode::FieldSet* from = nullptr;
  // Searches from the back, so the last set that holds the field gives the place; if none does,
  // the component's first set is used.
  for (auto s = sets.rbegin(); s != sets.rend() && !from; ++s)
    if (s->values.contains(std::string(field))) from = &*s;
  if (!from) return sets.front().file + ":" + sets.front().pointer;
  std::string place = from->file + ":" + from->pointer + "/" + std::string(field);
  // The index is added only if the array has that entry, so the pointer leads to a value that
  // exists.
  if (index >= 0 && from->values[std::string(field)].is_array() &&
      size_t(index) < from->values[std::string(field)].size())
    place += "/" + std::to_string(index);
  return place;
}

std::string Places::Component(const engine::Component* c) const {
  auto it = m_components.find(c);
  if (it == m_components.end() || it->second->fieldSets.empty()) return m_file + ":";
  return it->second->fieldSets.front().file + ":" + it->second->fieldSets.front().pointer;
}

const engine::PrefabNode* Places::Node(const engine::GameObject* go) const {
  auto it = m_objects.find(go);
  return it == m_objects.end() ? nullptr : it->second;
}

}  // namespace check
