#pragma once
// The game's ad manager: gathers consent, starts the main ad network, keeps one interstitial and one rewarded
// ad loaded, shows them when the game asks, waits for the network when there is none, and turns a watched
// rewarded ad into the checkpoint skip. Where the stored country is "Russia" the shows go to the second network.
// One manager lives for the whole run of the app; copies that later scene loads bring destroy themselves.
#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UIEvent.h"
#include "game/services/ads/MobileAds.h"

class ConsentController;

class TessarkAdManage : public engine::Singleton<TessarkAdManage> {
 public:
  engine::Ref<ConsentController> _consentController;
  /// How long a loaded app-open ad may still be shown, in seconds (4 hours).
  double APPOPEN_TIMEOUT = 4 * 3600.0;
  std::chrono::system_clock::time_point appOpenExpireTime{};
  std::shared_ptr<ads::AppOpenAd> appOpenAd;
  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::InterstitialAd> interstitialAd;
  std::shared_ptr<ads::RewardedAd> rewardedAd;
  std::shared_ptr<ads::RewardedInterstitialAd> rewardedInterstitialAd;

  // Listeners are bound in the scene.
  engine::UIEvent<> OnInterestitialAdLoadedEvent;
  engine::UIEvent<> OnInterestitialAdOpeningEvent;
  engine::UIEvent<> OnInterestitialAdClosedEvent;
  engine::UIEvent<> OnRewardedAdOpenEvent;
  engine::UIEvent<> OnUserEarnedRewardEvent;
  engine::UIEvent<> OnRewardedAdClose;

  /// An interstitial closed, failed to load or was not ready to show; the level-complete sequence clears it.
  bool isInterstitialClosed = false;
  bool isAdManagerInit = false;
  bool isInternetAvailable = false;
  std::string androidInterstitialAdId;
  std::string iosInterstitialAdId;
  std::string androidRewardAdId;
  std::string iosRewardedAdId;
  /// Interstitial and rewarded requests use the SDK's sample units.
  bool isTesting = false;
  bool isPlayerEarnedReward = false;
  bool isRewardedAdOpened = false;
  bool isPlayerWatchCompleteAd = false;
  bool isRewarededIsClosed = false;
  bool isInternetCheckingStart = false;
  int loadCount = 0;
  int showCount = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void AdInitializer();
  static bool CheckInternetConnection();
  void InitializeAdsConsent() { InitializeAdsConsent(false); }
  /// `askAgain`: a player who declined sees the dialog again (they asked for an ad).
  void InitializeAdsConsent(bool askAgain);
  /// Forgets the consent answer and asks again now: the privacy choice a settings control or a script offers.
  void AskConsentAgain();
  void InitAdManager();
  engine::Routine WaitForInternetConnection();

  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd();
  void InterstitialOnAdClosed();
  void RewardedAdOpened();
  void RewardEarned();
  void RewardedAdClosed();
  bool RewardAdsLoadedStatus() const;
  std::shared_ptr<ads::RewardedAd> isRewardAd() const { return rewardedAd; }
  bool isRewardedAdLoaded() const { return rewardedAd != nullptr; }

  void RequestBannerAd();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  void DestroyAppOpenAd();
  void OpenAdInspector();
  void OnAppStateChanged(ads::AppState state);

  /// Network waits started (one at a time) in this manager's life.
  int networkWaits() const { return m_waits; }

 private:
  bool m_duplicate = false;
  int m_waits = 0;
  void CameraRendering(bool on);
};
