#include "game/services/SecondaryAdsManager.h"

GAPCAR_REFLECT(SecondaryAdsManager, engine::Behaviour) {
  t.Field("_testMode", &SecondaryAdsManager::_testMode);
  t.Field("BannerUsed", &SecondaryAdsManager::BannerUsed);
  t.Field("_androidBannerId", &SecondaryAdsManager::_androidBannerId);
  t.Field("_iOSBannerId", &SecondaryAdsManager::_iOSBannerId);
  t.Method("ShowBanner", &SecondaryAdsManager::ShowBanner);
  t.Method("HideBanner", &SecondaryAdsManager::HideBanner);
}

void SecondaryAdsManager::Awake() {
  instance = this;
  _bannerAdUnitId = _androidBannerId;
}

void SecondaryAdsManager::ShowBanner() { bannerShown = true; }

void SecondaryAdsManager::HideBanner() {
  bannerShown = false;
}
