/*
 * Keeps a registry of component types with their fields and methods, so that components can be
 * created and their members found by name. Add files each TypeInfo under its name and its C++
 * type; the next Find or All runs Link, which sets the base pointers that IsA, FindField,
 * FindMethod and AllFields walk. Those walks see no inherited members until linking has happened,
 * so a TypeInfo should be obtained through the registry's lookups. The colour codec at the end
 * turns JSON values into Color fields.
 */
#include "engine/core/Reflection.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/JsonExcerpt.h"

namespace engine {

void detail::AddField(TypeInfo& info, std::string&& name, std::string&& typeName, FieldInfo::ReadFn&& read,
                      FieldInfo::WriteFn&& write, FieldInfo::CheckFn&& check) {
  info.ownFields.push_back({std::move(name), std::move(typeName), std::move(read), std::move(write), std::move(check)});
}

void detail::AddMethod(TypeInfo& info, std::string&& name, size_t argIndex,
                       std::function<void(Component*, const MethodArg&)>&& call) {
  info.ownMethods.push_back({std::move(name), argIndex, std::move(call)});
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == other) return true;
  return false;
}

// The search climbs from the type to its bases, so a subclass field hides a base field of the same
// name. FindMethod works alike.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->ownFields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->ownMethods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->ownFields) out.push_back(&f);
  return out;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

// The first type to claim a name keeps it; a second is logged and dropped. The maps hold plain
// pointers to objects that m_types owns, so they are filled before t is moved away.
void TypeRegistry::Add(std::unique_ptr<TypeInfo> t) {
  if (m_byName.count(t->name)) {
    spdlog::error("component type \"{}\" is registered twice", t->name);
    return;
  }
  t->index = uint32_t(m_types.size());
  m_byName[t->name] = t.get();
  m_byType[t->type] = t.get();
  m_types.push_back(std::move(t));
  // A later type may be the base that an already linked one lacked, so the next lookup links
  // again.
  m_linked = false;
}

void TypeRegistry::Link() {
  if (m_linked) return;
  // Registration order across files is unknown, so bases are linked on first use. A base that is not reflected
  // itself (a template such as Singleton<T>) stands for Behaviour or Component.
  TypeInfo* behaviour = m_byName.count("Behaviour") ? m_byName["Behaviour"] : nullptr;
  TypeInfo* component = m_byName.count("Component") ? m_byName["Component"] : nullptr;
  for (auto& t : m_types) {
    // Component is reflected with itself as its base; linking it so would make a failed search up
    // the bases loop forever.
    if (t.get() == component) continue;
    auto it = m_byType.find(t->baseType);
    if (it != m_byType.end() && it->second != t.get())
      t->base = it->second;
    else
      t->base = t->isBehaviour && t.get() != behaviour ? behaviour : component;
  }
  m_linked = true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Link();
  auto it = m_byName.find(std::string(name));
  return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) {
  Link();
  auto it = m_byType.find(t);
  return it == m_byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo* t) {
  if (!t || !t->factory) return nullptr;
  auto c = t->factory();
  c->m_type = t;
  return c;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  Link();
  std::vector<const TypeInfo*> out;
  for (auto& t : m_types) out.push_back(t.get());
  return out;
}

Component* FindComponentOfType(GameObject* go, const std::type_info& type) {
  const TypeInfo* t = TypeRegistry::Get().Find(std::type_index(type));
  for (auto& c : go->components()) {
    // An unregistered type has no isInstance test, so it matches just a component whose exact
    // dynamic type is the one asked for, not a subclass.
    if (t ? t->isInstance(c.get()) : std::type_index(typeid(*c)) == std::type_index(type)) return c.get();
  }
  return nullptr;
}

std::string ObjectPathForRef(const Object* o) {
  if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject() ? c->gameObject()->Path() : "";
  return "";
}

bool FieldCodec<Color>::Read(Color& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        float ch[4] = {1, 1, 1, 1};
        bool ok = true;
        // Each step reads one pair of digits after the '#'. "#FF8000" runs three steps and gives
        // 1, 128/255 (about 0.502) and 0, while alpha keeps its preset 1; nine characters add a
        // fourth step for alpha.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
          int hi = hex(s[1 + i * 2]), lo = hex(s[2 + i * 2]);
          if (hi < 0 || lo < 0) { ok = false; break; }
          ch[i] = float(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
          // v is assigned only once all pairs have parsed, so bad input leaves the old colour in
          // place.
          v = {ch[0], ch[1], ch[2], ch[3]};
          return true;
        }
      }
    }
    ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + engine::JsonExcerpt(j));
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        ctx.Error("expected a colour as numbers 0..1, got " + engine::JsonExcerpt(j));
        return false;
      }
      ch[i] = j[i].get<float>();
    }
    v = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  ctx.Error("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + engine::JsonExcerpt(j));
  return false;
}

GAPCAR_REFLECT(engine::Component, engine::Component) {}
GAPCAR_REFLECT(engine::Behaviour, engine::Component) {
  // Registered with a getter and setter, so that writing "enabled" goes through SetEnabled.
  t.Property<bool>("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}

}  // namespace engine
