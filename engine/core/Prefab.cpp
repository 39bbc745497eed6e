/*
 * Turns JSON files into checked, cached trees of prefab nodes and builds live objects from them.
 * Load parses a file, loading nested prefabs recursively and copying their trees before this
 * file's changes are applied. References are checked once the tree is complete, then PlanFields
 * picks one final value for each component field. InstantiateDef works in passes: build all
 * objects, read the planned fields, resolve references, mark the objects built, then activate
 * them. A parse error refuses the whole definition, whereas problems during instantiation are only
 * reported.
 */
#include "engine/core/Prefab.h"

#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonExcerpt.h"
#include "engine/core/Reflection.h"

namespace engine {

using nlohmann::json;

namespace {

// Escapes a key for use in a JSON pointer, where "/" separates the parts: "a/b~c" becomes
// "a~1b~0c". Working character by character keeps an added "~" from being escaped again.
std::string EscapePointerToken(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

/// A reference path from a base: "" or "." is the base itself, "A/B" goes down by names.
bool SplitFirst(std::string_view& path, std::string_view& first) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Nothing but slashes was left, so the walk is over; an empty path therefore never enters a
  // caller's loop and stays at the base.
  if (path.empty()) return false;
  size_t slash = path.find('/');
  first = path.substr(0, slash);
  // Later slashes stay in path and are skipped by the next call, so "A//B" splits into "A" and
  // "B".
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return true;
}

// Names need not be unique among siblings; the first match in child order wins, as it does in the
// lookup at instantiation.
const PrefabNode* FindChildNode(const PrefabNode& n, std::string_view name) {
  for (auto& c : n.children)
    if (c.name == name) return &c;
  return nullptr;
}

// Follows the path by name and, if asked, records the child index taken at each step. On failure
// the indices may hold part of the path, so use them only with a non-null result. The returned
// pointer goes into a children vector and is lost if that vector or one above it grows.
PrefabNode* FindNodeByPath(PrefabNode& n, std::string_view path, std::vector<size_t>* indices = nullptr) {
  PrefabNode* cur = &n;
  std::string_view part;
  while (SplitFirst(path, part)) {
    if (part == ".") continue;
    PrefabNode* next = nullptr;
    for (size_t i = 0; i < cur->children.size(); ++i)
      if (cur->children[i].name == part) {
        next = &cur->children[i];
        if (indices) indices->push_back(i);
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

}  // namespace

// Counted from a file's top node at depth 0, so a node at depth 64 is still accepted and one at 65
// is refused.
constexpr int kMaxNodeDepth = 64;
// JSON levels in one file: objects 64 deep take about 130; anything far deeper is refused before any recursive
// walk (a copy, a merge, a dump) can overflow the stack.
constexpr size_t kMaxJsonDepth = 400;

// Walks without recursion.
bool WithinDepth(const json& root, size_t max) {
  // The explicit stack lives on the heap, so even very deep input cannot exhaust the call stack
  // here. The root counts as level 1, and the order of visits does not matter.
  std::vector<std::pair<const json*, size_t>> todo{{&root, 1}};
  while (!todo.empty()) {
    auto [j, depth] = todo.back();
    todo.pop_back();
    if (depth > max) return false;
    if (j->is_structured())
      for (const json& child : *j) todo.push_back({&child, depth + 1});
  }
  return true;
}

/// Parses one file's JSON into nodes, checking every key, type and reference.
struct PrefabParser {
  PrefabLibrary& lib;
  std::string file;
  bool isScene = false;
  std::vector<std::string>& errors;
  // Names of the files now being loaded, outermost first; handed on to Load for nested prefabs so
  // that it can recognize a cycle.
  std::vector<std::string>& stack;
  // Reference paths to check once the whole tree exists: {ancestors from root, baseUp, path, pointer}.
  struct PendingRef {
    std::vector<const PrefabNode*> chain;  // filled after parsing via indices
    // Indices are stored because nodes move while the tree is built: a child is parsed in a local
    // variable and only then moved into its parent, so a pointer to it would dangle.
    std::vector<size_t> indexChain;        // child indices from the top node
    size_t topIndex;
    // How many levels to climb from the object holding the field before the path starts. It is
    // chosen so that the climb ends at the top node of the file that wrote the reference or, for a
    // scene, one level above its top objects.
    int baseUp;
    std::string path;
    std::string pointer;
  };
  // Holds this file's references only; those written in a nested prefab were checked when that
  // file was loaded.
  std::vector<PendingRef> refs;
  // Child indices from the current top node down to the node being parsed. Whoever extends it must
  // restore it afterwards, since each reference found takes a copy as its own location.
  std::vector<size_t> curChain;
  size_t curTop = 0;

  void Error(const std::string& pointer, const std::string& problem) { errors.push_back(file + ":" + pointer + ": " + problem); }

  // The context used while parsing: fields are checked but not stored in a component. Errors get
  // the file and pointer, and references are queued for CheckRefs.
  class CheckContext final : public FieldReadContext {
   public:
    CheckContext(PrefabParser& p, std::string pointer, int baseUp) : m_p(p), m_pointer(std::move(pointer)), m_baseUp(baseUp) {}
    void Error(const std::string& problem) override { m_p.Error(m_pointer, problem); }
    // The callback is dropped because no object exists yet; the same reference is met again
    // through InstantiateContext, which does keep it.
    void ResolveLater(const json& refJson, std::function<void(GameObject*)>) override {
      m_p.refs.push_back({{}, m_p.curChain, m_p.curTop, m_baseUp, refJson["ref"].get<std::string>(), m_pointer});
    }
    bool CheckPrefab(const std::string& name) override {
      // Only asks whether the name is known. Loading it here would turn a prefab whose field names
      // itself into a nesting cycle.
      if (m_p.lib.Exists(name)) return true;
      Error("no prefab named \"" + name + "\"");
      return false;
    }

   private:
    PrefabParser& m_p;
    std::string m_pointer;
    int m_baseUp;
  };

  // Serves both nodes and overrides. Only keys that are present are written, so values copied from
  // a nested prefab survive when this file does not mention them. Checking goes on after a failure
  // so that one pass reports all the problems.
  bool ReadPlacement(const json& j, const std::string& ptr, PrefabNode& n) {
    bool ok = true;
    auto vec = [&](const char* key, Vec3& out) {
      if (!j.contains(key)) return;
      const json& v = j[key];
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Error(ptr + "/" + key, "expected [x, y, z], got " + engine::JsonExcerpt(v));
        ok = false;
        return;
      }
      out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    };
    vec("position", n.position);
    // A bad rotation leaves e at zero and stores the identity, which does no harm because the
    // recorded error refuses the file.
    Vec3 e{};
    if (j.contains("rotation")) {
      vec("rotation", e);
      n.rotation = Quat::Euler(e);
    }
    vec("scale", n.scale);
    if (j.contains("name")) {
      if (!j["name"].is_string()) { Error(ptr + "/name", "expected a string"); ok = false; }
      else n.name = j["name"].get<std::string>();
    }
    if (j.contains("tag")) {
      // Without a running engine there is no project to ask, so the tag is accepted unchecked. A
      // layer name is treated differently below: it cannot become a number without the project and
      // is reported as unknown.
      if (!j["tag"].is_string()) { Error(ptr + "/tag", "expected a tag name"); ok = false; }
      else if (Engine::Current() && !Engine::Current()->project().HasTag(j["tag"].get<std::string>())) {
        Error(ptr + "/tag", "tag \"" + j["tag"].get<std::string>() + "\" is not defined in project.json");
        ok = false;
      } else n.tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      // Stays -1 for a wrong type or a name that cannot be looked up, so the single range test
      // below catches those cases as well as numbers outside 0 to 31.
      int layer = -1;
      if (l.is_number_integer()) layer = l.get<int>();
      else if (l.is_string() && Engine::Current()) layer = Engine::Current()->project().NameToLayer(l.get<std::string>());
      if (layer < 0 || layer > 31) {
        Error(ptr + "/layer", "unknown layer " + engine::JsonExcerpt(l));
        ok = false;
      } else n.layer = layer;
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) { Error(ptr + "/active", "expected true or false"); ok = false; }
      else n.active = j["active"].get<bool>();
    }
    return ok;
  }

  bool CheckFields(const TypeInfo* type, const json& fields, const std::string& ptr, int baseUp, bool skipType) {
    bool ok = true;
    for (auto& [k, v] : fields.items()) {
      // A component definition keeps "type" among its fields, while an override has the type as
      // its key. In an override "type" is therefore looked up like other fields.
      if (skipType && k == "type") continue;
      const FieldInfo* f = type->FindField(k);
      if (!f) {
        Error(ptr + "/" + EscapePointerToken(k), "unknown field \"" + k + "\" of " + type->name);
        ok = false;
        continue;
      }
      // Each field gets its own context, so an error or a queued reference carries the pointer of
      // exactly that field.
      CheckContext ctx(*this, ptr + "/" + EscapePointerToken(k), baseUp);
      if (!f->check(v, ctx)) ok = false;
    }
    return ok;
  }

  bool ParseComponent(const json& c, const std::string& ptr, int baseUp, PrefabNode& n) {
    if (!c.is_object()) { Error(ptr, "expected a component object"); return false; }
    if (!c.contains("type") || !c["type"].is_string()) { Error(ptr, "a component needs \"type\""); return false; }
    const std::string tn = c["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(tn);
    if (!type) { Error(ptr + "/type", "unknown component type \"" + tn + "\""); return false; }
    if (!type->factory) { Error(ptr + "/type", "component type \"" + tn + "\" cannot be created"); return false; }
    if (tn == "Transform") { Error(ptr + "/type", "every object has its Transform; set position, rotation and scale on the object"); return false; }
    bool ok = CheckFields(type, c, ptr, baseUp, true);
    json values = c;
    // What remains are field names only, which lets PlanFields look up each key as a field.
    values.erase("type");
    // The first field set of the component. Overrides append further sets, and each remembers its
    // own file, pointer and reference base.
    n.components.push_back({type, {{std::move(values), baseUp, file, ptr}}});
    return ok;
  }

  // depth: how deep the node is below its file's top node (for reference bases).
  bool ParseNode(const json& j, const std::string& ptr, int depth, PrefabNode& n) {
    if (!j.is_object()) { Error(ptr, "expected an object node"); return false; }
    // Every later walk of the tree recurses per level; a runaway chain must stop here, not overflow the stack.
    if (depth > kMaxNodeDepth) {
      // At this depth the pointer itself is very long, so only its first 120 bytes are shown.
      Error(ptr.substr(0, 120) + "…", "objects nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
      return false;
    }
    static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                                  "children", "prefab", "overrides", "add"};
    bool ok = true;
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (const char* key : kKeys) known = known || k == key;
      if (!known) { Error(ptr + "/" + EscapePointerToken(k), "unknown key \"" + k + "\""); ok = false; }
    }
    // A node at depth 2 of a prefab climbs 2 levels to reach the file's top node. In a scene it
    // climbs 3, to the level above the top objects, where the first part of a path names one of
    // them.
    const int baseUp = depth + (isScene ? 1 : 0);
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) { Error(ptr + "/prefab", "expected a prefab name"); return false; }
      std::string name = j["prefab"].get<std::string>();
      // Shares the error list and the stack: a fault in the nested file also refuses this one, and
      // a file that nests itself through others is noticed.
      auto nested = lib.Load(name, errors, stack);
      if (!nested) { Error(ptr + "/prefab", "the nested prefab \"" + name + "\" cannot be used"); return false; }
      if (nested->isScene) { Error(ptr + "/prefab", "\"" + name + "\" is a scene, not a prefab"); return false; }
      // Takes a full copy, children and components included. The cached definition stays
      // untouched, and the keys handled below change or extend only this copy.
      n = nested->roots.front();
    } else if (j.contains("overrides") || j.contains("add")) {
      Error(ptr, "\"overrides\" and \"add\" need \"prefab\"");
      ok = false;
    }
    // With "prefab" the name from the nested root is kept. For the top node of a prefab file,
    // ParseJson later replaces this default by the file's name.
    if (!j.contains("prefab") && !j.contains("name")) n.name = "GameObject";
    // The call stands before "&& ok" on purpose: the other way round, an earlier failure would
    // skip it and its errors would go unreported.
    ok = ReadPlacement(j, ptr, n) && ok;
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) { Error(ptr + "/components", "expected a list of components"); ok = false; }
      else
        for (size_t i = 0; i < cs.size(); ++i)
          ok = ParseComponent(cs[i], ptr + "/components/" + std::to_string(i), baseUp, n) && ok;
    }
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array()) { Error(ptr + "/children", "expected a list of objects"); ok = false; }
      else
        for (size_t i = 0; i < ch.size(); ++i) {
          PrefabNode child;
          // The child's future index, set before parsing so that references inside it record the
          // right place. After a nested prefab with two children, the first child listed here gets
          // index 2.
          curChain.push_back(n.children.size());
          ok = ParseNode(ch[i], ptr + "/children/" + std::to_string(i), depth + 1, child) && ok;
          curChain.pop_back();
          n.children.push_back(std::move(child));
        }
    }
    // Runs after the node's own components and children, so a path can reach those too, but before
    // "add", so objects added below are out of its reach.
    if (j.contains("overrides")) ok = ApplyOverrides(j["overrides"], ptr + "/overrides", baseUp, n) && ok;
    if (j.contains("add")) {
      const json& add = j["add"];
      if (!add.is_object()) { Error(ptr + "/add", "expected an object of path to list of objects"); ok = false; }
      else
        for (auto& [path, list] : add.items()) {
          std::string p = ptr + "/add/" + EscapePointerToken(path);
          std::vector<size_t> indices;
          PrefabNode* target = FindNodeByPath(n, path, &indices);
          if (!target) { Error(p, "no object \"" + path + "\" in the nested prefab"); ok = false; continue; }
          if (!list.is_array()) { Error(p, "expected a list of objects"); ok = false; continue; }
          // A prefab nested at depth 1 with the path "Body/Wheel" has its target at depth 3, and
          // the added objects are parsed at depth 4. This keeps both the depth limit and the
          // reference bases right.
          int targetDepth = depth + PathDepth(path);
          for (size_t i = 0; i < list.size(); ++i) {
            PrefabNode child;
            const size_t chainSize = curChain.size();
            // Extends the chain down to the target and then to the new child's index, because
            // these objects are written at this node but live further down. The resize after
            // parsing undoes both steps.
            curChain.insert(curChain.end(), indices.begin(), indices.end());
            curChain.push_back(target->children.size());
            ok = ParseNode(list[i], p + "/" + std::to_string(i), targetDepth + 1, child) && ok;
            curChain.resize(chainSize);
            target->children.push_back(std::move(child));
          }
        }
    }
    return ok;
  }

  // Counts the levels a path goes down; "." stays in place and counts nothing, so "A/./B" gives 2.
  static int PathDepth(std::string_view path) {
    int d = 0;
    std::string_view part;
    while (SplitFirst(path, part))
      if (part != ".") ++d;
    return d;
  }

  // Applies changes to nodes in the copied tree. Placement values are overwritten at once, while
  // component fields are added as a later field set, because their references need this file's
  // base and not the nested file's.
  bool ApplyOverrides(const json& ov, const std::string& ptr, int baseUp, PrefabNode& n) {
    if (!ov.is_object()) { Error(ptr, "expected an object of path to changes"); return false; }
    bool ok = true;
    for (auto& [path, change] : ov.items()) {
      std::string p = ptr + "/" + EscapePointerToken(path);
      std::vector<size_t> indices;
      PrefabNode* target = FindNodeByPath(n, path, &indices);
      if (!target) { Error(p, "no object \"" + path + "\" in the nested prefab"); ok = false; continue; }
      // References in the override are checked from the overridden object.
      const size_t chainSize = curChain.size();
      curChain.insert(curChain.end(), indices.begin(), indices.end());
      // The destructor trims the chain at the end of each pass, including those left early by
      // continue.
      struct Restore { std::vector<size_t>& c; size_t n; ~Restore() { c.resize(n); } } restore{curChain, chainSize};
      if (!change.is_object()) { Error(p, "expected an object of changes"); ok = false; continue; }
      for (auto& [k, v] : change.items()) {
        // Both keys are handled further down; the loop only rejects unknown ones.
        if (k == "components" || k == "addComponents") continue;
        if (k != "name" && k != "tag" && k != "layer" && k != "active" && k != "position" && k != "rotation" && k != "scale") {
          Error(p + "/" + EscapePointerToken(k), "unknown key \"" + k + "\" in an override");
          ok = false;
        }
      }
      ok = ReadPlacement(change, p, *target) && ok;
      // New components go in first, so "components" in the same override can already set fields on
      // them.
      if (change.contains("addComponents")) {
        const json& add = change["addComponents"];
        if (!add.is_array()) { Error(p + "/addComponents", "expected a list of components"); ok = false; }
        else
          for (size_t i = 0; i < add.size(); ++i)
            ok = ParseComponent(add[i], p + "/addComponents/" + std::to_string(i), baseUp + PathDepth(path), *target) && ok;
      }
      if (!change.contains("components")) continue;
      const json& comps = change["components"];
      if (!comps.is_object()) { Error(p + "/components", "expected an object of component type to fields"); ok = false; continue; }
      // The climb grows by the path's depth so that it still ends at this file's base. With the
      // prefab nested at depth 1 of a scene, baseUp is 2, and fields on "Body/Wheel" climb 4
      // levels to the scene level.
      int fieldBase = baseUp + PathDepth(path);
      for (auto& [typeName, fields] : comps.items()) {
        std::string cp = p + "/components/" + EscapePointerToken(typeName);
        PrefabNode::ComponentDef* cd = nullptr;
        // If the object has several components of this type, the first one is changed.
        for (auto& c : target->components)
          if (c.type->name == typeName) { cd = &c; break; }
        if (!cd) { Error(cp, "the object has no " + typeName + " to override"); ok = false; continue; }
        if (!fields.is_object()) { Error(cp, "expected an object of fields"); ok = false; continue; }
        ok = CheckFields(cd->type, fields, cp, fieldBase, false) && ok;
        // Kept apart from the earlier sets instead of merged, since one field's error location and
        // reference base may come from a different file than its neighbor's.
        cd->fieldSets.push_back({fields, fieldBase, file, cp});
      }
    }
    return ok;
  }

  // Reference paths are checked against the finished tree.
  bool CheckRefs(const std::vector<PrefabNode>& tops) {
    bool ok = true;
    for (auto& r : refs) {
      if (r.topIndex >= tops.size()) continue;
      // Rebuilds the line of ancestors from the stored indices. The pointers are good here because
      // the tree no longer changes.
      std::vector<const PrefabNode*> chain{&tops[r.topIndex]};
      for (size_t idx : r.indexChain) {
        if (idx >= chain.back()->children.size()) break;
        chain.push_back(&chain.back()->children[idx]);
      }
      int up = r.baseUp;
      const PrefabNode* base = nullptr;
      bool sceneBase = false;
      // For a chain of top, A and B, climbing 2 gives chain[0], the top. Climbing 3 leaves the
      // tree and means the scene level, where there is no node to start from.
      if (up < int(chain.size())) base = chain[chain.size() - 1 - size_t(up)];
      else sceneBase = true;
      std::string_view path = r.path;
      std::string_view part;
      const PrefabNode* cur = base;
      bool found = true;
      if (sceneBase) {
        // An empty path at scene level names no object and counts as dangling, whereas from a node
        // it means the node itself.
        if (!SplitFirst(path, part)) { found = false; }
        else {
          cur = nullptr;
          for (auto& t : tops)
            if (t.name == part) { cur = &t; break; }
          found = cur != nullptr;
        }
      }
      while (found && SplitFirst(path, part)) {
        if (part == ".") continue;
        cur = FindChildNode(*cur, part);
        found = cur != nullptr;
      }
      if (!found) {
        Error(r.pointer, "dangling reference \"" + r.path + "\"");
        ok = false;
      }
    }
    return ok;
  }
};

namespace {
// Walks without recursion: a level of many objects is wide, and a chain is at most kMaxNodeDepth deep anyway.
void PlanFields(std::vector<PrefabNode>& roots) {
  std::vector<PrefabNode*> todo;
  for (auto& r : roots) todo.push_back(&r);
  while (!todo.empty()) {
    PrefabNode* n = todo.back();
    todo.pop_back();
    for (auto& cd : n->components) {
      // A component copied from a nested prefab brings that definition's plan, whose pointers lead
      // into the other definition; it must be rebuilt from this copy's own sets.
      cd.plan.clear();
      const auto& sets = cd.fieldSets;
      for (size_t si = 0; si < sets.size(); ++si)
        for (auto it = sets[si].values.begin(); it != sets[si].values.end(); ++it) {
          // The last set naming a field wins, and earlier values are left out. With sets {mass: 1,
          // drag: 2} and {mass: 5}, the plan takes drag = 2 from the first and mass = 5 from the
          // second.
          bool overridden = false;
          for (size_t later = si + 1; later < sets.size() && !overridden; ++later)
            overridden = sets[later].values.contains(it.key());
          if (overridden) continue;
          const FieldInfo* f = cd.type->FindField(it.key());
          if (!f) continue;  // reported when parsed
          // The pointers lead into this component's own fieldSets, so the sets must not change,
          // and the definition must stay alive, while the plan is in use.
          cd.plan.push_back({f, &it.value(), &sets[si], &it.key()});
        }
    }
    for (auto& c : n->children) todo.push_back(&c);
  }
}
}  // namespace

PrefabLibrary::PrefabLibrary(std::filesystem::path assetsDir) : m_assets(std::move(assetsDir)) {}

void PrefabLibrary::Scan() {
  // Both maps are emptied, so changed files are parsed again on the next request. Definitions
  // already handed out live on through their shared pointers.
  m_files.clear();
  m_cache.clear();
  if (m_assets.empty() || !std::filesystem::exists(m_assets)) return;
  for (auto& e : std::filesystem::recursive_directory_iterator(m_assets)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    if (e.path().filename() == "project.json") continue;
    // The name is the file name without folder or extension, so files of the same name in two
    // folders clash.
    std::string name = e.path().stem().string();
    auto [it, inserted] = m_files.emplace(name, e.path());
    if (!inserted)
      spdlog::error("{}: a prefab named \"{}\" is also in {}; the first one found is used", e.path().string(), name,
                    it->second.string());
  }
}

bool PrefabLibrary::Exists(const std::string& name) const { return m_files.count(name) || m_cache.count(name); }

std::filesystem::path PrefabLibrary::FileOf(const std::string& name) const {
  auto it = m_files.find(name);
  return it == m_files.end() ? std::filesystem::path() : it->second;
}

std::vector<std::string> PrefabLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [n, p] : m_files) out.push_back(n);
  for (auto& [n, d] : m_cache)
    if (!m_files.count(n)) out.push_back(n);
  return out;
}

// Entry point with an empty nesting stack. Errors go to the caller's list if there is one, and
// otherwise to the log.
std::shared_ptr<const PrefabDef> PrefabLibrary::Get(const std::string& name, std::vector<std::string>* errors) {
  std::vector<std::string> local;
  std::vector<std::string> stack;
  auto def = Load(name, errors ? *errors : local, stack);
  if (!errors)
    for (auto& e : local) spdlog::error("{}", e);
  return def;
}

std::shared_ptr<const PrefabDef> PrefabLibrary::Load(const std::string& name, std::vector<std::string>& errors,
                                                     std::vector<std::string>& stack) {
  // A file still being loaded is not in the cache yet, so this shortcut cannot hide a cycle.
  // Failures are not cached either: a later request parses the file and reports its errors again.
  if (auto it = m_cache.find(name); it != m_cache.end()) return it->second;
  auto fit = m_files.find(name);
  if (fit == m_files.end()) {
    errors.push_back(m_assets.string() + ": no prefab or scene named \"" + name + "\"");
    return nullptr;
  }
  // If A nests B and B nests A, the stack holds A and B when A is asked for again, and the message
  // reads "A → B → A".
  for (auto& s : stack)
    if (s == name) {
      std::string cycle;
      for (auto& x : stack) cycle += x + " → ";
      errors.push_back(fit->second.string() + ": nesting cycle " + cycle + name);
      return nullptr;
    }
  std::ifstream in(fit->second);
  if (!in) {
    errors.push_back(fit->second.string() + ": cannot be read");
    return nullptr;
  }
  json j;
  try {
    j = json::parse(in);
  } catch (const json::parse_error& e) {
    errors.push_back(fit->second.string() + ": broken JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    return nullptr;
  } catch (const json::exception& e) {  // valid JSON the reader cannot hold: a number beyond a double's range
    errors.push_back(fit->second.string() + ": " + e.what());
    return nullptr;
  }
  if (!WithinDepth(j, kMaxJsonDepth)) {
    errors.push_back(fit->second.string() + ": values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return nullptr;
  }
  // The name is on the stack exactly while its content is parsed. A leftover entry would make a
  // second use of the same prefab look like a cycle.
  stack.push_back(name);
  auto def = ParseJson(j, name, fit->second.string(), errors, stack);
  stack.pop_back();
  if (def) m_cache[name] = def;
  return def;
}

// Parses text that need not exist as a file. The result is not added to the cache, but prefabs
// nested in it are loaded through the library as usual.
std::shared_ptr<const PrefabDef> PrefabLibrary::Parse(const std::string& text, const std::string& virtualFile,
                                                      std::vector<std::string>& errors) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    errors.push_back(virtualFile + ": broken JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    return nullptr;
  } catch (const json::exception& e) {
    errors.push_back(virtualFile + ": " + e.what());
    return nullptr;
  }
  if (!WithinDepth(j, kMaxJsonDepth)) {
    errors.push_back(virtualFile + ": values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return nullptr;
  }
  std::vector<std::string> stack;
  std::string name = std::filesystem::path(virtualFile).stem().string();
  return ParseJson(j, name, virtualFile, errors, stack);
}

std::shared_ptr<const PrefabDef> PrefabLibrary::ParseJson(const json& j, const std::string& name, const std::string& file,
                                                          std::vector<std::string>& errors, std::vector<std::string>& stack) {
  // The list may already hold errors from the caller or an enclosing file; only those added from
  // here on refuse this definition.
  size_t before = errors.size();
  auto def = std::make_shared<PrefabDef>();
  def->name = name;
  def->file = file;
  PrefabParser p{*this, file, false, errors, stack, {}, {}, 0};
  // A top-level "objects" key is what makes a file a scene; any other content is read as a single
  // prefab node.
  if (j.is_object() && j.contains("objects")) {
    def->isScene = true;
    // Must be set before any node is parsed, because ParseNode derives the reference bases from
    // it.
    p.isScene = true;
    for (auto& [k, v] : j.items())
      if (k != "objects" && k != "scene") p.Error("/" + EscapePointerToken(k), "unknown key \"" + k + "\" in a scene file");
    const json& objs = j["objects"];
    if (!objs.is_array()) p.Error("/objects", "expected a list of objects");
    else
      for (size_t i = 0; i < objs.size(); ++i) {
        PrefabNode n;
        p.curTop = i;
        // The return value is not needed: the growth of the error list decides below.
        p.ParseNode(objs[i], "/objects/" + std::to_string(i), 0, n);
        def->roots.push_back(std::move(n));
      }
  } else {
    PrefabNode n;
    p.ParseNode(j, "", 0, n);
    // An unnamed prefab takes the file's name in place of the default that ParseNode gave it,
    // while one built on another prefab keeps the nested root's name.
    if (!j.contains("name") && !j.contains("prefab")) n.name = name;
    def->roots.push_back(std::move(n));
  }
  // Has to come before the error count is compared, so that dangling references also refuse the
  // file.
  p.CheckRefs(def->roots);
  if (errors.size() != before) return nullptr;
  // Comes last because the plans point into the nodes, which are now in their final place.
  PlanFields(def->roots);
  return def;
}

// ---- instantiation

namespace {

// The context for reading values into live components. Begin must precede each read, since errors
// and queued references take their location from the field set there.
class InstantiateContext final : public FieldReadContext {
 public:
  InstantiateContext(std::vector<std::string>& errors, const std::vector<GameObject*>& tops)
      : m_errors(errors), m_tops(tops) {}
  /// `depth`: how many levels `object` is below its top object (the chain of bases a reference can start from).
  void Begin(const PrefabNode::FieldSet* set, const std::string& field, GameObject* object, int depth) {
    m_set = set;
    m_field = &field;
    m_object = object;
    m_depth = depth;
  }
  void Error(const std::string& problem) override {
    m_errors.push_back((m_set ? m_set->file + ":" + m_set->pointer + "/" + *m_field : std::string("?")) + ": " + problem);
  }
  void ResolveLater(const nlohmann::json& refJson, std::function<void(GameObject*)> resolve) override {
    // The target may not have its own fields yet, so only the starting point and the callback are
    // stored until ResolveAll.
    m_pending.push_back({refJson["ref"].get<std::string>(), m_set, m_field, m_object, m_depth, std::move(resolve)});
  }
  // The name was already checked by CheckContext when the file was parsed.
  bool CheckPrefab(const std::string&) override { return true; }

  void ResolveAll() {
    for (size_t i = 0; i < m_pending.size(); ++i) {
      auto& p = m_pending[i];
      // Restores the field this reference came from, so that Error names the right file and
      // pointer and not those of the last field read.
      m_set = p.set;
      m_field = p.field;
      GameObject* target = Lookup(p);
      if (!target) Error("dangling reference \"" + p.path + "\"");
      // The callback runs even when the lookup failed, so it has to accept nullptr.
      p.resolve(target);
    }
    m_pending.clear();
  }

 private:
  struct Pending {
    std::string path;
    const PrefabNode::FieldSet* set;
    const std::string* field;  // a key of the definition's values, which outlive the instantiation
    GameObject* object;
    int depth;
    std::function<void(GameObject*)> resolve;
  };
  GameObject* Lookup(const Pending& p) {
    // Repeats the walk of CheckRefs on live objects. At depth 2 a climb of 2 reaches the top
    // object, and a climb of 3 searches the top objects by name. It never climbs past the top, so
    // a parent given to InstantiateDef is not mistaken for a base.
    int up = p.set->baseUp;
    std::string_view path = p.path;
    std::string_view part;
    Transform* cur = nullptr;
    if (up <= p.depth) {
      cur = p.object->transform();
      for (int i = 0; i < up; ++i) cur = cur->parent();
    } else {
      if (!SplitFirst(path, part)) return nullptr;
      for (GameObject* t : m_tops)
        if (t->name() == part) { cur = t->transform(); break; }
      if (!cur) return nullptr;
    }
    while (SplitFirst(path, part)) {
      if (part == ".") continue;
      Transform* next = nullptr;
      for (Transform* c : cur->children())
        if (c->gameObject()->name() == part) { next = c; break; }
      if (!next) return nullptr;
      cur = next;
    }
    return cur->gameObject();
  }

  std::vector<std::string>& m_errors;
  // Refers to the caller's list, which must be complete before ResolveAll and outlive this
  // context.
  const std::vector<GameObject*>& m_tops;
  std::vector<Pending> m_pending;
  const PrefabNode::FieldSet* m_set = nullptr;
  const std::string* m_field = nullptr;
  GameObject* m_object = nullptr;
  int m_depth = 0;
};

}  // namespace

// An object made from a node, with the component made for each of the node's definitions (nullptr: refused).
struct Made {
  // Recorded per node by Build, so that the field pass can pair each object with its definition
  // without walking the tree again.
  GameObject* go;
  const PrefabNode* node;
  size_t firstComp;  // its components' place in the instantiation's one list
  int depth;         // levels below its top object
};

class PrefabInstantiator {
 public:
  // Creates one object and its components, then recurses into the children. No fields are read
  // here, because references may lead to objects that are not built yet.
  static GameObject* Build(const PrefabNode& n, Scene* scene, Transform* parent, int depth, std::vector<Made>& made,
                           std::vector<Component*>& comps) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(n.name));
    GameObject* go = owned.get();
    go->m_built = false;
    go->m_tag = n.tag;
    go->m_layer = n.layer;
    go->m_activeSelf = n.active;
    // The scene takes ownership here; from now on go is a plain pointer to an object the scene
    // holds.
    scene->Adopt(std::move(owned));
    Transform* t = go->transform();
    t->m_localPosition = n.position;
    t->m_localRotation = n.rotation;
    t->m_localScale = n.scale;
    if (parent) {
      t->m_parent = parent;
      parent->m_children.push_back(t);
    }
    // The local values and the parent link were written directly to the members, so the transform
    // has to be marked by hand.
    t->MarkDirty();
    go->m_components.reserve(1 + n.components.size());
    // Taken before the components are made, so comps.size() is where this node's run begins. The
    // run stays unbroken because the children are built only after the loop.
    made.push_back({go, &n, comps.size(), depth});
    for (auto& cd : n.components) {
      auto c = TypeRegistry::Get().Create(cd.type);
      Component* fresh = c.get();
      // A second single-instance component is refused (the object keeps its first); its fields go nowhere.
      comps.push_back(go->Attach(std::move(c), cd.type) == fresh ? fresh : nullptr);
    }
    t->m_children.reserve(n.children.size());
    for (auto& child : n.children) Build(child, scene, t, depth + 1, made, comps);
    return go;
  }
  static void Finish(GameObject* go) { go->m_built = true; }
  static void Activate(GameObject* root) {
    Transform* p = root->transform()->parent();
    // An object without a parent is treated as if its parent were active.
    root->RecomputeActive(p ? p->gameObject()->activeInHierarchy() : true, true);
  }
};

std::vector<GameObject*> InstantiateDef(const PrefabDef& def, Scene* scene, Transform* parent, std::vector<std::string>& errors) {
  std::vector<GameObject*> tops;
  std::vector<Made> made;
  std::vector<Component*> comps;
  // The parent decides the scene; the scene argument matters only when there is no parent.
  if (parent) scene = parent->gameObject()->scene();
  for (auto& root : def.roots) tops.push_back(PrefabInstantiator::Build(root, scene, parent, 0, made, comps));
  InstantiateContext ctx(errors, tops);
  for (size_t i = 0; i < made.size(); ++i) {
    const Made& m = made[i];
    const PrefabNode* node = m.node;
    for (size_t k = 0; k < node->components.size(); ++k) {
      Component* c = comps[m.firstComp + k];
      // The refused component is reported and its fields are skipped, while the rest of the object
      // is still filled in.
      if (!c) {
        errors.push_back(m.go->Path() + ": a second " + node->components[k].type->name +
                         " on one object is not allowed; the first one stays");
        continue;
      }
      // Each field is read once, from the last file that sets it: reading a list twice would leave the first
      // read's pending references pointing into storage the second read replaced.
      for (const PrefabNode::Assignment& a : node->components[k].plan) {
        ctx.Begin(a.set, *a.key, m.go, m.depth);
        a.field->read(c, *a.value, ctx);
      }
    }
  }
  // By now all objects exist and all planned fields have been read, so a reference can lead to an
  // object that comes later in the tree.
  ctx.ResolveAll();
  for (auto& m : made) PrefabInstantiator::Finish(m.go);
  if (Engine* e = Engine::Current()) e->TouchWorld();
  // Activation is the last step, so whatever it triggers finds fields and references in place. The
  // objects are returned even if errors were added, so callers have to look at the list
  // themselves.
  for (GameObject* t : tops) PrefabInstantiator::Activate(t);
  return tops;
}

}  // namespace engine
