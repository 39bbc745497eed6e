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
  if (rt->isDrivenRoot()) rt->drivingCanvas()->UpdateRoot();
  rt->SyncTo(parentRect);
  const RectTransform::Parts& parts = rt->parts();
  if (ContentSizeFitter* f = parts.fitter; f && f->IsActiveAndEnabled()) f->SetLayout(*rt);
  if (LayoutGroup* g = parts.layoutGroup; g && g->IsActiveAndEnabled()) g->SetLayout(*rt);
  const Rect own = OwnRect(rt, parentRect);
  const auto& kids = rt->childRects();
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i]->gameObject()->activeInHierarchy()) LayoutTree(kids[i], own);
}

}  // namespace engine::ui_detail
