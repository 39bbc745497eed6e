/*
 * A one-off tween starts from the placed position, and its completion calls Loop, which starts the
 * endless one.
 */
#include "game/world/CloudMove.h"

#include "engine/tween/DOTween.h"

GAPCAR_REFLECT(CloudMove, engine::Behaviour) {
  t.Field("FirstTime", &CloudMove::FirstTime);
  t.Field("LoopTime", &CloudMove::LoopTime);
}

namespace {
constexpr float kEndX = 1600.0f;
}  // namespace

void CloudMove::Start() {
  engine::Ref<CloudMove> self(this);
  engine::DOLocalMoveX(transform(), kEndX, FirstTime).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (CloudMove* c = self.Get()) c->Loop();
  });
}

void CloudMove::Loop() {
  // Clears all three axes, so a y or z offset from placement lasts for the first drift only.
  transform()->SetLocalPosition({});
  engine::DOLocalMoveX(transform(), kEndX, LoopTime).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Restart);
}
