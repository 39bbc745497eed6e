#pragma once
// A hurdle's designer-made tweens: each entry moves, turns or scales the hurdle to a value and loops.
#include <cstdint>

#include "engine/core/Core.h"
#include "engine/tween/ContentEvent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

/// What an entry of a hurdle's tween list animates.
enum class _TweenType : int32_t { localMove = 0, localRotate = 1, localScale = 2 };

template <>
struct engine::EnumNames<_TweenType> {
  static constexpr EnumName<_TweenType> kItems[] = {
      {_TweenType::localMove, "localMove"}, {_TweenType::localRotate, "localRotate"}, {_TweenType::localScale, "localScale"}};
};
template <>
struct engine::FieldCodec<_TweenType> : engine::NamedEnumCodec<_TweenType> {};

/// One tween of a hurdle: to `_value` (local position, local Euler angles or local scale) in `_duration`,
/// with `delay1` before and `delay2` after it inside each loop, `LoopCount` loops (−1: endless).
struct _Tweens {
  ::_TweenType _TweenType = ::_TweenType::localMove;
  engine::Vec3 _value{};
  float _duration = 1.0f;
  /// Wait before the first start.
  float delayFirstTime = 0.0f;
  float delay1 = 0.0f;
  float delay2 = 0.0f;
  engine::Ease _EaseType = engine::Ease::OutBack;
  engine::LoopType _LoopType = engine::LoopType::Yoyo;
  int32_t LoopCount = -1;
  /// Raised `delayFirstTime` + `_duration` after the start, whether or not the loops go on.
  engine::ContentEvent OnComplete;
};

// Written in content as an object of its fields; a member left out keeps its default.
template <>
struct engine::FieldCodec<_Tweens> {
  static std::string Name() { return "_Tweens"; }
  static bool Read(_Tweens& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const _Tweens& v);
};
