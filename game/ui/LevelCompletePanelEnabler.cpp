// UIManager's side of the level-complete panel: opening it, the coin count-up, the chest and the claim panel.
#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/flow/ByName.h"
#include "game/flow/GiftData.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PrefsManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/Taskbar.h"
#include "game/ui/UIManager.h"
#include "game/ui/giftImg.h"

using engine::PlayerPrefs;
using engine::Ref;

namespace {

// Coins for one first completion.
constexpr int kLevelReward = 200;
constexpr int kLastChestLevel = GiftData::kLastChestLevelID;
/// The logo overlay's background takes 1 s to grow in; the reload waits for it.
constexpr float kLogoCoverSeconds = 1.05f;

// The literal stands in for the key's name when the scene has no PrefsManager.
std::string CashKey() {
  PrefsManager* p = PrefsManager::Instance();
  return p ? p->playerCash : std::string("PlayerCash");
}

int LevelIDNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->LevelID : PlayerPrefs::GetInt("LevelID");
}
int LevelNumNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->LevelNum : PlayerPrefs::GetInt("LevelNum");
}

/// A level's coins are paid once, when it is first completed: a replayed earlier level pays nothing.
int LevelReward() { return LevelIDNow() >= LevelNumNow() ? kLevelReward : 0; }

// Finds the component on the HUD's panel object; null when the panel was never made or has no such
// component. UIManager has a member with the same name as the type, so its methods write
// ::LevelCompletePanel for the type.
LevelCompletePanel* CompletePanel(const UIManager* hud) {
  engine::GameObject* panel = hud->LevelCompletePanel.Get();
  return panel ? panel->GetComponent<LevelCompletePanel>() : nullptr;
}

/// Adds PlayCashAnim to a button's click.
void AddCashAnim(engine::Button* b, UIManager* hud) {
  if (!b) return;
  Ref<UIManager> h(hud);
  b->onClick.AddListener([h] {
    if (UIManager* u = h.Get()) u->PlayCashAnim();
  });
}

/// Claiming a gift unlocks the skin it shows: the gift's picture number is the skin's place in its category, so
/// the lock key at that place of the category's list becomes 2 (unlocked, as the first skins start).
void UnlockGift(const CarManager& hub) {
  const PrefsManager* prefs = PrefsManager::Instance();
  if (!prefs) {
    spdlog::warn("no PrefsManager in the level; the gift's skin cannot be unlocked");
    return;
  }
  // Weight is the fallback for a gift that is neither body nor tyre. A body gift with
  // bodySpriteNumber 2 sets the key at bodyPrefs[2] to 2.
  const std::vector<std::string>* list = &prefs->weightPrefs;
  int index = hub.weightSpriteNumber;
  if (hub.giftType == RewardType::Body) {
    list = &prefs->bodyPrefs;
    index = hub.bodySpriteNumber;
  } else if (hub.giftType == RewardType::Tyre) {
    list = &prefs->tyrePrefs;
    index = hub.tyreSpriteNumber;
  }
  if (index < 0 || index >= int(list->size())) {
    spdlog::warn("the gift's skin {} (gift kind {}) has no lock key; nothing is unlocked", index, int(hub.giftType));
    return;
  }
  PlayerPrefs::SetInt((*list)[size_t(index)], 2);
  spdlog::info("gift claimed: skin \"{}\" unlocked", (*list)[size_t(index)]);
}

/// The first button of an object's tree: the object itself first, then its children in order.
engine::Button* FirstButton(engine::GameObject* root) {
  return root ? root->GetComponentInChildren<engine::Button>() : nullptr;
}

}  // namespace

// Groups digits in threes and pads to two: 5 gives "05", 1234567 gives "1,234,567" and -1500 gives
// "-1,500".
std::string UIManager::FormatCash(int amount) {
  const bool negative = amount < 0;
  // Widened before the sign is changed, because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(negative ? -static_cast<long long>(amount) : static_cast<long long>(amount));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of 3; i > 0 keeps it
    // from leading the number.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// Returns the panel the HUD already has, or makes it from the template under the HUD and keeps it
// in `field`, so a second call finds the same one. Null when the template cannot be loaded;
// callers must check.
engine::GameObject* UIManager::ResultPanel(Ref<engine::GameObject>& field, const char* templateName) {
  if (engine::GameObject* panel = field.Get()) return panel;
  engine::GameObject* panel = engine::Instantiate(engine::PrefabRef{templateName}, transform());
  if (!panel) {
    spdlog::error("{}: the HUD has no {} and the template \"{}\" cannot be loaded", gameObject()->Path(), templateName,
                  templateName);
    return nullptr;
  }
  panel->SetName(templateName);
  field = panel;
  // A HUD without its own Skip button takes the one of the new panel, if that has a direct child
  // of this name.
  if (!Skip)
    if (engine::Transform* skip = panel->transform()->Find("Skip")) Skip = skip->gameObject()->GetComponent<engine::Button>();
  return panel;
}

// Opens the panel in a fixed order: make it, set the Next picture, show it, note the old coin
// total, then pay the reward. Call it once per completed level, since each call pays.
void UIManager::LevelCompletePanelEnabler() {
  PlayerPrefs::SetInt("GameStartedFirstTime", 0);
  if (engine::Camera* cam = engine::Camera::main()) cam->SetEnabled(false);

  engine::GameObject* panel = ResultPanel(LevelCompletePanel, "LevelCompletePanel");
  ::LevelCompletePanel* complete = panel ? panel->GetComponent<::LevelCompletePanel>() : nullptr;
  CarManager* hub = CarManager::Instance();
  // The gift belongs to the furthest level, so a replay takes the plain branch even when the hub
  // has a gift ready.
  const bool giftComplete = hub && hub->showRewardPannel && LevelIDNow() == LevelNumNow();
  engine::GameObject* next = complete ? complete->NextButton.Get() : nullptr;
  if (giftComplete) {
    if (next) {
      AddCashAnim(next->GetComponent<engine::Button>(), this);
      if (auto* img = next->GetComponent<engine::Image>(); img && openSprite) img->sprite = openSprite;
    }
  } else {
    if (next)
      if (auto* img = next->GetComponent<engine::Image>(); img && continueSprite) img->sprite = continueSprite;
    HideButtons();
  }

  if (EverythingElse) EverythingElse->SetActive(false);
  if (panel) panel->SetActive(true);
  // Done after the panel is activated, because FirstButton does not ask for inactive objects. In
  // the gift case Next was given its handler above, and Claim gets its own in the panel's Start.
  if (!giftComplete) AddCashAnim(FirstButton(panel), this);

  if (complete && complete->earnedRewardCash) complete->earnedRewardCash->SetText(FormatCash(LevelReward()));
  const std::string key = CashKey();
  // The total before the reward: the count-up starts here and CashAnimStart works out its final
  // total from it, so it must be read before the payment below.
  cashAmount = PlayerPrefs::GetInt(key);
  if (!Taskbar)
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance())
      rc->SendLevelEvent(PlayerPrefs::GetInt("LevelID"), 0, LevelState::Completed);
  // Paid when the panel opens, so the coins are kept even if no button is pressed.
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + LevelReward());
  spdlog::info("level {} complete panel: {} coins", LevelIDNow() + 1, PlayerPrefs::GetInt(key));
}

void UIManager::PlayCashAnim() {
  // Several buttons lead here; the flag lets the first press through, so a second one cannot start
  // another count-up and another level load.
  if (once) return;
  once = true;
  StartCoroutine(CashAnimStart());
}

// Runs from the button press to the next screen: count-up, ad, then either the chest or the next
// level. The HUD may be destroyed during a wait, so `self` is checked after each one before
// members are touched.
engine::Routine UIManager::CashAnimStart() {
  Ref<UIManager> self(this);
  if (engine::Text* total = totalCashInGameplay.Get()) {
    if (engine::Transform* parent = total->transform()->parent())
      if (auto* img = parent->gameObject()->GetComponent<engine::Image>()) img->SetEnabled(false);
    total->gameObject()->SetActive(false);
  }
  ::LevelCompletePanel* complete = CompletePanel(this);
  Ref<engine::Text> cash = complete ? complete->cashText : nullptr;
  if (engine::Text* c = cash.Get()) {
    if (engine::Transform* parent = c->transform()->parent()) engine::DOScale(parent, 1.0f, 0.1f);
    // Runs beside this routine, which does not wait for it to finish; the 1.6 s pause below leaves
    // it time.
    StartCoroutine(UpdateCurrnecy(cash, cashAmount, cashAmount + LevelReward(), false, false));
  }
  // Writes the same total as the enabler did, not a second reward: with 1000 coins before the
  // level, cashAmount is 1000 and both writes store 1200.
  PlayerPrefs::SetInt(CashKey(), cashAmount + LevelReward());

  co_await engine::WaitForSeconds(1.6f);
  if (!self) co_return;
  // The ad manager is reached by name only, so a scene without one skips the ad and carries on.
  // The flag is cleared before the ad is requested, and the routine does not wait for the ad to
  // close.
  if (engine::Component* ads = flow::FindByTypeName("TessarkAdManage")) {
    flow::SetFieldByName(ads, "isInterstitialClosed", false);
    flow::CallByName(ads, "ShowInterstitialAd");
  } else {
    spdlog::info("no ad manager in the scene; the interstitial is skipped");
  }

  co_await engine::WaitForSeconds(0.2f);
  if (!self) co_return;
  CarManager* hub = CarManager::Instance();
  const int id = LevelIDNow();
  // With a chest due the level is not loaded here: the claim panel's button does that after the
  // gift is shown.
  if (hub && hub->showRewardPannel && id == LevelNumNow() && id <= kLastChestLevel) {
    ShiftScreens(gameGiftPannel.Get());
  } else if (LevelManager::Instance()) {
    // On to the next level: the logo overlay grows in over the level's screen and covers the load; the map
    // that opens after it starts under the same cover.
    if (::LevelCompletePanel* panel = CompletePanel(this)) {
      panel->ActiveLoadingCanvas();
      // The overlay starts 0.02 s after the call and grows for 1 s, so it covers the screen at
      // 1.02 s, just before this wait ends.
      co_await engine::WaitForSeconds(kLogoCoverSeconds);
      if (!self) co_return;
    }
    if (LevelManager* lm = LevelManager::Instance()) lm->LevelComplete();
  } else {
    spdlog::warn("{}: no LevelManager in the scene; the next level cannot be loaded", gameObject()->Path());
  }
}

// Counts up by one step per frame, the step being 2% of the end value. From 1000 to 1200 the step
// is 24, which shows 1000, 1024 and so on to 1192, then 1200. End values up to 50 are shown at
// once.
engine::Routine UIManager::UpdateCurrnecy(Ref<engine::Text> textElement, int startReward, int endReward, bool addPlus,
                                          bool addDollarSign) {
  Ref<UIManager> self(this);
  co_await engine::WaitForSeconds(0.2f);
  if (endReward > 50) {
    const int step = std::max(1, int(float(endReward) * 0.02f));
    for (int v = startReward; v < endReward; v += step) {
      // The text or the HUD can go away between frames; the count then just stops.
      if (!self || !textElement) co_return;
      setAnimatiionText(textElement.Get(), v, addPlus, addDollarSign);
      co_await engine::NextFrame{};
    }
  }
  if (!self || !textElement) co_return;
  // The steps rarely land on the end value, so it is written separately; this also covers a
  // replay, where start and end are equal.
  setAnimatiionText(textElement.Get(), endReward, addPlus, addDollarSign);
  co_await engine::WaitForSeconds(0.2f);
}

void UIManager::AnimateCash(engine::Text* textField, int startValue, int endValue) {
  StartCoroutine(UpdateCurrnecy(textField, startValue, endValue, false, false));
}

void UIManager::setAnimatiionText(engine::Text* textElement, int amount, bool addplus, bool addDollarSign) {
  if (!textElement) return;
  const std::string n = FormatCash(amount);
  // The plus sign wins when both flags are set.
  textElement->SetText(addplus ? "+" + n : addDollarSign ? "$" + n : n);
}

void UIManager::ShiftScreens(engine::GameObject* giftPannel) {
  // The handle is kept so that ActiveClaimPannel can stop the routine.
  screenSwitchingRoutine = StartCoroutine(ScreenShifting(giftPannel));
}

engine::Routine UIManager::ScreenShifting(Ref<engine::GameObject> giftPannel) {
  Ref<UIManager> self(this);
  ::LevelCompletePanel* complete = CompletePanel(this);
  Ref<engine::Image> chest;
  if (complete) {
    if (engine::Text* earned = complete->earnedRewardCash.Get())
      if (engine::Transform* box = earned->transform()->parent()) box->gameObject()->SetActive(false);
    if (complete->Keys) complete->Keys->SetActive(false);
    if (complete->NextButton) complete->NextButton->SetActive(false);
    if (complete->ClaimButton) complete->ClaimButton->gameObject()->SetActive(false);
    if (engine::Image* gift = complete->Gift.Get()) {
      // Only the gift's own picture is switched off; its object stays active so that the chest,
      // its first child, remains visible.
      gift->SetEnabled(false);
      if (gift->transform()->childCount() > 0)
        chest = gift->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    }
  }
  if (engine::Image* c = chest.Get(); c && chestWithKey) c->sprite = chestWithKey;
  co_await engine::WaitForSeconds(0.5f);
  if (!self) co_return;
  if (engine::Image* c = chest.Get(); c && chestOpened) c->sprite = chestOpened;
  co_await engine::WaitForSeconds(0.5f);
  if (!self) co_return;
  ActiveClaimPannel(giftPannel.Get());
}

// Reached from the end of ScreenShifting and from the gift panel's button; in the second case
// there may be no routine to stop.
void UIManager::ActiveClaimPannel(engine::GameObject* giftPannel) {
  if (screenSwitchingRoutine) {
    StopCoroutine(screenSwitchingRoutine);
    screenSwitchingRoutine = {};
  }
  if (giftPannel) giftPannel->SetActive(false);
  CarManager* hub = CarManager::Instance();
  const std::string name = hub ? hub->giftClaimPannelName : std::string("ClaimRewadPanel");
  engine::GameObject* claim = engine::Instantiate(engine::PrefabRef{name}, transform());
  if (!claim) {
    spdlog::error("{}: the claim panel template \"{}\" cannot be loaded; going on to the next level",
                  gameObject()->Path(), name);
    // The previous panel is already hidden and there is no claim button to press, so the level
    // change is started from here.
    if (LevelManager* lm = LevelManager::Instance()) lm->LevelComplete();
    return;
  }

  // The giftImg component marks which picture of the template shows the prize. The sprite is
  // picked by the same gift kind and number as the lock key in UnlockGift, so the sprite lists and
  // the key lists must keep the same order.
  if (giftImg* marker = claim->GetComponentInChildren<giftImg>(true))
    if (auto* img = marker->gameObject()->GetComponent<engine::Image>(); img && hub) {
      const std::vector<engine::SpritePtr>* sprites = &weightSprites;
      int index = hub->weightSpriteNumber;
      if (hub->giftType == RewardType::Body) {
        sprites = &bodySprites;
        index = hub->bodySpriteNumber;
      } else if (hub->giftType == RewardType::Tyre) {
        sprites = &tyreSprites;
        index = hub->tyreSpriteNumber;
      }
      if (index >= 0 && index < int(sprites->size()) && (*sprites)[size_t(index)])
        img->sprite = (*sprites)[size_t(index)];
      else
        spdlog::warn("{}: the HUD has no gift sprite {} for gift kind {}", gameObject()->Path(), index,
                     int(hub->giftType));
    }

  // The skin is unlocked as soon as the claim panel opens, without waiting for its button.
  if (hub) UnlockGift(*hub);

  if (engine::Button* b = FirstButton(claim)) {
    Ref<UIManager> h(this);
    Ref<engine::GameObject> panel(claim);
    b->onClick.AddListener([h, panel] {
      if (UIManager* u = h.Get()) u->ContinueBtnFunc(panel.Get());
    });
    // A separate handler that does not depend on the HUD or the panel, so the next level loads
    // even if either is gone.
    b->onClick.AddListener([] {
      if (LevelManager* lm = LevelManager::Instance()) lm->LevelComplete();
    });
  }
}

// Puts the HUD away before the level changes; loading the next level is left to the button's other
// handler.
void UIManager::ContinueBtnFunc(engine::GameObject* claimPannel) {
  if (claimPannel) claimPannel->SetActive(false);
  HideButtons();
  if (EverythingElse) EverythingElse->SetActive(false);
  ButtonClicked();
}

// Opens the gift panel from its template; its button leads to ActiveClaimPannel, which hides this
// panel and shows the prize. If the template cannot be loaded, nothing opens.
void UIManager::ShowRewardPannel() {
  CarManager* hub = CarManager::Instance();
  const std::string name = hub ? hub->giftPannelName : std::string("SurpriseBg");
  engine::GameObject* gift = engine::Instantiate(engine::PrefabRef{name}, transform());
  if (!gift) {
    spdlog::error("{}: the gift panel template \"{}\" cannot be loaded", gameObject()->Path(), name);
    return;
  }
  if (engine::Button* b = FirstButton(gift)) {
    Ref<UIManager> h(this);
    Ref<engine::GameObject> panel(gift);
    b->onClick.AddListener([h, panel] {
      if (UIManager* u = h.Get()) u->ActiveClaimPannel(panel.Get());
    });
  }
}
