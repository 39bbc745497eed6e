/*
 * Sets a rectangle's size delta so that its size on each fitted axis equals the minimum or
 * preferred size LayoutUtility reports, leaving anchors, position and unconstrained axes as they
 * were.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Reflection.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GAPCAR_REFLECT(engine::ContentSizeFitter, engine::Behaviour) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
  t.Field("verticalFit", &ContentSizeFitter::verticalFit);
  t.DisallowMultiple();
}

void ContentSizeFitter::SetLayout(RectTransform& self) const {
  if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
  RectTransform* parent = self.parentRect();
  Vec2 ps = parent ? parent->rect().size() : Vec2{};
  Vec2 sd = self.sizeDelta();
  Vec2 amin = self.anchorMin(), amax = self.anchorMax();
  for (int axis = 0; axis < 2; ++axis) {
    FitMode m = axis == 0 ? horizontalFit : verticalFit;
    if (m == FitMode::Unconstrained) continue;
    float size = m == FitMode::MinSize ? LayoutUtility::GetMinSize(self, axis) : LayoutUtility::GetPreferredSize(self, axis);
    // The anchors already span part of the parent, so only the difference is stored: content 300
    // wide in a 400-wide parent gives -100 with anchors 0 to 1, and 300 with both anchors equal.
    if (axis == 0) sd.x = size - ps.x * (amax.x - amin.x);
    else sd.y = size - ps.y * (amax.y - amin.y);
  }
  if (sd == self.sizeDelta()) return;
  self.SetLayoutValues(amin, amax, sd, self.anchoredPosition());
}

}  // namespace engine
