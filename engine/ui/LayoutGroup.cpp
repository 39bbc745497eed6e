/*
 * Measures and places the children of row and column groups, and reads their padding from JSON.
 * CalcAlongAxis gathers sizes without changing anything, and reaches nested groups through
 * SizesOf, which calls it again on them. SetLayout shares out the group's rectangle and writes the
 * results to the children through SetChildAlongAxis. Both handle one axis at a time: in the
 * group's direction child sizes add up, while across it each child is fitted to the full inner
 * size on its own. SetLayout takes the group's rectangle as given, so that rectangle has to be
 * settled before the call.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace engine {

GAPCAR_REFLECT(engine::LayoutElement, engine::Behaviour) {
  t.Field("ignoreLayout", &LayoutElement::ignoreLayout);
  t.Field("minWidth", &LayoutElement::minWidth);
  t.Field("minHeight", &LayoutElement::minHeight);
  t.Field("preferredWidth", &LayoutElement::preferredWidth);
  t.Field("preferredHeight", &LayoutElement::preferredHeight);
  t.Field("flexibleWidth", &LayoutElement::flexibleWidth);
  t.Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

GAPCAR_REFLECT(engine::LayoutGroup, engine::Behaviour) {
  t.Field("padding", &LayoutGroup::padding);
  t.Field("childAlignment", &LayoutGroup::childAlignment);
}

GAPCAR_REFLECT(engine::HorizontalOrVerticalLayoutGroup, engine::LayoutGroup) {
  t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  t.Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth);
  t.Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight);
  t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

GAPCAR_REFLECT(engine::HorizontalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup) { t.DisallowMultiple(); }
GAPCAR_REFLECT(engine::VerticalLayoutGroup, engine::HorizontalOrVerticalLayoutGroup) { t.DisallowMultiple(); }

bool FieldCodec<RectOffset>::Read(RectOffset& v, const nlohmann::json& j, FieldReadContext& ctx) {
  // Clearing first makes missing sides 0. An object that fails partway leaves the sides read so
  // far in v, so the value counts only when the result is true.
  v = {};
  if (j.is_array()) {
    if (j.size() != 4 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number() || !j[3].is_number()) {
      ctx.Error("expected padding as [left, right, top, bottom], got " + j.dump());
      return false;
    }
    // Fractions are cut toward zero, here and in the object form: 12.7 becomes 12.
    v = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
    return true;
  }
  if (!j.is_object()) {
    ctx.Error("expected padding as {\"left\": …, \"right\": …, \"top\": …, \"bottom\": …}, got " + j.dump());
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A key that matches no side leaves the slot null, so a misspelt side is reported and not
    // silently dropped.
    int* slot = it.key() == "left" ? &v.left : it.key() == "right" ? &v.right : it.key() == "top" ? &v.top
                : it.key() == "bottom" ? &v.bottom : nullptr;
    if (!slot) {
      ctx.Error("unknown padding side \"" + it.key() + "\" (expected left, right, top, bottom)");
      return false;
    }
    if (!it.value().is_number()) {
      ctx.Error("padding " + it.key() + ": expected a number, got " + it.value().dump());
      return false;
    }
    *slot = int(it.value().get<float>());
  }
  return true;
}

namespace {

float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int a, float f) { (a == 0 ? v.x : v.y) = f; }

// A disabled element counts as absent, so its ignoreLayout flag has no effect either.
LayoutElement* ElementOf(const RectTransform& rt) {
  LayoutElement* e = rt.parts().layoutElement;
  return e && e->IsActiveAndEnabled() ? e : nullptr;
}

/// The children a group arranges: active, with a RectTransform, not ignoring layout.
template <class F>
void ForEachLayoutChild(const RectTransform& self, bool reverse, F&& f) {
  const auto& kids = self.childRects();
  const size_t n = kids.size();
  for (size_t k = 0; k < n; ++k) {
    RectTransform* rt = kids[reverse ? n - 1 - k : k];
    if (!rt->gameObject()->activeInHierarchy()) continue;
    if (LayoutElement* e = ElementOf(*rt); e && e->ignoreLayout) continue;
    f(*rt);
  }
}

// The factor 1 lets callers multiply by it whether or not scale counts.
float ScaleOf(const RectTransform& rt, int axis, bool useScale) {
  if (!useScale) return 1;
  Vec3 s = rt.transform()->localScale();
  return axis == 0 ? s.x : s.y;
}

}  // namespace

namespace {
struct Sizes {
  float min = 0, preferred = 0, flexible = 0;
};

/// A child's own sizes along an axis: its layout element's values first, then its layout group's, then its
/// graphic's preferred size.
Sizes SizesOf(const RectTransform& rt, int axis) {
  const RectTransform::Parts& parts = rt.parts();
  LayoutElement* e = parts.layoutElement && parts.layoutElement->IsActiveAndEnabled() ? parts.layoutElement : nullptr;
  LayoutGroup* g = parts.layoutGroup && parts.layoutGroup->IsActiveAndEnabled() ? parts.layoutGroup : nullptr;
  Sizes s;
  float gMin = 0, gPref = 0, gFlex = 0;
  // For a nested group this descends through its children on each query; no result is kept between
  // calls.
  if (g) g->CalcAlongAxis(rt, axis, gMin, gPref, gFlex);
  // Negative means unset, so a value of 0 on the element is a real setting and overrides the
  // group's.
  float eMin = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1;
  float ePref = e ? (axis == 0 ? e->preferredWidth : e->preferredHeight) : -1;
  float eFlex = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1;
  s.min = eMin >= 0 ? eMin : gMin;
  if (ePref >= 0) {
    s.preferred = ePref;
  } else if (g) {
    // An active group hides the graphic's size, so a background image on a group does not force
    // its sprite's size on the layout.
    s.preferred = gPref;
  } else if (Graphic* gr = parts.graphic; gr && gr->IsActiveAndEnabled()) {
    float v = Axis(gr->preferredSize(), axis);
    s.preferred = v >= 0 ? v : 0;
  }
  // Preferred is never below the minimum: a minimum of 100 with a preferred size of 60 gives 100.
  s.preferred = std::max(s.min, s.preferred);
  s.flexible = eFlex >= 0 ? eFlex : gFlex;
  return s;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) { return SizesOf(rt, axis).min; }
float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) { return SizesOf(rt, axis).preferred; }
float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) { return SizesOf(rt, axis).flexible; }

void LayoutUtility::ForceRebuildLayoutImmediate(RectTransform* rt) {
  if (!rt) return;
  RectTransform* parent = rt->parentRect();
  // An element without a parent rectangle is laid out against an empty one.
  ui_detail::LayoutTree(rt, parent ? parent->rect() : Rect{});
}

namespace {
struct ChildSizes {
  float min, preferred, flexible;
};

// When the group does not control the size, the child's current size is both minimum and
// preferred, so its share of the row cannot shrink. Forced expansion then widens only the space
// reserved for the child, not the child itself.
ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand) {
  ChildSizes s{};
  if (!controlSize) {
    s.min = s.preferred = Axis(child.sizeDelta(), axis);
    s.flexible = 0;
  } else {
    Sizes own = SizesOf(child, axis);
    s = {own.min, own.preferred, own.flexible};
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

/// Anchors a child to the group's top-left corner and puts it at `pos` from the left or top edge.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scale) {
  Vec2 sd = child.sizeDelta();
  SetAxis(sd, axis, size);
  Vec2 ap = child.anchoredPosition();
  Vec2 piv = child.pivot();
  // The anchored position locates the pivot, and y points up while pos counts down from the top,
  // hence the minus signs. With pos 10, size 100, a centred pivot and scale 1, x becomes 60 and y
  // becomes -60. The other axis keeps the values read above.
  SetAxis(ap, axis, axis == 0 ? pos + size * piv.x * scale : -pos - size * (1 - piv.y) * scale);
  child.SetLayoutValues({0, 1}, {0, 1}, sd, ap);
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(const RectTransform& self, int axis, float& outMin, float& outPref,
                                                    float& outFlex) const {
  const float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True when the axis runs across the group's direction: the height of a row or the width of a
  // column.
  const bool alongOther = isVertical() != (axis == 1);
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  int count = 0;
  ForEachLayoutChild(self, false, [&](RectTransform& c) {
    ++count;
    ChildSizes s = GetChildSizes(c, axis, control, expand);
    float k = ScaleOf(c, axis, useScale);
    if (alongOther) {
      totalMin = std::max(s.min * k + pad, totalMin);
      totalPref = std::max(s.preferred * k + pad, totalPref);
      totalFlex = std::max(s.flexible, totalFlex);
    } else {
      totalMin += s.min * k + spacing;
      totalPref += s.preferred * k + spacing;
      totalFlex += s.flexible;
    }
  });
  // Each child added a spacing after itself, so the last one is taken back. Three children of 50
  // with spacing 10 and 20 of padding come to 190; a group without children is just its padding.
  if (!alongOther && count > 0) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  outMin = totalMin;
  outPref = std::max(totalMin, totalPref);
  outFlex = totalFlex;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& self) {
  const Rect selfRect = self.rect();
  for (int axis = 0; axis < 2; ++axis) {
    const float size = Axis(selfRect.size(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float align = axis == 0 ? AnchorX(childAlignment) : AnchorYFromTop(childAlignment);
    const bool alongOther = isVertical() != (axis == 1);
    const float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
    const float lead = float(axis == 0 ? padding.left : padding.top);
    // The surplus may be negative when this is used across the group. Content 20 too large with
    // centred alignment then starts 10 before the leading padding and spills over both sides
    // equally.
    auto startOffset = [&](float requiredWithoutPadding) {
      float surplus = size - (requiredWithoutPadding + pad);
      return lead + surplus * align;
    };
    if (alongOther) {
      const float inner = size - pad;
      ForEachLayoutChild(self, reverseArrangement, [&](RectTransform& c) {
        ChildSizes s = GetChildSizes(c, axis, control, expand);
        float k = ScaleOf(c, axis, useScale);
        // A child takes the inner size, held between its minimum and its preferred size, unless it
        // is flexible. With 180 inside and a preferred size of 100 it gets 100, or 180 when
        // flexible.
        float required = Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
        float start = startOffset(required * k);
        if (control) {
          SetChildAlongAxis(c, axis, start, required, k);
        } else {
          float own = Axis(c.sizeDelta(), axis);
          // The child keeps its own size and is aligned in its cell: 100 in a cell of 180,
          // centred, moves by 40.
          float offsetInCell = (required - own) * align;
          SetChildAlongAxis(c, axis, start + offsetInCell * k, own, k);
        }
      });
      continue;
    }
    float totalMin, totalPref, totalFlex;
    CalcAlongAxis(self, axis, totalMin, totalPref, totalFlex);
    float pos = lead;
    float flexMultiplier = 0;
    float surplus = size - totalPref;
    if (surplus > 0) {
      // With nothing flexible the row moves as a block by the alignment. Otherwise the surplus is
      // divided per flexible unit: 60 to spare between children of 1 and 2 gives them 20 and 40.
      if (totalFlex == 0) pos = startOffset(totalPref - pad);
      else flexMultiplier = surplus / totalFlex;
    }
    // When space is short, children sit at the same fraction between minimum and preferred: totals
    // of 100 and 200 in a size of 150 give 0.5. The comparison avoids dividing by zero when the
    // totals are equal.
    float minMaxLerp = totalMin != totalPref ? Clamp01((size - totalMin) / (totalPref - totalMin)) : 0;
    ForEachLayoutChild(self, reverseArrangement, [&](RectTransform& c) {
      ChildSizes s = GetChildSizes(c, axis, control, expand);
      float k = ScaleOf(c, axis, useScale);
      float childSize = Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
      if (control) {
        SetChildAlongAxis(c, axis, pos, childSize, k);
      } else {
        float own = Axis(c.sizeDelta(), axis);
        float offsetInCell = (childSize - own) * align;
        SetChildAlongAxis(c, axis, pos + offsetInCell * k, own, k);
      }
      // Advances by the cell and not by the child's own size, so children that were not resized
      // still keep their reserved space.
      pos += childSize * k + spacing;
    });
  }
}

}  // namespace engine
