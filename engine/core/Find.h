#pragma once
/// Lookups over the loaded scenes and instantiation, as game code calls them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

/// The first component of type T on an object active in the hierarchy (or any object with includeInactive),
/// in scene order then creation order; nullptr when none. Disabled behaviours count: engines match objects.
namespace detail {
/// The registered type of T, looked up once (nullptr for a type that is not registered: then nothing is skipped).
template <class T>
const TypeInfo* RegisteredType() {
  if constexpr (std::is_base_of_v<Component, T>) {
    static const TypeInfo* const type = TypeRegistry::Get().Of<T>();
    return type;
  } else {
    return nullptr;
  }
}
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (const TypeInfo* type = detail::RegisteredType<T>(); type && !e->MayHold(type)) return nullptr;
  T* found = nullptr;
  e->ForEachObject([&](GameObject* go) {
    if (found || go->IsDestroyQueued() || (!includeInactive && !go->activeInHierarchy())) return;
    found = go->GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine* e = Engine::Current();
  if (!e) return out;
  if (const TypeInfo* type = detail::RegisteredType<T>(); type && !e->MayHold(type)) return out;
  e->ForEachObject([&](GameObject* go) {
    if (go->IsDestroyQueued() || (!includeInactive && !go->activeInHierarchy())) return;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  });
  return out;
}

/// Prefab definitions by name from the assets folder (Resources::Load("Level_3")).
struct Resources {
  /// nullptr (and logged problems) when the name is unknown or the file is bad.
  static std::shared_ptr<const PrefabDef> Load(const std::string& name);
};

/// Makes a copy named "Name(Clone)" under `parent` (or at the root of the active scene).
GameObject* Instantiate(const PrefabDef& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabDef& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// By name; nullptr with a logged error when the prefab is missing or bad.
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
/// Copies a live object and its children with every reflected field; references into the copied tree point
/// into the copy, others keep their target.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

}  // namespace engine
