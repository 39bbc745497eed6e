/*
 * Drives the second ad network from start-up to reward. Start initialises the network, and its
 * completion callback loads whichever of the three formats are in use. Load callbacks set a loaded
 * flag per format, the show methods test these flags, and showing clears them so the next ad can
 * be fetched. Listeners reach the manager through an engine::Ref that is tested before use,
 * because the network can answer after the object is gone. A completed rewarded ad ends in
 * TessarkAdManage::RewardEarned.
 */
#include "game/services/SecondaryAdsManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/TessarkAdManage.h"
#include "game/services/ads/AdProvider.h"

using ads::second::Advertisement;

GAPCAR_REFLECT(SecondaryAdsManager, engine::Behaviour) {
  t.Field("_testMode", &SecondaryAdsManager::_testMode);
  t.Field("_androidGameId", &SecondaryAdsManager::_androidGameId);
  t.Field("_iOSGameId", &SecondaryAdsManager::_iOSGameId);
  t.Field("BannerUsed", &SecondaryAdsManager::BannerUsed);
  t.Field("_androidBannerId", &SecondaryAdsManager::_androidBannerId);
  t.Field("_iOSBannerId", &SecondaryAdsManager::_iOSBannerId);
  t.Field("IntersitialUsed", &SecondaryAdsManager::IntersitialUsed);
  t.Field("_androidInterstitialId", &SecondaryAdsManager::_androidInterstitialId);
  t.Field("_iOSInterstitialId", &SecondaryAdsManager::_iOSInterstitialId);
  t.Field("RewardedAdUsed", &SecondaryAdsManager::RewardedAdUsed);
  t.Field("_androidRewardedId", &SecondaryAdsManager::_androidRewardedId);
  t.Field("_iOSRewardedId", &SecondaryAdsManager::_iOSRewardedId);
  t.Field("isInterstitialLoaded", &SecondaryAdsManager::isInterstitialLoaded);
  t.Field("isRewardedLoaded", &SecondaryAdsManager::isRewardedLoaded);
  t.Field("BannerAdLoaded", &SecondaryAdsManager::BannerAdLoaded);
  t.Method("InitializeAds", &SecondaryAdsManager::InitializeAds);
  t.Method("LoadAds", &SecondaryAdsManager::LoadAds);
  t.Method("LoadBannerAd", &SecondaryAdsManager::LoadBannerAd);
  t.Method("LoadInterstitial", &SecondaryAdsManager::LoadInterstitial);
  t.Method("LoadRewardedAd", &SecondaryAdsManager::LoadRewardedAd);
  t.Method("ShowBanner", &SecondaryAdsManager::ShowBanner);
  t.Method("HideBanner", &SecondaryAdsManager::HideBanner);
  t.Method("SetBannerPos", &SecondaryAdsManager::SetBannerPos);
  t.Method("ShowInterstitial", &SecondaryAdsManager::ShowInterstitial);
  t.Method("ShowRewardedAd", &SecondaryAdsManager::ShowRewardedAd);
}

bool SecondaryAdsManager::InRussia() { return engine::PlayerPrefs::GetString("Country") == "Russia"; }

void SecondaryAdsManager::Awake() {
  // A later scene's copy (on the ad manager's object, which destroys itself) must not take the place of the
  // manager that stays for the whole run.
  engine::Engine* e = engine::Engine::Current();
  // The newcomer yields only when the registered manager is in the persistent scene and it is not.
  // If both are in ordinary scenes, the later Awake takes over the shared instance.
  if (SecondaryAdsManager* kept = instance.Get(); kept && kept != this && e &&
      kept->gameObject()->scene() == e->dontDestroyScene() && gameObject()->scene() != e->dontDestroyScene())
    return;
  instance = this;
  _bannerAdUnitId = _androidBannerId;
  _interstitialAdUnitId = OnIPhone() ? _iOSInterstitialId : _androidInterstitialId;
  _rewardedAdUnitId = _androidRewardedId;
}

void SecondaryAdsManager::Start() { InitializeAds(); }

void SecondaryAdsManager::InitializeAds() {
  _gameId = _androidGameId;
  // An initialised or unsupported network is left alone, so no second Initialize is sent and the
  // callbacks below are not registered again.
  if (Advertisement::isInitialized() || !Advertisement::isSupported()) return;
  engine::Ref<SecondaryAdsManager> self(this);
  Advertisement::Initialize(_gameId, _testMode,
                            {[self] {
                               if (self) self->OnInitializationComplete();
                             },
                             [self](const std::string& e, const std::string& m) {
                               if (self) self->OnInitializationFailed(e, m);
                             }});
}

void SecondaryAdsManager::OnInitializationComplete() {
  spdlog::info("second ad network initialised");
  LoadAds();
}

void SecondaryAdsManager::OnInitializationFailed(const std::string& error, const std::string& message) {
  spdlog::info("second ad network initialisation failed: {} - {}", error, message);
}

void SecondaryAdsManager::LoadAds() {
  if (BannerUsed) LoadBannerAd();
  if (IntersitialUsed) LoadInterstitial();
  if (RewardedAdUsed) LoadRewardedAd();
}

// One kind of listener serves both interstitial and rewarded loads; the placement id passed to the
// callbacks tells OnAdLoaded which flag to set.
ads::second::LoadListener SecondaryAdsManager::Loads() {
  engine::Ref<SecondaryAdsManager> self(this);
  return {[self](const std::string& p) {
            if (self) self->OnAdLoaded(p);
          },
          [self](const std::string& p, const std::string& e, const std::string& m) {
            if (self) self->OnAdFailedToLoad(p, e, m);
          }};
}

ads::second::ShowListener SecondaryAdsManager::Shows() {
  engine::Ref<SecondaryAdsManager> self(this);
  return {[self](const std::string& p) {
            if (self) self->OnShowStart(p);
          },
          [self](const std::string& p) {
            if (self) self->OnShowClick(p);
          },
          [self](const std::string& p, ads::second::ShowCompletionState s) {
            if (self) self->OnShowComplete(p, s);
          },
          [self](const std::string& p, const std::string& e, const std::string& m) {
            if (self) self->OnShowFailure(p, e, m);
          }};
}

void SecondaryAdsManager::LoadBannerAd() {
  // A loaded banner is kept until it is shown or hidden, both of which clear the flag and let a
  // new load through.
  if (BannerAdLoaded) return;
  SetBannerPos();
  engine::Ref<SecondaryAdsManager> self(this);
  Advertisement::Banner::Load(_bannerAdUnitId, {[self] {
                                                  if (self) self->BannerAdLoaded = true;
                                                },
                                                [self](const std::string& message) {
                                                  spdlog::info("second network banner failed to load: {}", message);
                                                  if (self) self->BannerAdLoaded = false;
                                                }});
}

void SecondaryAdsManager::LoadInterstitial() {
  if (!isInterstitialLoaded) Advertisement::Load(_interstitialAdUnitId, Loads());
}

void SecondaryAdsManager::LoadRewardedAd() {
  if (!isRewardedLoaded) Advertisement::Load(_rewardedAdUnitId, Loads());
}

void SecondaryAdsManager::OnAdLoaded(const std::string& placement) {
  if (placement == _interstitialAdUnitId) isInterstitialLoaded = true;
  if (placement == _rewardedAdUnitId) isRewardedLoaded = true;
}

// A failed load leaves the loaded flag false, so a later load call for that placement is not
// skipped.
void SecondaryAdsManager::OnAdFailedToLoad(const std::string& placement, const std::string& error,
                                           const std::string& message) {
  spdlog::info("Error loading Ad Unit {}: {} - {}", placement, error, message);
}

void SecondaryAdsManager::ShowBanner() {
  // Set before the coroutine starts, because the routine reads it again after its wait to learn
  // whether the banner is still wanted.
  bannerShown = true;
  StartCoroutine(ShowBannerRoutine());
}

engine::Routine SecondaryAdsManager::ShowBannerRoutine() {
  engine::Ref<SecondaryAdsManager> self(this);
  if (!BannerAdLoaded) LoadBannerAd();
  // A destroyed manager also ends the wait, which could otherwise never come true. If HideBanner
  // runs meanwhile, a load that finishes afterwards still sets BannerAdLoaded; the routine then
  // leaves without showing, and the next ShowBanner starts no load of its own.
  co_await engine::WaitUntil([self] { return !self || self->BannerAdLoaded; });
  if (!self || !bannerShown) co_return;  // hidden while it loaded
  // The same handler is given for all three banner callbacks: whichever comes, the loaded banner
  // counts as used up and the next ShowBanner loads a new one.
  auto shownOrGone = [self] {
    if (self) self->BannerAdLoaded = false;
  };
  Advertisement::Banner::Show(_bannerAdUnitId, {shownOrGone, shownOrGone, shownOrGone});
}

void SecondaryAdsManager::HideBanner() {
  bannerShown = false;
  // Hiding destroys the banner: a flag left set would skip the next load and no banner would show again.
  BannerAdLoaded = false;
  Advertisement::Banner::Hide(true);
}

void SecondaryAdsManager::SetBannerPos() { Advertisement::Banner::SetPosition(ads::second::BannerPosition::BottomCenter); }

void SecondaryAdsManager::ShowInterstitial() {
  if (isInterstitialLoaded) Advertisement::Show(_interstitialAdUnitId, Shows());
  else AdProvider::Say("No ad available right now");
}

void SecondaryAdsManager::ShowRewardedAd() {
  if (isRewardedLoaded) Advertisement::Show(_rewardedAdUnitId, Shows());
  else AdProvider::Say("No ad available right now");
}

void SecondaryAdsManager::OnShowStart(const std::string& placement) {
  // The flag must be cleared before the load call, since LoadInterstitial does nothing while it is
  // true. Loading at the start of a show gives the next ad the length of this one to arrive.
  if (placement == _interstitialAdUnitId && IntersitialUsed) {
    isInterstitialLoaded = false;
    LoadInterstitial();
  }
  if (placement == _rewardedAdUnitId && RewardedAdUsed) {
    isRewardedLoaded = false;
    LoadRewardedAd();
  }
  engine::Time::SetTimeScale(0);
}

void SecondaryAdsManager::OnShowClick(const std::string&) {}

void SecondaryAdsManager::OnShowComplete(const std::string& placement, ads::second::ShowCompletionState state) {
  // Time runs again for every completion state, so a skipped ad also resumes the game. The scale
  // is set to 1, not to whatever it was before OnShowStart.
  engine::Time::SetTimeScale(1);
  // Only a rewarded ad watched to the end pays. RewardEarned just sets flags; the reward itself is
  // granted in TessarkAdManage::Update.
  if (placement == _rewardedAdUnitId && state == ads::second::ShowCompletionState::Completed) {
    isRewardedLoaded = false;
    if (TessarkAdManage* m = TessarkAdManage::Instance()) m->RewardEarned();
    LoadRewardedAd();
  }
}

void SecondaryAdsManager::OnShowFailure(const std::string&, const std::string&, const std::string&) {}
