#pragma once
/// Where content sits in a rectangle: text in its label, children in a layout group.
#include "engine/tween/NamedEnum.h"

namespace engine {

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <> struct EnumNames<TextAnchor> {
  static constexpr EnumName<TextAnchor> kItems[] = {
      {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
};
template <> struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};

/// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
/// 0 top, 0.5 middle, 1 bottom.
inline float AnchorYFromTop(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

}  // namespace engine
