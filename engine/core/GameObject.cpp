/*
 * Creates objects, keeps their activation in step with the hierarchy, and finds or destroys them
 * through the running engine. Scenes own the objects, so Create and MoveToScene pass ownership
 * while callers hold raw pointers. Activation has two sources: RecomputeActive reports the
 * components already present when an object's effective state flips, and Attach reports one added
 * to an object that is already active.
 */
#include "engine/core/GameObject.h"

#include <spdlog/spdlog.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Find.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {

// The Transform goes straight into slot 0 without Attach, so it is counted but not yet activated;
// Create does that later through RecomputeActive. The copying code relies on this slot.
GameObject::GameObject(std::string name) : m_name(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->m_gameObject = this;
  t->m_type = TypeRegistry::Get().Of<Transform>();
  m_transform = t.get();
  if (Engine* e = Engine::Current()) e->CountComponent(t.get(), 1);
  m_components.push_back(std::move(t));
}

// Popping one by one fixes the order, which the vector's own destructor does not promise.
GameObject::~GameObject() {
  // Components go in reverse order of addition, the Transform last.
  while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
  Engine* e = Engine::Current();
  if (!scene) scene = e ? e->activeScene() : nullptr;
  if (!scene && e) scene = e->CreateScene("Untitled");
  GAPCAR_ASSERT(scene, "GameObject::Create needs a running engine");
  // The constructor is private, so std::make_unique cannot be used here.
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  scene->Adopt(std::move(go));
  if (e) e->TouchWorld();
  // A new object has no parent, hence the first true. Its effective state starts false, so this
  // call flips it and reports the Transform as activated.
  raw->RecomputeActive(true, true);
  return raw;
}

// Without a running engine there is no project to check against, and the tag is taken as given.
void GameObject::SetTag(std::string_view t) {
  Engine* e = Engine::Current();
  if (e && !e->project().HasTag(t)) {
    spdlog::error("{}: tag \"{}\" is not defined in project.json", Path(), t);
    return;
  }
  m_tag = std::string(t);
  if (e) e->TouchWorld();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    spdlog::error("{}: layer {} is outside 0..31", Path(), layer);
    return;
  }
  m_layer = layer;
}

// Stores the object's own wish even under an inactive parent. A child set to true there stays
// inactive in the hierarchy until the parent is activated and RecomputeActive reaches it.
void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  if (Engine* e = Engine::Current()) e->TouchWorld();
  Transform* p = m_transform->parent();
  RecomputeActive(p ? p->gameObject()->activeInHierarchy() : true, true);
}

void GameObject::RecomputeActive(bool parentActive, bool) {
  bool now = parentActive && m_activeSelf && m_built && !m_destroyQueued;
  // Children depend on this object only through this value, so an unchanged value ends the walk
  // for the whole subtree.
  if (now == m_activeInHierarchy) return;
  // Set before the hooks run, so they see the new state and a nested SetActive compares against
  // it.
  m_activeInHierarchy = now;
  Engine* e = Engine::Current();
  if (now) {
    // Indexed, with the size read again each turn, because a hook may add a component and
    // reallocate the vector. If a hook turns the object off, the nested call has already handled
    // components and children, so returning early loses nothing.
    for (size_t i = 0; i < m_components.size(); ++i) {
      if (!m_activeInHierarchy) return;  // a hook deactivated us again
      if (e) e->OnComponentActivated(m_components[i].get());
    }
  } else {
    for (size_t i = 0; i < m_components.size(); ++i)
      if (e) e->OnComponentDeactivated(m_components[i].get());
    if (e) e->routines().StopAllOfObject(this);
  }
  // A copy, since hooks may reparent children during the walk; those that moved away are skipped
  // below.
  std::vector<Transform*> kids = m_transform->children();
  for (Transform* c : kids) {
    if (c->parent() != m_transform) continue;
    // Passes the member rather than `now`, which is out of date if the last component's hook
    // switched the object off.
    c->gameObject()->RecomputeActive(m_activeInHierarchy, true);
  }
}

void GameObject::CollectDescendants(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (Transform* c : m_transform->children()) c->gameObject()->CollectDescendants(out);
}

// Each object is owned by its scene separately, so the whole tree is listed first and then moved
// one by one.
void GameObject::MoveToScene(Scene* s) {
  if (!s || s == m_scene) return;
  std::vector<GameObject*> tree;
  CollectDescendants(tree);
  for (GameObject* o : tree) {
    if (o->m_scene == s) continue;
    auto owned = o->m_scene->Release(o);
    s->Adopt(std::move(owned));
  }
}

// Walks upwards and prepends: for C under B under A it goes "C", "B/C", "A/B/C".
std::string GameObject::Path() const {
  std::string p = m_name;
  for (Transform* t = m_transform->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

// May return a component that was already there: with disallowMultiple the new one is dropped and
// the existing one handed back, so callers cannot assume a fresh instance.
Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  if (type && type->disallowMultiple) {
    for (auto& existing : m_components)
      if (existing->m_type == type) {
        spdlog::error("{}: a second {} is not allowed on one object", Path(), type->name);
        return existing.get();
      }
  }
  // The owner and type must be in place before the engine is told, since activation may run code
  // that uses them.
  c->m_gameObject = this;
  c->m_type = type;
  Component* raw = c.get();
  m_components.push_back(std::move(c));
  if (Engine* e = Engine::Current()) {
    e->CountComponent(raw, 1);
    e->TouchWorld();
    if (m_activeInHierarchy) e->OnComponentActivated(raw);
  }
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = TypeRegistry::Get().Find(typeName);
  if (!t || !t->factory) {
    spdlog::error("{}: no component type \"{}\"", Path(), typeName);
    return nullptr;
  }
  return Attach(t->factory(), t);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* t = TypeRegistry::Get().Find(typeName);
  if (!t) return nullptr;
  for (auto& c : m_components)
    if (c->m_type && c->m_type->IsA(t)) return c.get();
  return nullptr;
}

namespace {
// A bare name matches at any depth, while a path must start at a root. "/Root/Child" loses its
// leading slash, then splits into "Root" and "Child". The callback cannot stop the iteration, so
// `found` makes the remaining calls do nothing.
GameObject* FindByPath(std::string_view path, bool activeOnly) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  GameObject* found = nullptr;
  if (slash == std::string_view::npos) {
    e->ForEachObject([&](GameObject* go) {
      if (!found && go->name() == path && (!activeOnly || go->activeInHierarchy()) && !go->IsDestroyQueued()) found = go;
    });
    return found;
  }
  std::string_view rootName = path.substr(0, slash), rest = path.substr(slash + 1);
  e->ForEachObject([&](GameObject* go) {
    // When several roots share the name, one without a usable match does not end the search; the
    // next is tried.
    if (found || go->transform()->parent() || go->name() != rootName) return;
    Transform* t = go->transform()->Find(rest);
    if (t && (!activeOnly || t->gameObject()->activeInHierarchy()) && !t->gameObject()->IsDestroyQueued())
      found = t->gameObject();
  });
  return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) { return FindByPath(nameOrPath, true); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  GameObject* found = nullptr;
  e->ForEachObject([&](GameObject* go) {
    if (!found && go->activeInHierarchy() && !go->IsDestroyQueued() && go->CompareTag(tag)) found = go;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (Engine* e = Engine::Current())
    e->ForEachObject([&](GameObject* go) {
      if (go->activeInHierarchy() && !go->IsDestroyQueued() && go->CompareTag(tag)) out.push_back(go);
    });
  return out;
}

void Destroy(Object* o) {
  if (Engine* e = Engine::Current(); e && o) e->QueueDestroy(o);
}
void Destroy(Object* o, float delay) {
  if (Engine* e = Engine::Current(); e && o) e->QueueDestroy(o, delay);
}
void DestroyImmediate(Object* o) {
  if (Engine* e = Engine::Current(); e && o) e->DestroyNow(o);
}

void DontDestroyOnLoad(GameObject* o) {
  Engine* e = Engine::Current();
  if (!e || !o) return;
  // The whole tree moves with its root: passing B from "A/B" keeps A and everything below it.
  GameObject* root = o->transform()->root()->gameObject();
  if (root != o) spdlog::warn("{}: only root objects are kept across loads; keeping its root", o->Path());
  root->MoveToScene(e->dontDestroyScene());
}

}  // namespace engine
