#pragma once
// The enumerations and small records the car, the HUD and the flow share.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"

/// Tyre kind: 3 × design + size.
enum class tyretype : int32_t {
  smallDesign1 = 0, mediumDesign1 = 1, largeDesign1 = 2,
  smallDesign2 = 3, mediumDesign2 = 4, largeDesign2 = 5,
  smallDesign3 = 6, mediumDesign3 = 7, largeDesign3 = 8,
  smallDesign4 = 9, mediumDesign4 = 10, largeDesign4 = 11,
};
enum class tyreEnumSize : int32_t { small = 0, medium = 1, large = 2 };
enum class tyreEnumDesign : int32_t { Design1 = 0, Design2 = 1, Design3 = 2, Design4 = 3 };
enum class RewardType : int32_t { Body = 0, Tyre = 1, Weight = 2 };
enum class LevelType : int32_t { Simple = 0, Hurlde = 1, Slope = 2 };

constexpr tyretype MakeTyreType(tyreEnumDesign d, tyreEnumSize s) {
  return static_cast<tyretype>(3 * static_cast<int32_t>(d) + static_cast<int32_t>(s));
}
constexpr tyreEnumSize SizeOf(tyretype t) { return static_cast<tyreEnumSize>(static_cast<int32_t>(t) % 3); }
constexpr tyreEnumDesign DesignOf(tyretype t) { return static_cast<tyreEnumDesign>(static_cast<int32_t>(t) / 3); }

/// A tyre size the pop-up offers, with how many it still gives.
struct tyreTypes2 {
  tyreEnumSize TyreEnumSize = tyreEnumSize::small;
  tyreEnumDesign TyreEnumDesign = tyreEnumDesign::Design1;
  int32_t counter = 0;
};

/// One tyre of a pre-built car: its size and the index of its slot.
struct BuiltTyre {
  tyreEnumSize _Size = tyreEnumSize::small;
  int32_t _Position = 0;
};

// Records are written in content as objects of their fields.
template <>
struct engine::FieldCodec<tyreTypes2> {
  static std::string Name() { return "tyreTypes2"; }
  static bool Read(tyreTypes2& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const tyreTypes2& v);
};
template <>
struct engine::FieldCodec<BuiltTyre> {
  static std::string Name() { return "BuiltTyre"; }
  static bool Read(BuiltTyre& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const BuiltTyre& v);
};
