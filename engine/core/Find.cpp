/*
 * Makes new scene objects from prefab definitions or by copying live objects. The prefab overloads
 * all end in InstantiateRoot, which picks a scene and has InstantiateDef build the tree. Copying a
 * live object runs in strict order: CopyStructure builds an inactive tree and records source/copy
 * pairs, components and fields follow, CloneContext then settles the queued references, and
 * activation comes last.
 */
#include "engine/core/Find.h"

#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/core/Reflection.h"

namespace engine {

std::shared_ptr<const PrefabDef> Resources::Load(const std::string& name) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  return e->prefabs().Get(name);
}

namespace {
// Null means no running engine, a definition without exactly one root, or no root built. Errors
// from InstantiateDef are logged but do not discard a root that was still made.
GameObject* InstantiateRoot(const PrefabDef& prefab, Transform* parent) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (prefab.isScene || prefab.roots.size() != 1) {
    spdlog::error("{}: \"{}\" is a scene, not a prefab to instantiate", prefab.file.string(), prefab.name);
    return nullptr;
  }
  // The parent's scene wins over the active one, so the copy is built in the scene its parent
  // belongs to.
  Scene* scene = parent ? parent->gameObject()->scene() : e->activeScene();
  if (!scene) scene = e->CreateScene("Untitled");
  std::vector<std::string> errors;
  auto roots = InstantiateDef(prefab, scene, parent, errors);
  for (auto& err : errors) spdlog::error("{}", err);
  if (roots.empty()) return nullptr;
  roots.front()->SetName(roots.front()->name() + "(Clone)");
  return roots.front();
}
}  // namespace

GameObject* Instantiate(const PrefabDef& prefab, Transform* parent) { return InstantiateRoot(prefab, parent); }

GameObject* Instantiate(const PrefabDef& prefab, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* go = InstantiateRoot(prefab, parent);
  // The pose is set only after InstantiateRoot returns, so whatever runs inside it does not see
  // this pose yet.
  if (go) go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  auto def = Resources::Load(prefab.name);
  return def ? InstantiateRoot(*def, parent) : nullptr;
}

namespace {
/// Reads fields copied from a live object: references follow the exact handle, into the copy when the target
/// was part of the copied tree.
class CloneContext final : public FieldReadContext {
 public:
  // Holds the map by reference, so the map must outlive the context.
  explicit CloneContext(const std::unordered_map<uint64_t, GameObject*>& map) : m_map(map) {}
  void Error(const std::string& problem) override { spdlog::error("copying an object: {}", problem); }
  void ResolveLater(const nlohmann::json& j, std::function<void(GameObject*)> resolve) override {
    GameObject* target = nullptr;
    if (j.contains("handle") && j["handle"].is_array() && j["handle"].size() == 2) {
      Handle h{j["handle"][0].get<uint32_t>(), j["handle"][1].get<uint32_t>()};
      Object* o = ObjectDB::Resolve(h);
      if (auto* go = dynamic_cast<GameObject*>(o)) target = go;
      else if (auto* c = dynamic_cast<Component*>(o)) target = c->gameObject();
    }
    // The map is keyed by the source's instance ID; a target outside the copied tree has no entry
    // and stays as it is.
    if (target)
      if (auto it = m_map.find(target->GetInstanceID()); it != m_map.end()) target = it->second;
    // Null targets are queued too, so the callback still runs for a reference that leads nowhere.
    m_pending.emplace_back(target, std::move(resolve));
  }
  bool CheckPrefab(const std::string&) override { return true; }
  void Finish() {
    for (auto& [t, r] : m_pending) r(t);
  }

 private:
  const std::unordered_map<uint64_t, GameObject*>& m_map;
  std::vector<std::pair<GameObject*, std::function<void(GameObject*)>>> m_pending;
};

// Visits parents before children, so the first pair is always the copy's root.
void CopyStructure(GameObject* src, Transform* parent, std::unordered_map<uint64_t, GameObject*>& map,
                   std::vector<std::pair<GameObject*, GameObject*>>& pairs, Scene* scene) {
  GameObject* dst = GameObject::Create(src->name(), scene);
  // Built inactive, activated as a whole once every field is set.
  dst->SetActive(false);
  dst->SetTag(src->tag());
  dst->SetLayer(src->layer());
  // Parent first, then the local pose: the local values written below hold whatever SetParent did
  // to them.
  if (parent) dst->transform()->SetParent(parent, false);
  dst->transform()->SetLocalPosition(src->transform()->localPosition());
  dst->transform()->SetLocalRotation(src->transform()->localRotation());
  dst->transform()->SetLocalScale(src->transform()->localScale());
  map[src->GetInstanceID()] = dst;
  pairs.emplace_back(src, dst);
  for (Transform* c : src->transform()->children()) CopyStructure(c->gameObject(), dst->transform(), map, pairs, scene);
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  Engine* e = Engine::Current();
  Scene* scene = parent ? parent->gameObject()->scene() : (e ? e->activeScene() : nullptr);
  std::unordered_map<uint64_t, GameObject*> map;
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  CopyStructure(original, parent, map, pairs, scene);
  CloneContext ctx(map);
  for (auto& [src, dst] : pairs) {
    // Starts at 1 because slot 0 is the Transform, which every object gets on construction and
    // CopyStructure has already copied.
    for (size_t i = 1; i < src->components().size(); ++i) {
      Component* sc = src->components()[i].get();
      const TypeInfo* t = sc->GetTypeInfo();
      if (!t || !t->factory) continue;
      Component* dc = dst->AddComponent(t->name);
      if (!dc) continue;
      // Each field goes through JSON and back; object references wait in ctx.
      for (const FieldInfo* f : t->AllFields()) f->read(dc, f->write(sc), ctx);
    }
  }
  // Runs after the loop, when every object and component of the copy exists, so references to
  // later siblings can be met.
  ctx.Finish();
  GameObject* root = pairs.front().second;
  root->SetName(original->name() + "(Clone)");
  // Children keep their own active flags; the copy's root follows the original.
  for (auto& [src, dst] : pairs)
    if (dst != root) dst->SetActive(src->activeSelf());
  // Goes last: under an inactive root the flags set above fire no hooks, and this call then
  // activates the tree in one sweep.
  root->SetActive(original->activeSelf());
  return root;
}

}  // namespace engine
