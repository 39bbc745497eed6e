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

// The codecs' bodies live in FieldCodec.cpp: every component's registration names them, and compiling the JSON
// conversions again in each of those files was a large part of the build. Templates keep only what depends on
// their type and hand the JSON work to the functions here.
namespace detail {
inline std::string JsonKind(const nlohmann::json& j) {
  return std::string(j.type_name());
}
bool ReadFloatArray(const nlohmann::json& j, float* out, size_t n, FieldReadContext& ctx, const char* what);
template <size_t N>
bool ReadFloats(const nlohmann::json& j, float (&out)[N], FieldReadContext& ctx, const char* what) {
  return ReadFloatArray(j, out, N, ctx, what);
}
bool ReadSigned(long long& v, const nlohmann::json& j, FieldReadContext& ctx);
bool ReadUnsigned(unsigned long long& v, const nlohmann::json& j, FieldReadContext& ctx);
nlohmann::json WriteSigned(long long v);
nlohmann::json WriteUnsigned(unsigned long long v);
bool ReadNumber(float& v, const nlohmann::json& j, FieldReadContext& ctx);
bool ReadNumber(double& v, const nlohmann::json& j, FieldReadContext& ctx);
bool ReadNumber(long double& v, const nlohmann::json& j, FieldReadContext& ctx);
nlohmann::json WriteNumber(double v);
nlohmann::json WriteNumber(long double v);
bool ReadEnumValue(int& v, const nlohmann::json& j, FieldReadContext& ctx);
/// For enumerations read by name: the string a value holds (nullptr when none), its integer, the problem
/// reported with the value quoted (and the choices when given), a name written.
const std::string* StringOf(const nlohmann::json& j);
bool IntegerOf(const nlohmann::json& j, int& v);
void EnumProblem(FieldReadContext& ctx, const char* problem, const nlohmann::json& j, const std::string* choices);
nlohmann::json WriteName(const char* name);
/// A reference field's JSON checked and its target resolved later; `assign` stores the object in `out` and says
/// whether it was of the field's type.
bool ReadRef(const nlohmann::json& j, FieldReadContext& ctx, void* out, bool (*assign)(void* out, GameObject* go));
nlohmann::json WriteRef(const Object* target);
/// A list field: `resize` sizes the list before any element is read (elements are referenced by address until
/// references resolve), then `item` reads each.
bool ReadList(const nlohmann::json& j, FieldReadContext& ctx, void* list, void (*resize)(void* list, size_t n),
              bool (*item)(void* list, size_t i, const nlohmann::json& e, FieldReadContext& ctx));
nlohmann::json WriteList(size_t n, const void* list, nlohmann::json (*item)(const void* list, size_t i));
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static bool Read(bool& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(bool v);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Name() { return "int"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    // Read wide and narrowed here, as the JSON library's own conversion does.
    if constexpr (std::is_signed_v<T>) {
      long long w;
      if (!detail::ReadSigned(w, j, ctx)) return false;
      v = static_cast<T>(w);
    } else {
      unsigned long long w;
      if (!detail::ReadUnsigned(w, j, ctx)) return false;
      v = static_cast<T>(w);
    }
    return true;
  }
  static nlohmann::json Write(T v) {
    if constexpr (std::is_signed_v<T>)
      return detail::WriteSigned(v);
    else
      return detail::WriteUnsigned(v);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Name() { return "float"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) { return detail::ReadNumber(v, j, ctx); }
  static nlohmann::json Write(T v) {
    if constexpr (std::is_same_v<T, long double>)
      return detail::WriteNumber(v);
    else
      return detail::WriteNumber(static_cast<double>(v));
  }
};

/// Enumerations are stored as their integer values.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Name() { return "enum"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    int i;
    if (!detail::ReadEnumValue(i, j, ctx)) return false;
    v = static_cast<T>(i);
    return true;
  }
  static nlohmann::json Write(T v) { return detail::WriteSigned(static_cast<int>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static bool Read(std::string& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const std::string& v);
};

template <>
struct FieldCodec<Vec2> {
  static std::string Name() { return "Vec2"; }
  static bool Read(Vec2& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(Vec2 v);
};

template <>
struct FieldCodec<Vec3> {
  static std::string Name() { return "Vec3"; }
  static bool Read(Vec3& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(Vec3 v);
};

template <>
struct FieldCodec<Vec4> {
  static std::string Name() { return "Vec4"; }
  static bool Read(Vec4& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(Vec4 v);
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
  static std::string Name() { return "rotation"; }
  static bool Read(Quat& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(Quat q);
};

/// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
  static std::string Name() { return "Color"; }
  static bool Read(Color& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(Color c);
};

template <>
struct FieldCodec<PrefabRef> {
  static std::string Name() { return "prefab"; }
  static bool Read(PrefabRef& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const PrefabRef& v);
};

/// References to objects and components: {"ref": "Path/From/Root"} or null. A component reference picks the
/// first component of the field's type on that object.
template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Name() { return "reference"; }
  static bool Read(Ref<T>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    v = nullptr;
    return detail::ReadRef(j, ctx, &v, &Assign);
  }
  static nlohmann::json Write(const Ref<T>& v) { return detail::WriteRef(v.Get()); }

 private:
  static bool Assign(void* out, GameObject* go) {
    auto* ref = static_cast<Ref<T>*>(out);
    if constexpr (std::is_same_v<T, GameObject>) {
      *ref = go;
      return true;
    } else {
      Component* c = FindComponentOfType(go, typeid(T));
      T* t = c ? dynamic_cast<T*>(c) : nullptr;
      *ref = t;
      return t != nullptr;
    }
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
  static bool Read(std::vector<T>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    return detail::ReadList(
        j, ctx, &v,
        [](void* list, size_t n) {
          auto& l = *static_cast<std::vector<T>*>(list);
          l.clear();
          l.resize(n);
        },
        [](void* list, size_t i, const nlohmann::json& e, FieldReadContext& c) {
          return FieldCodec<T>::Read((*static_cast<std::vector<T>*>(list))[i], e, c);
        });
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    return detail::WriteList(v.size(), &v, [](const void* list, size_t i) {
      return FieldCodec<T>::Write((*static_cast<const std::vector<T>*>(list))[i]);
    });
  }
};

/// Path of an object for writing references back ("Root/Child"); defined with the object model.
std::string ObjectPathForRef(const Object* o);

}  // namespace engine
