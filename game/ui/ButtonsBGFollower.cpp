/*
 * Moves this object onto the target's position while the target's images are off, then swaps the
 * two. The swap happens in the tween's completion callback.
 */
#include "game/ui/ButtonsBGFollower.h"

#include "engine/tween/DOTween.h"
#include "engine/ui/Image.h"

GAPCAR_REFLECT(ButtonsBGFollower, engine::Behaviour) {
  t.Field("Target", &ButtonsBGFollower::Target);
  t.Method("Follow", &ButtonsBGFollower::Follow);
}

namespace {
void SetImagesEnabled(engine::Transform* t, bool on) {
  if (!t) return;
  // Passing true includes images on inactive children.
  for (engine::Image* img : t->GetComponentsInChildren<engine::Image>(true)) img->SetEnabled(on);
}
}  // namespace

void ButtonsBGFollower::Follow() {
  engine::Transform* target = Target.Get();
  if (!target) return;
  SetImagesEnabled(target, false);
  // The callback runs later, so it holds a Ref and checks it again.
  engine::Ref<ButtonsBGFollower> self(this);
  engine::DOMove(transform(), target->position(), 0.2f).OnComplete([self] {
    ButtonsBGFollower* f = self.Get();
    if (!f) return;
    SetImagesEnabled(f->Target.Get(), true);
    f->gameObject()->SetActive(false);
  });
}
