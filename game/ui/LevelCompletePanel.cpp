/*
 * Fills the level-complete panel and runs its gift meter. Start first settles the two ends of the
 * meter and which button shows, then calls Animate, which reads those values, so the order
 * matters. Gift levels show the meter and the keys, the others an emoji picture. A press on Claim
 * goes to UIManager's coin animation, which calls ActiveLoadingCanvas here when the next level is
 * about to load.
 */
#include "game/ui/LevelCompletePanel.h"

#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/LogoCanvas.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/loadingCanvas.h"
#include "game/ui/UIManager.h"
#include "game/ui/ShowRef.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(LevelCompletePanel, engine::Behaviour) {
  t.Field("StartingVal", &LevelCompletePanel::StartingVal);
  t.Field("EndingVal", &LevelCompletePanel::EndingVal);
  t.Field("Percentage", &LevelCompletePanel::Percentage);
  t.Field("Gift", &LevelCompletePanel::Gift);
  t.Field("GiftFilled", &LevelCompletePanel::GiftFilled);
  t.Field("LevelUp", &LevelCompletePanel::LevelUp);
  t.Field("NextButton", &LevelCompletePanel::NextButton);
  t.Field("Keys", &LevelCompletePanel::Keys);
  t.Field("ClaimButton", &LevelCompletePanel::ClaimButton);
  t.Field("cashText", &LevelCompletePanel::cashText);
  t.Field("earnedRewardCash", &LevelCompletePanel::earnedRewardCash);
  t.Field("_loadingCanvas", &LevelCompletePanel::_loadingCanvas);
  t.Field("Emoji1", &LevelCompletePanel::Emoji1);
  t.Field("Emoji2", &LevelCompletePanel::Emoji2);
  t.Method("EmojiSetter", &LevelCompletePanel::EmojiSetter);
  t.Method("Animate", &LevelCompletePanel::Animate);
  t.Method("ActiveLoadingCanvas", &LevelCompletePanel::ActiveLoadingCanvas);
  t.Method("ShowLoading", &LevelCompletePanel::ShowLoading);
}

namespace {

constexpr int kLastGiftLevel = 10;
constexpr int kRepeatCountFrom = 18;

// Without a LevelManager in the scene the stored number is used instead.
int LevelIDNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->LevelID : PlayerPrefs::GetInt("LevelID");
}
int LevelNumNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->LevelNum : PlayerPrefs::GetInt("LevelNum");
}


}  // namespace

// False when an earlier level is replayed, whatever its id: the gift belongs to the furthest level
// only, up to and including id 10.
bool LevelCompletePanel::GiftLevel() const {
  const int id = LevelIDNow();
  return id == LevelNumNow() && id <= kLastGiftLevel;
}

void LevelCompletePanel::Start() {
  const int id = LevelIDNow();
  const int furthest = LevelNumNow();
  if (id > kRepeatCountFrom) {
    const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
    const std::string key = lm2 ? lm2->repeatLevelCount : std::string("RepeatLevelCount");
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + 1);
  }

  CarManager* hub = CarManager::Instance();
  // The hub keeps the two ends as percentages, while the fill image works from 0 to 1.
  if (GiftLevel() && hub) {
    StartingVal = hub->StartingGiftVal / 100;
    EndingVal = hub->EndingGiftVal / 100;
  } else {
    StartingVal = 0;
    // Not 0, because Animate takes exactly 0 as the cue to move the LevelUp banner to the gift's
    // height and stop there.
    EndingVal = 0.001f;
    SetObjectActive(Gift, false);
    EmojiSetter();
  }

  const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
  const int levelCount = lm2 ? lm2->LevelCount : 0;
  // Claim replaces Next only for a gift that is due on the furthest level; a replay keeps Next.
  if (levelCount >= furthest && hub && hub->showRewardPannel && id == furthest) {
    SetObjectActive(NextButton, false);
    SetObjectActive(ClaimButton, true);
    if (UIManager* hud = UIManager::Instance()) {
      // CashAnimStart later passes this object on to ActiveClaimPannel, which hides it when the
      // claim panel opens.
      hud->gameGiftPannel = gameObject();
      if (engine::Button* claim = ClaimButton.Get()) {
        engine::Ref<UIManager> h(hud);
        claim->onClick.AddListener([h] {
          if (UIManager* u = h.Get()) u->PlayCashAnim();
        });
      }
    }
  }

  Animate();

  // LevelCompletePanelEnabler has already added the reward, so this is the new total; the count-up
  // later starts again from the old one.
  if (engine::Text* total = cashText.Get()) {
    PrefsManager* prefs = PrefsManager::Instance();
    // The count-up writes the total the same way.
    total->SetText(UIManager::FormatCash(PlayerPrefs::GetInt(prefs ? prefs->playerCash : std::string("PlayerCash"))));
  }
  PrefsManager* prefs = PrefsManager::Instance();
  PlayerPrefs::SetInt(prefs ? prefs->levelFailCount : std::string("levelFailCount"), 1);
}

// HasKey tells a missing choice from a stored 0. No key shows Emoji2 and stores 0, the next call
// finds 0, shows Emoji1 and stores 1, and the one after finds 1 and shows Emoji2 again.
void LevelCompletePanel::EmojiSetter() {
  const bool present = PlayerPrefs::HasKey("EmojiPref");
  const int v = PlayerPrefs::GetInt("EmojiPref");
  if (present && v == 0) {
    PlayerPrefs::SetInt("EmojiPref", 1);
    SetObjectActive(Emoji1, true);
  } else if (present && v != 1) {
    // A value the game never writes: leave both pictures as they are.
  } else {
    PlayerPrefs::SetInt("EmojiPref", 0);
    SetObjectActive(Emoji2, true);
  }
}

void LevelCompletePanel::Animate() {
  if (EndingVal == 0) {
    if (LevelUp && Gift) {
      engine::Transform* banner = LevelUp->transform();
      const engine::Vec3 p = banner->position();
      banner->SetPosition({p.x, Gift->transform()->position().y, p.z});
    }
    SetObjectActive(Gift, false);
    return;
  }
  if (engine::Image* fill = GiftFilled.Get()) fill->fillAmount = StartingVal;

  if (GiftLevel()) {
    UIManager* hud = UIManager::Instance();
    CarManager* hub = CarManager::Instance();
    if (engine::GameObject* keys = Keys.Get(); keys && hud) {
      engine::Transform* t = keys->transform();
      // KeyCounter is a count and KeyIndex a place, both capped by the number of pictures. With
      // KeyCounter 3 and KeyIndex 1, three keys show and the first two are golden; without a hub
      // none is.
      const int shown = std::min(hud->KeyCounter, t->childCount());
      for (int i = 0; i < shown; ++i) t->GetChild(i)->gameObject()->SetActive(true);
      const int golden = hub ? std::min(hub->KeyIndex, t->childCount() - 1) : -1;
      for (int i = 0; i <= golden; ++i)
        if (auto* img = t->GetChild(i)->gameObject()->GetComponent<engine::Image>(); img && hud->goldenKey)
          img->sprite = hud->goldenKey;
    }
  } else {
    SetObjectActive(Keys, false);
  }

  if (engine::Image* fill = GiftFilled.Get()) engine::DOFillAmount(fill, EndingVal, 1.0f);

  engine::Ref<engine::Text> percent = Percentage;
  engine::Ref<engine::Image> gift = Gift;
  const float ending = EndingVal;
  // Runs for the same second as the fill, so number and meter stay in step. The callbacks hold
  // references to the text and the picture, not to the panel, and check them on each use.
  engine::DOVirtual::Int(StartingVal * 100, EndingVal * 100, 1.0f,
                         [percent](int p) {
                           if (engine::Text* t = percent.Get()) t->SetText(std::to_string(p) + "%");
                         })
      .SetTarget(this)
      .OnComplete([percent, gift, ending] {
        // The exact comparison holds for a meter that ends at 100, since 100 / 100 is exactly 1;
        // the shake then repeats without end.
        if (ending != 1) return;
        if (engine::Text* t = percent.Get()) t->gameObject()->SetActive(false);
        if (engine::Image* g = gift.Get())
          engine::DOShakePosition(g->transform(), 1.0f, 15.0f, 15, 90.0f, false, true).SetLoops(-1, engine::LoopType::Restart);
      });
}

// ShowLoading is found by this string, so it must match the name registered in the reflection
// table above.
void LevelCompletePanel::ActiveLoadingCanvas() { Invoke("ShowLoading", 0.02f); }

void LevelCompletePanel::ShowLoading() {
  UIManager* hud = UIManager::Instance();
  if (!hud) return;
  // Only the Canvas component is switched off. The HUD object stays active, because its
  // CashAnimStart is still waiting to load the next level.
  if (auto* canvas = hud->GetComponent<engine::Canvas>()) canvas->SetEnabled(false);
  if (LogoCanvas* logo = LogoCanvas::Instance()) logo->MainMenuAnimateEnabler();
}
