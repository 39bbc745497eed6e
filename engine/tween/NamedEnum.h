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
  // The JSON work is done by FieldCodec.cpp's helpers, so that a file using an enumeration does not compile it.
  static bool Read(T& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (const std::string* s = detail::StringOf(j)) {
      if (auto e = EnumFromString<T>(*s)) {
        v = *e;
        return true;
      }
      const std::string choices = Choices();
      detail::EnumProblem(ctx, "unknown name ", j, &choices);
      return false;
    }
    if (int i; detail::IntegerOf(j, i)) {
      for (const auto& e : EnumNames<T>::kItems)
        if (static_cast<int>(e.value) == i) {
          v = e.value;
          return true;
        }
      const std::string choices = Choices();
      detail::EnumProblem(ctx, "no enumeration value ", j, &choices);
      return false;
    }
    detail::EnumProblem(ctx, "expected a name or an integer, got ", j, nullptr);
    return false;
  }
  static nlohmann::json Write(T v) {
    const char* n = EnumToString(v);
    if (*n) return detail::WriteName(n);
    return detail::WriteSigned(static_cast<int>(v));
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
