#pragma once
/// A rectangle that follows the size of its content (a scroll view's content growing with its rows).
#include "engine/core/Component.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class RectTransform;

/// Sizes its own rectangle to its content: the layout group or graphic on the same object.
class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout(RectTransform& self) const;
};

template <> struct EnumNames<ContentSizeFitter::FitMode> {
  static constexpr EnumName<ContentSizeFitter::FitMode> kItems[] = {
      {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
      {ContentSizeFitter::FitMode::MinSize, "MinSize"},
      {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}};
};
template <> struct FieldCodec<ContentSizeFitter::FitMode> : NamedEnumCodec<ContentSizeFitter::FitMode> {};

}  // namespace engine
