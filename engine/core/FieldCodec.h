#pragma once
/// How a field's value is read from content JSON and written back. Specialise FieldCodec<T> for new types
/// (engine modules do so for their assets). Read reports problems through the context, which knows the place.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonExcerpt.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;
struct TypeInfo;

/// A reference to a prefab by name, resolved through Resources when used.
struct PrefabRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const PrefabRef&) const = default;
};

/// What a codec may ask while reading: report a problem at the current place, and resolve references to
/// objects of the prefab or scene being loaded once all of them exist.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  /// Records a content problem at the field being read (the place is added by the loader).
  virtual void Error(const std::string& problem) = 0;
  /// Runs `resolve` when every object of the load exists, with the object `path` names (nullptr if none;
  /// the loader has reported a dangling path then).
  virtual void ResolveLater(const nlohmann::json& refJson, std::function<void(GameObject*)> resolve) = 0;
  /// Checks that a prefab name exists; false (and an error) when not.
  virtual bool CheckPrefab(const std::string& name) = 0;
};

/// Finds the first component of the given registered type on an object (nullptr when none).
Component* FindComponentOfType(GameObject* go, const std::type_info& type);

template <class T, class Enable = void>
struct FieldCodec;  // unsupported field type: no definition, so registration fails to compile

namespace detail {
inline std::string JsonKind(const nlohmann::json& j) {
  return std::string(j.type_name());
}
template <size_t N>
bool ReadFloats(const nlohmann::json& j, float (&out)[N], FieldReadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != N) {
    ctx.Error(std::string("expected ") + what + " as an array of " + std::to_string(N) + " numbers, got " + engine::JsonExcerpt(j));
    return false;
  }
  for (size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) {
      ctx.Error(std::string("expected ") + what + " as an array of numbers, got " + engine::JsonExcerpt(j));
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static bool Read(bool& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_boolean()) { ctx.Error("expected true or false, got " + engine::JsonExcerpt(j)); return false; }
    v = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Name() { return "int"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_number_integer()) { ctx.Error("expected an integer, got " + engine::JsonExcerpt(j)); return false; }
    v = j.get<T>();
    return true;
  }
  static nlohmann::json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Name() { return "float"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_number()) { ctx.Error("expected a number, got " + engine::JsonExcerpt(j)); return false; }
    v = j.get<T>();
    return true;
  }
  static nlohmann::json Write(T v) { return v; }
};

/// Enumerations are stored as their integer values.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Name() { return "enum"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_number_integer()) { ctx.Error("expected an enumeration value (integer), got " + engine::JsonExcerpt(j)); return false; }
    v = static_cast<T>(j.get<int>());
    return true;
  }
  static nlohmann::json Write(T v) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static bool Read(std::string& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_string()) { ctx.Error("expected a string, got " + engine::JsonExcerpt(j)); return false; }
    v = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static std::string Name() { return "Vec2"; }
  static bool Read(Vec2& v, const nlohmann::json& j, FieldReadContext& ctx) {
    float f[2];
    if (!detail::ReadFloats(j, f, ctx, "a 2-vector")) return false;
    v = {f[0], f[1]};
    return true;
  }
  static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static std::string Name() { return "Vec3"; }
  static bool Read(Vec3& v, const nlohmann::json& j, FieldReadContext& ctx) {
    float f[3];
    if (!detail::ReadFloats(j, f, ctx, "a 3-vector")) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Vec4> {
  static std::string Name() { return "Vec4"; }
  static bool Read(Vec4& v, const nlohmann::json& j, FieldReadContext& ctx) {
    float f[4];
    if (!detail::ReadFloats(j, f, ctx, "a 4-vector")) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static nlohmann::json Write(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static std::string Name() { return "rotation"; }
  static bool Read(Quat& v, const nlohmann::json& j, FieldReadContext& ctx) {
    float f[3];
    if (!detail::ReadFloats(j, f, ctx, "Euler angles")) return false;
    v = Quat::Euler(f[0], f[1], f[2]);
    return true;
  }
  static nlohmann::json Write(Quat q) {
    Vec3 e = q.EulerAngles();
    return {e.x, e.y, e.z};
  }
};

/// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
  static std::string Name() { return "Color"; }
  static bool Read(Color& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

template <>
struct FieldCodec<PrefabRef> {
  static std::string Name() { return "prefab"; }
  static bool Read(PrefabRef& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) { v = {}; return true; }
    if (!j.is_string()) { ctx.Error("expected a prefab name, got " + engine::JsonExcerpt(j)); return false; }
    v.name = j.get<std::string>();
    return ctx.CheckPrefab(v.name);
  }
  static nlohmann::json Write(const PrefabRef& v) { return v.name.empty() ? nlohmann::json() : nlohmann::json(v.name); }
};

/// References to objects and components: {"ref": "Path/From/Root"} or null. A component reference picks the
/// first component of the field's type on that object.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Name() { return "reference"; }
  static bool Read(Ref<T>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return true;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
      ctx.Error("expected a reference {\"ref\": \"path\"} or null, got " + engine::JsonExcerpt(j));
      return false;
    }
    Ref<T>* out = &v;
    ctx.ResolveLater(j, [out, &ctx](GameObject* go) {
      if (!go) return;
      if constexpr (std::is_same_v<T, GameObject>) {
        *out = go;
      } else {
        Component* c = FindComponentOfType(go, typeid(T));
        T* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (!t) ctx.Error("the referenced object has no component of the field's type");
        *out = t;
      }
    });
    return true;
  }
  static nlohmann::json Write(const Ref<T>& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
  static bool Read(std::vector<T>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_array()) { ctx.Error("expected a list, got " + detail::JsonKind(j)); return false; }
    // Size first: elements are referenced by address until references resolve.
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::Read(v[i], j[i], ctx) && ok;
    return ok;
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    auto a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

/// Path of an object for writing references back ("Root/Child"); defined with the object model.
std::string ObjectPathForRef(const Object* o);

template <class T>
nlohmann::json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
  T* p = v.Get();
  if (!p) return nullptr;
  // The handle lets a copy of a live object find the exact target; content files only use the path.
  Handle h = static_cast<const Object*>(p)->GetHandle();
  return {{"ref", ObjectPathForRef(p)}, {"handle", {h.index, h.generation}}};
}

}  // namespace engine
