#pragma once
// Listener operations for the ad manager's events and a time-based interstitial check. One handle lives for
// the whole run of the app; copies that later scene loads bring destroy themselves.
#include <memory>

#include "engine/core/Core.h"
#include "engine/ui/UIEvent.h"

class AdsRespnseHandle : public engine::Singleton<AdsRespnseHandle> {
 public:
  bool isInsterstitialAdLoaded = false;
  bool isRewardAdCompleted = false;
  bool isRewardAdClose = false;
  /// Raised when a reward is handed out; made anew when a handle starts. Process-wide, as its listeners outlive
  /// any one scene.
  static inline std::shared_ptr<engine::UIEvent<>> onRewardGiven;
  int secondsPassed = 0;
  int currentTime = 0;
  int secondsToShowAd = 120;

  void Awake() override;
  void Start() override;

  void InterstitialLoadAdEvent();
  void InterstitialFailToLoadEvent();
  void InterstitialAdOpenEvent();
  void IntersititialAdClose();
  void RewardedAdOpenEvent();
  void RewardedAdEarnRewardEvent();
  void RewardedAdFailToShowEvent();
  void RewardedLoadEvent();
  void RewardedAdCloseEvent();
  void GiveRewardToUser();
  void LoadAd();
  void LoadReward();
  void ShowAd();
  void ShowRewardedAd();
  void CheckIfAdvertisementTime();

 private:
  bool m_duplicate = false;
};
