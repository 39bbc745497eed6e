// UIManager's key of the first levels: the key picture flies from the level's key into its slot.
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "game/ui/UIManager.h"

void UIManager::KeyPlacement(engine::Transform* T) {
  engine::Transform* img = KeyImg.Get();
  if (!img || !T) return;
  img->gameObject()->SetActive(true);
  // The key is in the world and the picture on the HUD, so the flight starts at the key's screen
  // point.
  if (engine::Camera* cam = engine::Camera::main()) img->SetPosition(cam->WorldToScreenPoint(T->position()));
  const engine::Vec3 e = T->eulerAngles();
  img->SetEulerAngles({e.x, e.y + 90, e.z});

  // The delayed turn ends at 0.19 + 0.8 = 0.99 s, together with the scaling and just before the 1
  // s move lands.
  engine::DOLocalRotate(img, {355, 0, 232.937f}, 0.8f).SetDelay(0.19f);
  engine::DOScale(img, 1.0f, 0.99f);
  const int k = KeyIndex;
  const bool hasSlot = k >= 0 && k < int(KeysEmpty.size()) && KeysEmpty[size_t(k)];
  if (!hasSlot) {
    spdlog::warn("{}: no empty key slot {} for the key", gameObject()->Path(), k);
    return;
  }
  // k is copied, so a KeyIndex that changes during the flight does not redirect it; the HUD is
  // looked up again on landing because it may be gone.
  engine::Ref<UIManager> self(this);
  engine::DOMove(img, KeysEmpty[size_t(k)]->transform()->position(), 1.0f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self, k] {
        UIManager* hud = self.Get();
        if (!hud) return;
        if (k < int(hud->KeysComplete.size()) && hud->KeysComplete[size_t(k)]) hud->KeysComplete[size_t(k)]->SetActive(true);
        if (hud->KeyImg) hud->KeyImg->gameObject()->SetActive(false);
      });
}
