#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui_detail {

Rect OwnRect(const RectTransform* rt, const Rect& parentRect) {
  Vec2 size = rt->isDrivenRoot() ? rt->drivingCanvas()->canvasSize() : rt->SizeIn(parentRect);
  Vec2 piv = rt->pivot();
  return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

void LayoutTree(RectTransform* rt, const Rect& parentRect) {
  if (!rt->gameObject()->activeInHierarchy()) return;
  const bool root = rt->isDrivenRoot();
  if (root) rt->drivingCanvas()->UpdateRoot();
  else rt->PlaceIn(parentRect);
  const RectTransform::Parts& parts = rt->parts();
  if (ContentSizeFitter* f = parts.fitter; f && f->IsActiveAndEnabled()) f->SetLayout(*rt);
  if (LayoutGroup* g = parts.layoutGroup; g && g->IsActiveAndEnabled()) g->SetLayout(*rt);
  const Vec2 size = root ? rt->drivingCanvas()->canvasSize() : rt->SizeIn(parentRect), piv = rt->pivot();
  const Rect own{-piv.x * size.x, -piv.y * size.y, size.x, size.y};
  // A switched-off canvas below is neither drawn nor hit; reads of its rectangles lay it out on demand
  // (RectTransform::SyncForRead) and the event system lays everything out again when a canvas comes on.
  const auto& kids = rt->childRects();
  for (size_t i = 0; i < kids.size(); ++i) {
    RectTransform* kid = kids[i];
    if (!kid->gameObject()->activeInHierarchy()) continue;
    if (Canvas* c = kid->parts().canvas; c && !c->enabled()) continue;
    LayoutTree(kid, own);
  }
}

}  // namespace engine::ui_detail
