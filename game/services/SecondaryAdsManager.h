#pragma once
// The second ad network's manager, reached through its shared `instance`. This is the receiving side of the
// banner calls the car hub makes at level start; the network itself belongs with the services.
#include <string>

#include "engine/core/Core.h"

class SecondaryAdsManager : public engine::MonoBehaviour {
 public:
  bool _testMode = true;
  bool BannerUsed = true;
  std::string _androidBannerId = "Banner_Android";
  std::string _iOSBannerId = "Banner_iOS";
  std::string _bannerAdUnitId;
  /// A banner is loaded and not yet shown.
  bool BannerAdLoaded = false;
  /// A banner is on screen.
  bool bannerShown = false;

  /// Set when the manager's object is created.
  static inline engine::Ref<SecondaryAdsManager> instance;

  void Awake() override;
  /// Shows the banner (loading it first when none is loaded).
  void ShowBanner();
  /// Hides the banner and destroys it.
  void HideBanner();
};
