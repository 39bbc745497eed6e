/*
 * Copies the content's height to another rect each frame, through the vertical size alone.
 */
#include "game/ui/ChangeScrollViewHeight.h"

#include "engine/ui/RectTransform.h"

GAPCAR_REFLECT(ChangeScrollViewHeight, engine::Behaviour) {
  t.Field("rt", &ChangeScrollViewHeight::rt);
  t.Field("contentImage", &ChangeScrollViewHeight::contentImage);
}

void ChangeScrollViewHeight::Update() {
  engine::RectTransform* r = rt.Get();
  engine::RectTransform* c = contentImage.Get();
  if (!r || !c) return;
  const float h = c->rect().height;
  // Resizing on a difference alone avoids setting the same size every frame.
  if (r->rect().height != h) r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
}
