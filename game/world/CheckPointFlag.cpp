/*
 * Two linear tweens of 0.3 seconds are chained through their completion callbacks. The flags are
 * swapped between the turns, and the HUD's TapnHold hint is scaled to 1 and activated after the
 * second.
 */
#include "game/world/CheckPointFlag.h"

#include "engine/tween/DOTween.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(CheckPointFlag, engine::Behaviour) {
  t.Field("ParentFlag", &CheckPointFlag::ParentFlag);
  t.Field("ChildFlag", &CheckPointFlag::ChildFlag);
  t.Method("FlagRotator", &CheckPointFlag::FlagRotator);
}

void CheckPointFlag::FlagRotator() {
  // If the flag is gone by the end of the first turn, this Ref comes back null and the swap and
  // second turn are skipped.
  engine::Ref<CheckPointFlag> self(this);
  engine::DOLocalRotate(transform(), {0, 0, 90}, 0.3f).SetEase(engine::Ease::Linear).OnComplete([self] {
    CheckPointFlag* flag = self.Get();
    if (!flag) return;
    if (engine::GameObject* c = flag->ChildFlag.Get()) c->SetActive(true);
    if (engine::GameObject* p = flag->ParentFlag.Get()) p->SetActive(false);
    engine::DOLocalRotate(flag->transform(), {0, 0, 180}, 0.3f).SetEase(engine::Ease::Linear).OnComplete([] {
      UIManager* hud = UIManager::Instance();
      engine::Transform* hint = hud ? hud->TapnHold.Get() : nullptr;
      if (!hint) return;
      engine::DOScale(hint, 1.0f, 0.3f);
      hint->gameObject()->SetActive(true);
    });
  });
}
