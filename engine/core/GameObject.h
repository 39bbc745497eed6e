#pragma once
/// Game objects: a name, tag, layer, activation, a Transform and components. Scenes own them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  /// Makes an active object at the root of the active scene (or `scene`).
  static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
  ~GameObject() override;

  const std::string& name() const { return m_name; }
  void SetName(std::string n) { m_name = std::move(n); }
  const std::string& tag() const { return m_tag; }
  /// Tags must be defined in project.json; an unknown tag is logged and ignored.
  void SetTag(std::string_view t);
  bool CompareTag(std::string_view t) const { return m_tag == t; }
  int layer() const { return m_layer; }
  void SetLayer(int layer);

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  /// Activation travels down the hierarchy: OnEnable/OnDisable (and Awake the first time) for every component
  /// whose activeInHierarchy changes; deactivation ends their routines.
  void SetActive(bool active);

  Transform* transform() const { return m_transform; }
  Scene* scene() const { return m_scene; }
  /// Path from the scene root, "A/B/C".
  std::string Path() const;

  template <class T> T* AddComponent();
  /// Adds a registered component type by name; nullptr (and a log line) for an unknown name.
  Component* AddComponent(std::string_view typeName);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  /// By registered type name (or a base type's name).
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  /// The first active object with this name, or with a "/"-separated path from a root ("/Root/Child" or
  /// "Root/Child"); nullptr when none.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool IsDestroyQueued() const { return m_destroyQueued; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend class PrefabInstantiator;
  friend void DontDestroyOnLoad(GameObject* o);
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type);
  void RecomputeActive(bool parentActive, bool sendAwake);
  void CollectDescendants(std::vector<GameObject*>& out);
  void MoveToScene(Scene* s);

  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_destroyQueued = false;
  bool m_inDestroyedTree = false;  // marks the tree DestroyObjectTree frees (objects queued elsewhere stay)
  // While false the object is still being built (instantiation), so activation hooks wait.
  bool m_built = true;
  Transform* m_transform = nullptr;
  Scene* m_scene = nullptr;
  std::vector<std::unique_ptr<Component>> m_components;
};

/// Destroys an object (with its children) or a component at the end of the frame.
/// OnDisable then OnDestroy are sent then; until then the object is still valid.
void Destroy(Object* o);
/// Destroys after `delay` seconds of scaled time.
void Destroy(Object* o, float delay);
/// Destroys at once; for engine code and tests that must not wait for the frame end.
void DestroyImmediate(Object* o);
/// Keeps a root object (and its children) alive across single scene loads.
void DontDestroyOnLoad(GameObject* o);

}  // namespace engine

#include "engine/core/GameObject.inl"
