#pragma once
// The claim panel's caption: a tyre gift of the medium or large size gets its own text.
#include "engine/core/Core.h"
#include "engine/ui/Sprite.h"

class ClaimRewardPanelHelper : public engine::MonoBehaviour {
 public:
  /// The object whose image shows the gift.
  engine::Ref<engine::GameObject> GiftImageToCheck;
  engine::SpritePtr ImageTyreMedium;
  engine::SpritePtr ImageTyreLarge;
  engine::Ref<engine::GameObject> TextTyreLarge;
  engine::Ref<engine::GameObject> TextTyreMedium;

  /// 0.1 s after the panel becomes active: Checker.
  void OnEnable() override;
  void Checker();
};
