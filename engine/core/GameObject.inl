// Template members of GameObject and Component (included from GameObject.h).
#pragma once
#include <atomic>

#include "engine/core/Reflection.h"

namespace engine {

namespace detail {
constexpr uint32_t kCastTableSize = 2048;

/// The component as a T, or nullptr. Whether a registered component type is a T is worked out once per type (with
/// dynamic_cast, so any C++ base counts) and then read from a table: lookups run per frame and per object, and
/// dynamic_cast with its name compares was a fifth of a level's run.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface beside Component
  } else {
    const TypeInfo* type = c->GetTypeInfo();
    if (!type || type->index >= kCastTableSize) return dynamic_cast<T*>(c);
    // 0 not known yet, 1 a T, -1 not; relaxed atomics: every thread works out the same answer.
    static std::atomic<int8_t> known[kCastTableSize];
    int8_t k = known[type->index].load(std::memory_order_relaxed);
    if (k == 0) {
      k = dynamic_cast<T*>(c) ? 1 : -1;
      known[type->index].store(k, std::memory_order_relaxed);
    }
    return k > 0 ? static_cast<T*>(c) : nullptr;
  }
}

template <class T>
void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out);
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
  return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), TypeRegistry::Get().Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : m_components)
    if (auto* t = detail::ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : m_components)
    if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : m_transform->children())
    if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void detail::CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  for (Transform* c : go->transform()->children()) CollectInChildren<T>(c->gameObject(), includeInactive, out);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  // One list filled in tree order: copying each subtree's list up into its parent's was quadratic in depth.
  std::vector<T*> out;
  detail::CollectInChildren<T>(this, includeInactive, out);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = m_transform; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return m_gameObject->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return m_gameObject->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return m_gameObject->GetComponentsInChildren<T>(inc);
}

}  // namespace engine
