#pragma once
/// Field codecs for enumerations that content may write by name ("OutBack") or by value (27).
///
/// A module lists the names of its enumeration once, next to the enumeration:
///   template <> struct EnumNames<Ease> { static constexpr EnumName<Ease> kItems[] = {{Ease::Linear, "Linear"}, ...};
///   }; template <> struct FieldCodec<Ease> : NamedEnumCodec<Ease> {};
/// The codec must be declared in the enumeration's own header, so that every field of that type uses it.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

template <class T>
struct EnumName {
  T value;
  const char* name;
};

/// Specialised per enumeration with `static constexpr EnumName<T> kItems[]`.
template <class T>
struct EnumNames;

/// The name of an enumerator, or "" when it has none.
template <class T>
const char* EnumToString(T v) {
  for (const auto& e : EnumNames<T>::kItems)
    if (e.value == v) return e.name;
  return "";
}

template <class T>
std::optional<T> EnumFromString(std::string_view s) {
  for (const auto& e : EnumNames<T>::kItems)
    if (s == e.name) return e.value;
  return std::nullopt;
}

template <class T>
struct NamedEnumCodec {
  static std::string Name() { return "enum"; }
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_string()) {
      if (auto e = EnumFromString<T>(j.get<std::string>())) {
        v = *e;
        return true;
      }
      ctx.Error("unknown name " + j.dump() + "; expected one of " + Choices());
      return false;
    }
    if (j.is_number_integer()) {
      int i = j.get<int>();
      for (const auto& e : EnumNames<T>::kItems)
        if (static_cast<int>(e.value) == i) {
          v = e.value;
          return true;
        }
      ctx.Error("no enumeration value " + j.dump() + "; expected one of " + Choices());
      return false;
    }
    ctx.Error("expected a name or an integer, got " + j.dump());
    return false;
  }
  static nlohmann::json Write(T v) {
    const char* n = EnumToString(v);
    if (*n) return n;
    return static_cast<int>(v);
  }

 private:
  static std::string Choices() {
    std::string s;
    for (const auto& e : EnumNames<T>::kItems) {
      if (!s.empty()) s += ", ";
      s += e.name;
    }
    return s;
  }
};

}  // namespace engine
