/*
 * Compares the sprite shown on the gift image with two known tyre sprites and switches on the
 * matching text. OnEnable schedules the check, which leaves both texts as they are for another
 * sprite.
 */
#include "game/ui/ClaimRewardPanelHelper.h"

#include "engine/ui/Image.h"

GAPCAR_REFLECT(ClaimRewardPanelHelper, engine::Behaviour) {
  t.Field("GiftImageToCheck", &ClaimRewardPanelHelper::GiftImageToCheck);
  t.Field("ImageTyreMedium", &ClaimRewardPanelHelper::ImageTyreMedium);
  t.Field("ImageTyreLarge", &ClaimRewardPanelHelper::ImageTyreLarge);
  t.Field("TextTyreLarge", &ClaimRewardPanelHelper::TextTyreLarge);
  t.Field("TextTyreMedium", &ClaimRewardPanelHelper::TextTyreMedium);
  t.Method("Checker", &ClaimRewardPanelHelper::Checker);
}

// The check is delayed, so a sprite assigned within 0.1 s of enabling is still the one compared.
void ClaimRewardPanelHelper::OnEnable() { Invoke("Checker", 0.1f); }

void ClaimRewardPanelHelper::Checker() {
  engine::GameObject* shown = GiftImageToCheck.Get();
  const engine::Image* image = shown ? shown->GetComponent<engine::Image>() : nullptr;
  if (!image || !image->sprite) return;
  if (image->sprite == ImageTyreMedium) {
    if (TextTyreMedium) TextTyreMedium->SetActive(true);
  } else if (image->sprite == ImageTyreLarge) {
    if (TextTyreLarge) TextTyreLarge->SetActive(true);
  }
}
