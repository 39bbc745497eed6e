#pragma once
/// Easing curves: the standard Penner set over normalised time.
#include <functional>

#include "engine/tween/NamedEnum.h"

namespace engine {

/// Ease curves. Values follow the usual tweening-library numbering, so content may give either the name or the
/// number. Unset means the default ease (OutQuad).
enum class Ease {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// A custom curve: normalised time in, eased fraction out (0 → 0 and 1 → 1 for a curve that ends in place).
using EaseFunction = std::function<float(float)>;

/// Overshoot of the Back eases when none is given.
constexpr float kDefaultOvershoot = 1.70158f;

/// The eased fraction for normalised time `t` (0..1).
/// `overshootOrAmplitude`: the Back eases' overshoot, or the Elastic eases' amplitude (values below 1 mean 1).
/// `period`: the Elastic eases' period; 0 or less means 0.3 (0.45 for InOutElastic).
/// A negative `overshootOrAmplitude` means "the default for this ease" (1.70158 for Back, 1 for Elastic).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);

template <>
struct EnumNames<Ease> {
  static constexpr EnumName<Ease> kItems[] = {
      {Ease::Unset, "Unset"},           {Ease::Linear, "Linear"},
      {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
      {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
      {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
      {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
      {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
      {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
      {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
      {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},
      {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
      {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
      {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},
      {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
      {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},
      {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},
      {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
  };
};
template <>
struct FieldCodec<Ease> : NamedEnumCodec<Ease> {};

}  // namespace engine
