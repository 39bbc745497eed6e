/*
 * Reads method calls bound in content and runs them when an event fires. Reading has two stages:
 * the shape of the JSON is checked at once, while the target object, its method and the kind of
 * argument are checked in a callback once references can be resolved. Firing looks the method up
 * by name again, with the same FindMethodOwner search that the check used.
 */
#include "engine/tween/ContentEvent.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine {

// Searches in component order, so the first match wins when several components share a method
// name. `method` is written only on success.
Component* FindMethodOwner(GameObject* go, std::string_view name, const MethodInfo** method) {
  if (!go) return nullptr;
  for (const auto& c : go->components()) {
    const TypeInfo* type = c->GetTypeInfo();
    if (!type) continue;
    if (const MethodInfo* m = type->FindMethod(name)) {
      if (method) *method = m;
      return c.get();
    }
  }
  return nullptr;
}

// A target that is gone gives false without a log line; a missing method is logged.
bool ContentCall::Invoke() const {
  GameObject* go = target.Get();
  if (!go) return false;
  const MethodInfo* m = nullptr;
  Component* c = FindMethodOwner(go, method, &m);
  if (!c) {
    spdlog::error("{}: no component has a method '{}'; the bound call is skipped", go->Path(), method);
    return false;
  }
  // The argument goes in as stored. The int to float conversion belongs to reading, so a call
  // built in code must already hold the kind the method takes.
  m->call(c, arg);
  return true;
}

// Results of the bound calls are ignored, so one that fails does not stop the rest. The listener
// count is read anew on each pass, so a listener added meanwhile runs in this same firing.
void ContentEvent::Invoke() const {
  for (size_t i = 0; i < calls.size(); ++i) calls[i].Invoke();
  // By index and by copy: a listener may add listeners (growing the list) or remove them all.
  for (size_t i = 0; i < m_listeners.size(); ++i) {
    auto f = m_listeners[i];
    if (f) f();
  }
}

namespace {

// Integers are tested before numbers because is_number() holds for both: 3 becomes an int, 3.0 a
// float.
bool ReadArg(MethodArg& arg, const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_boolean())
    arg = j.get<bool>();
  else if (j.is_number_integer())
    arg = j.get<int>();
  else if (j.is_number())
    arg = j.get<float>();
  else if (j.is_string())
    arg = j.get<std::string>();
  else {
    ctx.Error("a call's \"arg\" must be a number, a string or true/false, got " + j.dump());
    return false;
  }
  return true;
}

// The index is the position in the MethodArg variant: 1 int, 2 float, 3 string, 4 bool, the same
// as in Write below.
const char* ArgKind(size_t index) {
  switch (index) {
    case 1:
      return "an integer";
    case 2:
      return "a number";
    case 3:
      return "a string";
    case 4:
      return "true or false";
    default:
      return "nothing";
  }
}

}  // namespace

// True means the JSON is well formed; a wrong method or argument kind is reported later through
// `ctx`.
bool FieldCodec<ContentCall>::Read(ContentCall& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string()) {
    ctx.Error("expected a call {\"target\": {\"ref\": \"path\"}, \"method\": \"Name\"}, got " + j.dump());
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
      ctx.Error("unknown key \"" + it.key() + "\" in a call (expected target, method, arg)");
      return false;
    }
  const auto& t = j["target"];
  if (!t.is_object() || !t.contains("ref") || !t["ref"].is_string()) {
    ctx.Error("a call's target must be a reference {\"ref\": \"path\"}, got " + t.dump());
    return false;
  }
  v.method = j["method"].get<std::string>();
  v.arg = {};
  if (j.contains("arg") && !ReadArg(v.arg, j["arg"], ctx)) return false;
  // The callback keeps the address of `v` and a reference to `ctx`, so both must stay alive and in
  // place until references are resolved.
  ContentCall* out = &v;
  ctx.ResolveLater(t, [out, &ctx](GameObject* go) {
    if (!go) return;
    out->target = go;
    const MethodInfo* m = nullptr;
    if (!FindMethodOwner(go, out->method, &m)) {
      ctx.Error("no component of \"" + go->Path() + "\" has a method \"" + out->method + "\"");
      return;
    }
    // Index 0 means no "arg" was given, which is accepted here whatever the method takes.
    size_t given = out->arg.index();
    // An int literal may feed a float parameter.
    if (given == 1 && m->argIndex == 2) {
      out->arg = float(std::get<int>(out->arg));
      given = 2;
    }
    if (given != 0 && given != m->argIndex)
      ctx.Error("method \"" + out->method + "\" takes " + ArgKind(m->argIndex) + ", but the call gives " +
                ArgKind(given));
  });
  return true;
}

// A call without an argument is written without "arg", so it reads back the same way.
nlohmann::json FieldCodec<ContentCall>::Write(const ContentCall& v) {
  nlohmann::json j = {{"target", FieldCodec<Ref<GameObject>>::Write(v.target)}, {"method", v.method}};
  switch (v.arg.index()) {
    case 1:
      j["arg"] = std::get<int>(v.arg);
      break;
    case 2:
      j["arg"] = std::get<float>(v.arg);
      break;
    case 3:
      j["arg"] = std::get<std::string>(v.arg);
      break;
    case 4:
      j["arg"] = std::get<bool>(v.arg);
      break;
    default:
      break;
  }
  return j;
}

}  // namespace engine
