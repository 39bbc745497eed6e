#pragma once
/// Layout groups arrange their active children in a row (horizontal) or a column (vertical) inside the padding,
/// and may size them. Layout elements give a child's own minimum, preferred and flexible sizes. A group drives
/// its children's anchors (to its top-left corner) and positions on every layout pass.
///
/// Sizing follows the usual rules: each child wants its preferred size (a layout element's, else its own layout
/// group's, else its text's or sprite's; its current size when the group does not control sizes); when the row has
/// room to spare, children with flexible size share it (childForceExpand gives every child a flexible size of at
/// least 1); childAlignment places the whole row when nothing is flexible.
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Inner margins in canvas units.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

/// {"left": 60, "right": 60, "top": 0, "bottom": 0} (missing keys are 0), or [left, right, top, bottom].
template <>
struct FieldCodec<RectOffset> {
  static std::string Name() { return "RectOffset"; }
  static bool Read(RectOffset& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const RectOffset& v) {
    return {{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
  }
};

/// A child's own sizes for layout groups; -1 leaves a value to the child's content.
class LayoutElement : public Behaviour {
 public:
  /// The groups skip this child and leave it where it is.
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Arranges the active children in this object's rectangle.
  virtual void SetLayout(RectTransform& self) = 0;
  /// Minimum, preferred and flexible size of the whole group along an axis (0 horizontal, 1 vertical).
  virtual void CalcAlongAxis(const RectTransform& self, int axis, float& min, float& preferred, float& flexible) const = 0;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  /// The group sets its children's width / height (else it only positions them).
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// Children's scale counts in the sizes the group uses.
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  /// Arranges the children in reverse order.
  bool reverseArrangement = false;

  void SetLayout(RectTransform& self) override;
  void CalcAlongAxis(const RectTransform& self, int axis, float& min, float& preferred, float& flexible) const override;

 protected:
  virtual bool isVertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 protected:
  bool isVertical() const override { return true; }
};

/// Sizes used by layout: a layout element's values first, then the object's layout group, then its graphic.
struct LayoutUtility {
  static float GetMinSize(const RectTransform& rt, int axis);
  static float GetPreferredSize(const RectTransform& rt, int axis);
  static float GetFlexibleSize(const RectTransform& rt, int axis);
  /// Lays out `rt`'s subtree now (fitters, groups and child placement).
  static void ForceRebuildLayoutImmediate(RectTransform* rt);
};

}  // namespace engine
