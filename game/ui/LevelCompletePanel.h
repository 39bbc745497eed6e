#pragma once
// The level-complete panel: the coins earned and owned, the key slots and the gift meter of the first levels
// (an emoji picture on the others), and the Next or Claim button. It opens from UIManager's
// LevelCompletePanelEnabler; its start (the first frame after opening) fills the meter and the totals.
#include "engine/core/Core.h"

namespace engine {
class Text;
class Image;
class Button;
}  // namespace engine

class loadingCanvas;

class LevelCompletePanel : public engine::MonoBehaviour {
 public:
  /// Gift meter fill at the start and the end of the animation, 0 to 1 (set at start).
  float StartingVal = 0, EndingVal = 0;
  engine::Ref<engine::Text> Percentage;
  /// The gift picture; its first child holds the chest picture.
  engine::Ref<engine::Image> Gift;
  /// The gift meter, a filled image.
  engine::Ref<engine::Image> GiftFilled;
  engine::Ref<engine::Image> LevelUp;
  engine::Ref<engine::GameObject> NextButton;
  /// Its children are the key pictures, one per key slot.
  engine::Ref<engine::GameObject> Keys;
  engine::Ref<engine::Button> ClaimButton;
  /// The coin total; its parent starts small and pops up when the count starts.
  engine::Ref<engine::Text> cashText;
  /// The coins earned by the level; its parent is the reward box.
  engine::Ref<engine::Text> earnedRewardCash;
  engine::Ref<::loadingCanvas> _loadingCanvas;
  engine::Ref<engine::Image> Emoji1, Emoji2;

  void Start() override;

  /// Alternates the two emoji pictures over successive non-gift completions, starting with Emoji2.
  void EmojiSetter();
  /// The gift meter and its percentage over 1 s, the keys; a complete gift shakes.
  void Animate();
  /// 0.02 s later ShowLoading.
  void ActiveLoadingCanvas();
  /// Hides the HUD's canvas and plays the logo overlay.
  void ShowLoading();

 private:
  bool GiftLevel() const;
};
