/*
 * Turns ad events into flags and uses them to decide when to load an ad, show one or pay out a
 * reward. The interstitial flag follows the load, failure and close events, and
 * CheckIfAdvertisementTime reads it to choose between showing and loading. A reward needs both the
 * earned and the closed event, after which GiveRewardToUser raises onRewardGiven and requests the
 * next ad. Requests to TessarkAdManage are skipped when it has no instance.
 */
#include "game/services/AdsRespnseHandle.h"

#include "game/services/TessarkAdManage.h"

GAPCAR_REFLECT(AdsRespnseHandle, engine::Behaviour) {
  t.Field("isInsterstitialAdLoaded", &AdsRespnseHandle::isInsterstitialAdLoaded);
  t.Field("isRewardAdCompleted", &AdsRespnseHandle::isRewardAdCompleted);
  t.Field("isRewardAdClose", &AdsRespnseHandle::isRewardAdClose);
  t.Field("secondsPassed", &AdsRespnseHandle::secondsPassed);
  t.Field("currentTime", &AdsRespnseHandle::currentTime);
  t.Field("secondsToShowAd", &AdsRespnseHandle::secondsToShowAd);
  t.Method("InterstitialLoadAdEvent", &AdsRespnseHandle::InterstitialLoadAdEvent);
  t.Method("InterstitialFailToLoadEvent", &AdsRespnseHandle::InterstitialFailToLoadEvent);
  t.Method("InterstitialAdOpenEvent", &AdsRespnseHandle::InterstitialAdOpenEvent);
  t.Method("IntersititialAdClose", &AdsRespnseHandle::IntersititialAdClose);
  t.Method("RewardedAdOpenEvent", &AdsRespnseHandle::RewardedAdOpenEvent);
  t.Method("RewardedAdEarnRewardEvent", &AdsRespnseHandle::RewardedAdEarnRewardEvent);
  t.Method("RewardedAdFailToShowEvent", &AdsRespnseHandle::RewardedAdFailToShowEvent);
  t.Method("RewardedLoadEvent", &AdsRespnseHandle::RewardedLoadEvent);
  t.Method("RewardedAdCloseEvent", &AdsRespnseHandle::RewardedAdCloseEvent);
  t.Method("GiveRewardToUser", &AdsRespnseHandle::GiveRewardToUser);
  t.Method("LoadAd", &AdsRespnseHandle::LoadAd);
  t.Method("LoadReward", &AdsRespnseHandle::LoadReward);
  t.Method("ShowAd", &AdsRespnseHandle::ShowAd);
  t.Method("ShowRewardedAd", &AdsRespnseHandle::ShowRewardedAd);
  t.Method("CheckIfAdvertisementTime", &AdsRespnseHandle::CheckIfAdvertisementTime);
}

void AdsRespnseHandle::Awake() {
  // The count includes this handle, so fewer than two means it is the only one and may persist.
  if (engine::FindObjectsOfType<AdsRespnseHandle>(true).size() < 2) {
    engine::DontDestroyOnLoad(gameObject());
    return;
  }
  // Tells Start to leave onRewardGiven alone. The event is static, so a duplicate that replaced it
  // would drop the listeners registered through the surviving handle.
  m_duplicate = true;
  engine::Destroy(gameObject());
}

void AdsRespnseHandle::Start() {
  if (!m_duplicate) onRewardGiven = std::make_shared<engine::UIEvent<>>();
}

void AdsRespnseHandle::InterstitialLoadAdEvent() { isInsterstitialAdLoaded = true; }
void AdsRespnseHandle::InterstitialFailToLoadEvent() { isInsterstitialAdLoaded = false; }
void AdsRespnseHandle::InterstitialAdOpenEvent() { spdlog::debug("interstitial opened"); }
// A shown interstitial is used up, so the next due check loads a new one instead of showing.
void AdsRespnseHandle::IntersititialAdClose() { isInsterstitialAdLoaded = false; }
void AdsRespnseHandle::RewardedAdOpenEvent() { spdlog::debug("rewarded ad opened"); }
void AdsRespnseHandle::RewardedAdFailToShowEvent() { spdlog::debug("rewarded ad failed to show"); }
void AdsRespnseHandle::RewardedLoadEvent() {}

// The earned and closed events may come in either order; whichever arrives second finds the
// other's flag set and pays out.
void AdsRespnseHandle::RewardedAdEarnRewardEvent() {
  isRewardAdCompleted = true;
  if (isRewardAdClose) GiveRewardToUser();
}

void AdsRespnseHandle::RewardedAdCloseEvent() {
  isRewardAdClose = true;
  if (isRewardAdCompleted) GiveRewardToUser();
}

void AdsRespnseHandle::GiveRewardToUser() {
  // The local shared pointer keeps the event alive through the call even if a listener replaces
  // onRewardGiven. It is null until a handle has started.
  if (auto e = onRewardGiven) e->Invoke();
  isRewardAdCompleted = false;
  isRewardAdClose = false;
  LoadReward();
}

void AdsRespnseHandle::LoadAd() {
  if (TessarkAdManage* m = TessarkAdManage::Instance()) m->RequestAndLoadInterstitialAd();
}

void AdsRespnseHandle::LoadReward() {
  if (TessarkAdManage* m = TessarkAdManage::Instance()) m->RequestAndLoadRewardedAd();
  // Clears the earned flag with each new request, so an earlier ad's reward is not counted for the
  // next one.
  isRewardAdCompleted = false;
}

void AdsRespnseHandle::ShowAd() {
  if (TessarkAdManage* m = TessarkAdManage::Instance()) m->ShowInterstitialAd();
}

void AdsRespnseHandle::ShowRewardedAd() {
  if (TessarkAdManage* m = TessarkAdManage::Instance()) m->ShowRewardedAd();
}

// The limit itself is not enough: with 120 set, 120 seconds does nothing and 121 acts. If no ad is
// loaded the counters are kept, so a later call can show the ad as soon as loading has succeeded.
void AdsRespnseHandle::CheckIfAdvertisementTime() {
  if (secondsPassed <= secondsToShowAd) return;
  if (isInsterstitialAdLoaded) {
    currentTime = 0;
    secondsPassed = 0;
    ShowAd();
  } else {
    LoadAd();
  }
}
