/*
 * Reaches components through their reflected names, so callers need no header of the component's
 * class. A null target returns false without a log, while a method or field name that cannot be
 * resolved goes through WarnOnce and also returns false. Field writes hand the JSON value to the
 * field's own reader together with a ValueContext, which logs problems and remembers that one
 * occurred.
 */
#include "game/flow/ByName.h"

#include <set>
#include <string>

#include "engine/tween/ContentEvent.h"

namespace flow {

namespace {

void WarnOnce(const std::string& what) {
  static std::set<std::string> warned;
  // The text includes the object path, so the same missing name on objects with different paths is
  // logged for each path.
  if (warned.insert(what).second) spdlog::warn("{}; the call is skipped", what);
}

// Plain values need no references, so problems are the only thing the loader's context is asked for.
class ValueContext : public engine::FieldReadContext {
 public:
  explicit ValueContext(std::string place) : m_place(std::move(place)) {}
  void Error(const std::string& problem) override {
    spdlog::error("{}: {}", m_place, problem);
    ok = false;
  }
  void ResolveLater(const nlohmann::json&, std::function<void(engine::GameObject*)>) override {
    Error("a reference cannot be written by name");
  }
  bool CheckPrefab(const std::string&) override { return true; }
  bool ok = true;

 private:
  std::string m_place;
};

}  // namespace

bool CallByName(engine::Component* target, std::string_view method, engine::MethodArg arg) {
  if (!target) return false;
  const engine::MethodInfo* m = nullptr;
  engine::Component* owner = engine::FindMethodOwner(target->gameObject(), method, &m);
  if (!owner || !m) {
    WarnOnce(target->gameObject()->Path() + " has no operation " + std::string(method));
    return false;
  }
  m->call(owner, arg);
  return true;
}

engine::Component* FindByTypeName(std::string_view typeName) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  engine::Component* found = nullptr;
  e->ForEachObject([&](engine::GameObject* go) {
    // The callback has no way to end the walk, so once a match is found the remaining objects just
    // return here.
    if (found || go->IsDestroyQueued() || !go->activeInHierarchy()) return;
    found = go->GetComponent(typeName);
  });
  return found;
}

bool SetFieldByName(engine::Component* target, std::string_view field, const nlohmann::json& value) {
  if (!target) return false;
  const engine::TypeInfo* type = target->GetTypeInfo();
  const engine::FieldInfo* f = type ? type->FindField(field) : nullptr;
  if (!f) {
    WarnOnce(target->gameObject()->Path() + " has no field " + std::string(field));
    return false;
  }
  ValueContext ctx(target->gameObject()->Path() + ":" + std::string(field));
  // Both must hold: a problem reported through Error fails the write even if the reader returns
  // true.
  return f->read(target, value, ctx) && ctx.ok;
}

}  // namespace flow
