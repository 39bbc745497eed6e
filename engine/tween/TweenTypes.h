#pragma once
/// Small enumerations of the tweening library, with names for content.
#include <cstdint>

#include "engine/tween/NamedEnum.h"

namespace engine {

/// How a tween with several loops repeats. Yoyo plays every other loop backwards; Incremental adds the change of
/// each loop to the next (tweens only; a sequence treats it as Restart).
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

/// How a rotation tween reaches its end angles.
enum class RotateMode {
  Fast = 0,           ///< the shortest way per axis, never beyond 360 degrees
  FastBeyond360 = 1,  ///< exactly the given angles, so 720 turns twice
  WorldAxisAdd = 2,   ///< adds the angles about the world axes
  LocalAxisAdd = 3,   ///< adds the angles about the object's own axes
};

/// Where in the frame a tween advances: with the other tweens after Update, or at each fixed step.
enum class UpdateType { Normal = 0, Fixed = 1 };

/// The curve through a path's waypoints.
enum class PathType { Linear = 0, CatmullRom = 1, CubicBezier = 2 };

/// The engine's space selector: the object's own axes or the world's.
enum class Space { World = 0, Self = 1 };

template <>
struct EnumNames<LoopType> {
  static constexpr EnumName<LoopType> kItems[] = {
      {LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}, {LoopType::Incremental, "Incremental"}};
};
template <>
struct FieldCodec<LoopType> : NamedEnumCodec<LoopType> {};

template <>
struct EnumNames<RotateMode> {
  static constexpr EnumName<RotateMode> kItems[] = {{RotateMode::Fast, "Fast"},
                                                    {RotateMode::FastBeyond360, "FastBeyond360"},
                                                    {RotateMode::WorldAxisAdd, "WorldAxisAdd"},
                                                    {RotateMode::LocalAxisAdd, "LocalAxisAdd"}};
};
template <>
struct FieldCodec<RotateMode> : NamedEnumCodec<RotateMode> {};

template <>
struct EnumNames<PathType> {
  static constexpr EnumName<PathType> kItems[] = {
      {PathType::Linear, "Linear"}, {PathType::CatmullRom, "CatmullRom"}, {PathType::CubicBezier, "CubicBezier"}};
};
template <>
struct FieldCodec<PathType> : NamedEnumCodec<PathType> {};

template <>
struct EnumNames<Space> {
  static constexpr EnumName<Space> kItems[] = {{Space::World, "World"}, {Space::Self, "Self"}};
};
template <>
struct FieldCodec<Space> : NamedEnumCodec<Space> {};

template <>
struct EnumNames<UpdateType> {
  static constexpr EnumName<UpdateType> kItems[] = {{UpdateType::Normal, "Normal"}, {UpdateType::Fixed, "Fixed"}};
};
template <>
struct FieldCodec<UpdateType> : NamedEnumCodec<UpdateType> {};

}  // namespace engine
