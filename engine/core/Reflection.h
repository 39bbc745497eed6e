#pragma once
/// Reflection of component types: a factory, fields by name (for content and for reading state back) and
/// callable methods by name (delayed calls, UI click handlers bound in content).
///
/// Register a type in its .cpp:
///   GAPCAR_REFLECT(CarManager, engine::Behaviour) {
///     t.Field("TyreLimit", &CarManager::TyreLimit);
///     t.Method("Go", &CarManager::Go);
///   }
/// Field types are those with a FieldCodec; other modules add codecs for their asset types.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

using Json = nlohmann::json;

/// Argument of a reflected method call (UI handlers may pass one value).
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

struct FieldInfo {
  using ReadFn = std::function<bool(Component*, const Json&, FieldReadContext&)>;
  using WriteFn = std::function<Json(const Component*)>;
  using CheckFn = std::function<bool(const Json&, FieldReadContext&)>;
  std::string name;
  std::string typeName;
  /// Reads a JSON value into the field; references are resolved later through the context.
  ReadFn read;
  WriteFn write;
  /// Checks a value without a component (content validation); references are only checked for their path.
  CheckFn check;
};

struct MethodInfo {
  std::string name;
  /// Which MethodArg alternative the method takes (0: none).
  size_t argIndex = 0;
  std::function<void(Component*, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
  std::function<bool(const Component*)> isInstance;
  std::vector<FieldInfo> ownFields;
  std::vector<MethodInfo> ownMethods;
  bool hasFixedUpdate = false, hasUpdate = false, hasLateUpdate = false;
  bool isBehaviour = false;
  /// Several of this component on one object are refused (Transform, Rigidbody…).
  bool disallowMultiple = false;
  /// Place in the registry, dense from 0: tables per type (component lookups) are indexed by it.
  uint32_t index = 0;
  /// By index, the registered types a component of this type is (by dynamic_cast, so every C++ base counts);
  /// worked out from the first one made. Shorter than the registry when types came later: unknown then.
  mutable std::vector<bool> isA;

  bool IsA(const TypeInfo* other) const;
  /// Own and inherited fields / methods; derived first.
  const FieldInfo* FindField(std::string_view n) const;
  const MethodInfo* FindMethod(std::string_view n) const;
  std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(std::unique_ptr<TypeInfo> t);
  const TypeInfo* Find(std::string_view name);
  const TypeInfo* Find(std::type_index t);
  template <class T> const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
  /// Makes a component of a registered, concrete type.
  std::unique_ptr<Component> Create(const TypeInfo* t);
  std::vector<const TypeInfo*> All();

 private:
  void Link();
  std::vector<std::unique_ptr<TypeInfo>> m_types;
  std::unordered_map<std::string, TypeInfo*> m_byName;
  std::unordered_map<std::type_index, TypeInfo*> m_byType;
  bool m_linked = false;
};

namespace detail {
// Out of line: every registration would otherwise compile its own copy of the list handling.
void AddField(TypeInfo& info, std::string&& name, std::string&& typeName, FieldInfo::ReadFn&& read,
              FieldInfo::WriteFn&& write, FieldInfo::CheckFn&& check);
void AddMethod(TypeInfo& info, std::string&& name, size_t argIndex,
               std::function<void(Component*, const MethodArg&)>&& call);
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    detail::AddField(
        m_info, std::move(name), FieldCodec<F>::Name(),
        [member](Component* c, const Json& j, FieldReadContext& ctx) {
          return FieldCodec<F>::Read(static_cast<T*>(c)->*member, j, ctx);
        },
        [member](const Component* c) { return FieldCodec<F>::Write(static_cast<const T*>(c)->*member); },
        [](const Json& j, FieldReadContext& ctx) {
          F tmp{};
          return FieldCodec<F>::Read(tmp, j, ctx);
        });
    return *this;
  }
  /// A property with a getter and setter (e.g. an engine component that must react to the change).
  template <class F, class G, class S>
  TypeBuilder& Property(std::string name, G getter, S setter) {
    detail::AddField(
        m_info, std::move(name), FieldCodec<F>::Name(),
        [setter](Component* c, const Json& j, FieldReadContext& ctx) {
          // Values are set before Awake, so a deferred reference would be lost: properties take plain values.
          F v{};
          if (!FieldCodec<F>::Read(v, j, ctx)) return false;
          (static_cast<T*>(c)->*setter)(v);
          return true;
        },
        [getter](const Component* c) { return FieldCodec<F>::Write((static_cast<const T*>(c)->*getter)()); },
        [](const Json& j, FieldReadContext& ctx) {
          F tmp{};
          return FieldCodec<F>::Read(tmp, j, ctx);
        });
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    detail::AddMethod(m_info, std::move(name), 0, [fn](Component* c, const MethodArg&) { (static_cast<T*>(c)->*fn)(); });
    return *this;
  }
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using D = std::decay_t<A>;
    constexpr size_t idx = std::is_same_v<D, int> ? 1 : std::is_same_v<D, float> ? 2 : std::is_same_v<D, std::string> ? 3 : 4;
    static_assert(std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, std::string> || std::is_same_v<D, bool>,
                  "reflected methods take no argument or one int, float, string or bool");
    detail::AddMethod(m_info, std::move(name), idx, [fn](Component* c, const MethodArg& a) {
      const D* v = std::get_if<D>(&a);
      (static_cast<T*>(c)->*fn)(v ? *v : D{});
    });
    return *this;
  }
  TypeBuilder& DisallowMultiple() {
    m_info.disallowMultiple = true;
    return *this;
  }

 private:
  TypeInfo& m_info;
};

namespace detail {
template <class T, class Base>
struct Registrar {
  Registrar(const char* qualifiedName, void (*reflect)(TypeBuilder<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "only components are reflected");
    auto info = std::make_unique<TypeInfo>();
    std::string_view n(qualifiedName);
    if (auto p = n.rfind(':'); p != std::string_view::npos) n = n.substr(p + 1);
    info->name = std::string(n);
    info->type = std::type_index(typeid(T));
    info->baseType = std::type_index(typeid(Base));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->factory = [] { return std::unique_ptr<Component>(new T()); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
    info->hasUpdate = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
    info->isBehaviour = std::is_base_of_v<Behaviour, T>;
    TypeBuilder<T> b(*info);
    if (reflect) reflect(b);
    TypeRegistry::Get().Add(std::move(info));
  }
};
}  // namespace detail

}  // namespace engine

#define GAPCAR_REFLECT_CAT2(a, b) a##b
#define GAPCAR_REFLECT_CAT(a, b) GAPCAR_REFLECT_CAT2(a, b)
/// Registers component type T (derived from Base) and opens the body that lists its fields and methods.
#define GAPCAR_REFLECT(T, Base)                                                                       \
  static void GAPCAR_REFLECT_CAT(gapcarReflect_, __LINE__)(::engine::TypeBuilder<T> & t);              \
  static ::engine::detail::Registrar<T, Base> GAPCAR_REFLECT_CAT(gapcarRegistrar_, __LINE__)(         \
      #T, &GAPCAR_REFLECT_CAT(gapcarReflect_, __LINE__));                                              \
  static void GAPCAR_REFLECT_CAT(gapcarReflect_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<T> & t)
