#pragma once
// The second ad network's manager, reached through its shared `instance`: it starts the network, loads one
// banner, one interstitial and one rewarded placement, shows them on request, pauses the game while a
// full-screen ad is up and hands a fully watched rewarded ad to the ad manager's reward path. The shows are
// asked for where the stored country is "Russia"; the network itself starts whatever the country.
#include <string>

#include "engine/core/Core.h"
#include "game/services/ads/SecondNetwork.h"

class SecondaryAdsManager : public engine::MonoBehaviour {
 public:
  bool _testMode = true;
  std::string _androidGameId;
  std::string _iOSGameId;
  std::string _gameId;
  bool BannerUsed = true;
  std::string _androidBannerId = "Banner_Android";
  std::string _iOSBannerId = "Banner_iOS";
  std::string _bannerAdUnitId;
  bool IntersitialUsed = true;
  std::string _androidInterstitialId = "Interstitial_Android";
  std::string _iOSInterstitialId = "Interstitial_iOS";
  std::string _interstitialAdUnitId;
  bool RewardedAdUsed = true;
  std::string _androidRewardedId = "Rewarded_Android";
  std::string _iOSRewardedId = "Rewarded_iOS";
  bool isInterstitialLoaded = false;
  bool isRewardedLoaded = false;
  std::string _rewardedAdUnitId;
  /// A banner is loaded and not yet shown.
  bool BannerAdLoaded = false;
  /// The banner is wanted on screen: shown, or shown as soon as one loads, until HideBanner.
  bool bannerShown = false;

  /// Set when the manager's object is created.
  static inline engine::Ref<SecondaryAdsManager> instance;

  /// The stored country is exactly "Russia", where this network serves the ads.
  static bool InRussia();
  /// The app runs on an iPhone (never, on the platforms we build for).
  static bool OnIPhone() { return false; }

  void Awake() override;
  void Start() override;

  void InitializeAds();
  void LoadAds();
  void LoadBannerAd();
  void LoadInterstitial();
  void LoadRewardedAd();
  /// Shows the banner (loading it first when none is loaded).
  void ShowBanner();
  /// Hides the banner and destroys it.
  void HideBanner();
  void SetBannerPos();
  void ShowInterstitial();
  void ShowRewardedAd();

  // The network's listener callbacks.
  void OnInitializationComplete();
  void OnInitializationFailed(const std::string& error, const std::string& message);
  void OnAdLoaded(const std::string& placement);
  void OnAdFailedToLoad(const std::string& placement, const std::string& error, const std::string& message);
  void OnShowStart(const std::string& placement);
  void OnShowClick(const std::string& placement);
  void OnShowComplete(const std::string& placement, ads::second::ShowCompletionState state);
  void OnShowFailure(const std::string& placement, const std::string& error, const std::string& message);

 private:
  engine::Routine ShowBannerRoutine();
  ads::second::LoadListener Loads();
  ads::second::ShowListener Shows();
};
