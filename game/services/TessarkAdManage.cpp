/*
 * Runs the main ad network: start-up, consent, loading, showing and the hand-over of rewards to
 * the game. Control goes from Start through AdInitializer and the consent step to InitAdManager,
 * whose callback requests the first interstitial and rewarded ad. When the stored country is
 * Russia, those two shows go to SecondaryAdsManager instead. Ad callbacks raise events, and the
 * small opened, earned and closed methods set flags that Update turns into camera switches and
 * LevelManager::AfterAd. Requests made offline share one waiting coroutine.
 */
#include "game/services/TessarkAdManage.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/SecondaryAdsManager.h"
#include "game/services/ads/AdProvider.h"
#include "game/services/ads/Consent.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(TessarkAdManage, engine::Behaviour) {
  t.Field("_consentController", &TessarkAdManage::_consentController);
  t.Field("APPOPEN_TIMEOUT", &TessarkAdManage::APPOPEN_TIMEOUT);
  t.Field("OnInterestitialAdLoadedEvent", &TessarkAdManage::OnInterestitialAdLoadedEvent);
  t.Field("OnInterestitialAdOpeningEvent", &TessarkAdManage::OnInterestitialAdOpeningEvent);
  t.Field("OnInterestitialAdClosedEvent", &TessarkAdManage::OnInterestitialAdClosedEvent);
  t.Field("OnRewardedAdOpenEvent", &TessarkAdManage::OnRewardedAdOpenEvent);
  t.Field("OnUserEarnedRewardEvent", &TessarkAdManage::OnUserEarnedRewardEvent);
  t.Field("OnRewardedAdClose", &TessarkAdManage::OnRewardedAdClose);
  t.Field("isInterstitialClosed", &TessarkAdManage::isInterstitialClosed);
  t.Field("isAdManagerInit", &TessarkAdManage::isAdManagerInit);
  t.Field("isInternetAvailable", &TessarkAdManage::isInternetAvailable);
  t.Field("androidInterstitialAdId", &TessarkAdManage::androidInterstitialAdId);
  t.Field("iosInterstitialAdId", &TessarkAdManage::iosInterstitialAdId);
  t.Field("androidRewardAdId", &TessarkAdManage::androidRewardAdId);
  t.Field("iosRewardedAdId", &TessarkAdManage::iosRewardedAdId);
  t.Field("isTesting", &TessarkAdManage::isTesting);
  t.Field("isPlayerEarnedReward", &TessarkAdManage::isPlayerEarnedReward);
  t.Field("isRewardedAdOpened", &TessarkAdManage::isRewardedAdOpened);
  t.Field("isPlayerWatchCompleteAd", &TessarkAdManage::isPlayerWatchCompleteAd);
  t.Field("isRewarededIsClosed", &TessarkAdManage::isRewarededIsClosed);
  t.Field("isInternetCheckingStart", &TessarkAdManage::isInternetCheckingStart);
  t.Field("loadCount", &TessarkAdManage::loadCount);
  t.Field("showCount", &TessarkAdManage::showCount);
  t.Method("AdInitializer", &TessarkAdManage::AdInitializer);
  // The cast picks the overload without parameters, since a bare member pointer would be ambiguous
  // beside the one taking askAgain.
  t.Method("InitializeAdsConsent", static_cast<void (TessarkAdManage::*)()>(&TessarkAdManage::InitializeAdsConsent));
  t.Method("AskConsentAgain", &TessarkAdManage::AskConsentAgain);
  t.Method("InitAdManager", &TessarkAdManage::InitAdManager);
  t.Method("RequestAndLoadInterstitialAd", &TessarkAdManage::RequestAndLoadInterstitialAd);
  t.Method("ShowInterstitialAd", &TessarkAdManage::ShowInterstitialAd);
  t.Method("RequestAndLoadRewardedAd", &TessarkAdManage::RequestAndLoadRewardedAd);
  t.Method("ShowRewardedAd", &TessarkAdManage::ShowRewardedAd);
  t.Method("InterstitialOnAdClosed", &TessarkAdManage::InterstitialOnAdClosed);
  t.Method("RewardedAdOpened", &TessarkAdManage::RewardedAdOpened);
  t.Method("RewardEarned", &TessarkAdManage::RewardEarned);
  t.Method("RewardedAdClosed", &TessarkAdManage::RewardedAdClosed);
  t.Method("RequestBannerAd", &TessarkAdManage::RequestBannerAd);
  t.Method("RequestAndLoadRewardedInterstitialAd", &TessarkAdManage::RequestAndLoadRewardedInterstitialAd);
  t.Method("ShowRewardedInterstitialAd", &TessarkAdManage::ShowRewardedInterstitialAd);
  t.Method("RequestAndLoadAppOpenAd", &TessarkAdManage::RequestAndLoadAppOpenAd);
  t.Method("ShowAppOpenAd", &TessarkAdManage::ShowAppOpenAd);
  t.Method("DestroyAppOpenAd", &TessarkAdManage::DestroyAppOpenAd);
  t.Method("OpenAdInspector", &TessarkAdManage::OpenAdInspector);
}

namespace {
constexpr const char* kUnavailable = "No ad available right now";
}

// ---- start-up and consent

void TessarkAdManage::Awake() {
  if (engine::FindObjectsOfType<TessarkAdManage>(true).size() < 2) {
    engine::DontDestroyOnLoad(gameObject());
    return;
  }
  // Start and Update test this flag, so a copy that still gets a call after Destroy neither starts
  // the ads nor spends a reward.
  m_duplicate = true;
  engine::Destroy(gameObject());
}

void TessarkAdManage::Start() {
  if (!m_duplicate) AdInitializer();
}

bool TessarkAdManage::CheckInternetConnection() { return AdProvider::Reachable(); }

void TessarkAdManage::AdInitializer() {
  if (!CheckInternetConnection()) {
    spdlog::info("Error. Check internet connection!");
    isAdManagerInit = false;
    isInternetAvailable = false;
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  if (SecondaryAdsManager::InRussia()) return;
  // When ads may already be requested, they start without waiting for the consent step that
  // follows.
  if (ConsentInformation::CanRequestAds()) InitAdManager();
  InitializeAdsConsent();
}

void TessarkAdManage::InitializeAdsConsent(bool askAgain) {
  ConsentController* consent = _consentController.Get();
  if (!consent) {
    spdlog::error("{}: no consent controller; the ads start without one", gameObject()->Path());
    InitAdManager();
    PlayerPrefs::SetInt("Consent", 0);
    return;
  }
  engine::Ref<TessarkAdManage> self(this);
  // The answer comes through a callback, possibly after this object is gone, hence the Ref. An
  // empty error text means the gathering went through; CanRequestAds then decides whether the ads
  // may start.
  consent->GatherConsent(
      [self](const std::string& error) {
        if (!self) return;
        if (!error.empty()) {
          spdlog::warn("consent: {}", error);
          self->InitAdManager();
          PlayerPrefs::SetInt("Consent", 0);
        }
        if (ConsentInformation::CanRequestAds()) self->InitAdManager();
      },
      askAgain);
}

void TessarkAdManage::AskConsentAgain() {
  ConsentInformation::Reset();
  InitializeAdsConsent(true);
}

void TessarkAdManage::InitAdManager() {
  ads::MobileAds::RaiseAdEventsOnMainThread(true);
  engine::Ref<TessarkAdManage> self(this);
  // Start-up ends in two steps. Analytics is started straight from the callback, as it needs
  // nothing of this object; the flags and the first loads wait for the next main-thread frame,
  // where self is tested because the object may have gone in the meantime.
  ads::MobileAds::Initialize([self](const ads::InitializationStatus&) {
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance()) rc->InitAnalytics();
    ads::MainThread::RunNextFrame([self] {
      if (!self) return;
      self->isAdManagerInit = true;
      self->isInternetAvailable = true;
      self->RequestAndLoadInterstitialAd();
      self->RequestAndLoadRewardedAd();
    });
  });
  // App state changes lead to OnAppStateChanged, which tries the app-open ad on each return to the
  // foreground.
  ads::AppStateNotifier::Subscribe([self](ads::AppState s) {
    if (self) self->OnAppStateChanged(s);
  });
}

engine::Routine TessarkAdManage::WaitForInternetConnection() {
  engine::Ref<TessarkAdManage> self(this);
  // One waiter serves all callers. If an interstitial and a rewarded ad are both requested
  // offline, the first request starts the wait and the second leaves after a frame; the waiter
  // covers both, since it sees to both ads when the connection is back.
  if (isInternetCheckingStart) {
    co_await engine::NextFrame{};
    co_return;
  }
  isInternetCheckingStart = true;
  ++m_waits;
  // The condition uses no member, so it can be evaluated even after this object is destroyed; self
  // is tested before members are touched again.
  co_await engine::WaitUntil([] { return CheckInternetConnection(); });
  if (!self) co_return;
  // After a finished start only ads that cannot be shown are requested, so a ready one is not
  // thrown away; before it, the whole InitAdManager runs and its callback loads both.
  if (isAdManagerInit) {
    if (!(interstitialAd && interstitialAd->CanShowAd())) RequestAndLoadInterstitialAd();
    if (!(rewardedAd && rewardedAd->CanShowAd())) RequestAndLoadRewardedAd();
  } else {
    InitAdManager();
  }
  isInternetCheckingStart = false;
}

// ---- interstitial

void TessarkAdManage::RequestAndLoadInterstitialAd() {
  if (!CheckInternetConnection()) {
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  ++loadCount;
  spdlog::info("interstitial load request {}", loadCount);
  const std::string unit = isTesting ? ads::SampleUnit::kInterstitial : androidInterstitialAdId;
  // The old ad is released before the new request, so until an answer comes interstitialAd is
  // empty and ShowInterstitialAd takes its not-ready path.
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  engine::Ref<TessarkAdManage> self(this);
  ads::InterstitialAd::Load(unit, ads::AdRequest{}, [self](std::shared_ptr<ads::InterstitialAd> ad,
                                                          std::optional<ads::AdError> error) {
    if (!self) return;
    // Either an error or a missing ad counts as failure, and the message is read only when there
    // is an error. The flag is set as after a real close, so code that waits for it is not held up
    // by an ad that never came.
    if (error || !ad) {
      spdlog::info("Interstitial ad failed to load an ad with error : {}", error ? error->message : "none");
      self->isInterstitialClosed = true;
      return;
    }
    self->interstitialAd = ad;
    self->OnInterestitialAdLoadedEvent.Invoke();
    // The handlers capture self and not ad: an ad holding a shared_ptr to itself in its own
    // callbacks would keep itself alive.
    ad->OnAdFullScreenContentOpened = [self] {
      if (self) self->OnInterestitialAdOpeningEvent.Invoke();
    };
    ad->OnAdFullScreenContentClosed = [self] {
      if (self) self->OnInterestitialAdClosedEvent.Invoke();
    };
    ad->OnAdImpressionRecorded = [] { spdlog::info("Interstitial ad recorded an impression."); };
    ad->OnAdClicked = [] { spdlog::info("Interstitial ad was clicked."); };
    ad->OnAdFullScreenContentFailed = [](const ads::AdError& e) {
      spdlog::info("Interstitial ad failed to open full screen content with error : {}", e.message);
    };
    ad->OnAdPaid = [](const ads::AdValue& v) {
      spdlog::info("Interstitial ad received a paid event: {} {}", v.valueMicros, v.currencyCode);
    };
  });
}

void TessarkAdManage::ShowInterstitialAd() {
  if (SecondaryAdsManager::InRussia()) {
    if (SecondaryAdsManager* second = SecondaryAdsManager::instance.Get()) second->ShowInterstitial();
    return;
  }
  // An ad that is held but cannot be shown is treated like none.
  if (interstitialAd && interstitialAd->CanShowAd()) {
    ++showCount;
    spdlog::info("interstitial show {}", showCount);
    interstitialAd->Show();
    return;
  }
  isInterstitialClosed = true;
  // No notice: the player did not ask for this ad, and with no fill it would follow every level.
  spdlog::info("Interstitial ad is not ready yet.");
}

void TessarkAdManage::InterstitialOnAdClosed() {
  // The used ad is replaced at once, so the next one has time to load before it is asked for.
  isInterstitialClosed = true;
  RequestAndLoadInterstitialAd();
}

// ---- rewarded

void TessarkAdManage::RequestAndLoadRewardedAd() {
  if (!CheckInternetConnection()) {
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  const std::string unit = isTesting ? ads::SampleUnit::kRewarded : androidRewardAdId;
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  engine::Ref<TessarkAdManage> self(this);
  ads::RewardedAd::Load(unit, ads::AdRequest{}, [self](std::shared_ptr<ads::RewardedAd> ad,
                                                      std::optional<ads::AdError> error) {
    if (!self) return;
    // rewardedAd was emptied before the request, so after a failure it stays empty, and the next
    // ShowRewardedAd that gets past its earlier tests tells the player and asks for a load again.
    if (error || !ad) {
      spdlog::info("Rewarded ad failed to load an ad with error : {}", error ? error->message : "none");
      return;
    }
    self->rewardedAd = ad;
    ad->OnAdFullScreenContentOpened = [self] {
      if (self) self->OnRewardedAdOpenEvent.Invoke();
    };
    ad->OnAdFullScreenContentClosed = [self] {
      if (self) self->OnRewardedAdClose.Invoke();
    };
    ad->OnAdImpressionRecorded = [] { spdlog::info("Rewarded ad recorded an impression."); };
    ad->OnAdClicked = [] { spdlog::info("Rewarded ad was clicked."); };
    ad->OnAdFullScreenContentFailed = [](const ads::AdError& e) {
      spdlog::info("Rewarded ad failed to open full screen content with error : {}", e.message);
    };
    ad->OnAdPaid = [](const ads::AdValue& v) {
      spdlog::info("Rewarded ad received a paid event: {} {}", v.valueMicros, v.currencyCode);
    };
  });
}

void TessarkAdManage::ShowRewardedAd() {
  if (SecondaryAdsManager::InRussia()) {
    if (SecondaryAdsManager* second = SecondaryAdsManager::instance.Get()) second->ShowRewardedAd();
    return;
  }
  // Tested before the ad itself: without consent a loaded ad is not shown either. Consent is
  // gathered again, but this show is not resumed afterwards, so the player has to ask once more.
  if (!ConsentInformation::CanRequestAds()) {
    spdlog::info("ads are not allowed without consent; asking for it again");
    AdProvider::Say("Ads need your consent");
    InitializeAdsConsent(true);
    return;
  }
  if (rewardedAd) {
    engine::Ref<TessarkAdManage> self(this);
    // The callback only raises the event; the grant to the game comes from Update, once
    // RewardEarned has set its flags.
    rewardedAd->Show([self](const ads::Reward& reward) {
      spdlog::info("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
      if (self) self->OnUserEarnedRewardEvent.Invoke();
    });
    return;
  }
  spdlog::info("Rewarded ad is not ready yet.");
  // A notice is given here, unlike for the interstitial, because a rewarded ad is shown at the
  // player's wish.
  AdProvider::Say(kUnavailable);
  RequestAndLoadRewardedAd();
}

bool TessarkAdManage::RewardAdsLoadedStatus() const { return rewardedAd && rewardedAd->CanShowAd(); }

void TessarkAdManage::RewardEarned() {
  // Only flags are set, so an ad callback, such as the one in SecondaryAdsManager, returns at once
  // and the game work waits for Update.
  isPlayerWatchCompleteAd = true;
  isPlayerEarnedReward = true;
}

void TessarkAdManage::RewardedAdOpened() { isRewardedAdOpened = true; }

void TessarkAdManage::RewardedAdClosed() {
  // If reward and close arrive before the same Update, both set isPlayerEarnedReward and one grant
  // follows, as it is a single flag. If Update ran in between, say with the reward in frame 10 and
  // the close in frame 40, it has already cleared the watch flag, this test is false, and the
  // close only restores the camera and loads the next ad.
  if (isPlayerWatchCompleteAd) {
    isPlayerWatchCompleteAd = false;
    isPlayerEarnedReward = true;
  }
  isRewarededIsClosed = true;
  RequestAndLoadRewardedAd();
}

// The hub, its camera follower or the camera component may be missing; the call then does nothing.
void TessarkAdManage::CameraRendering(bool on) {
  CarManager* hub = CarManager::Instance();
  CameraFollower* follower = hub ? hub->MainCam.Get() : nullptr;
  if (!follower) return;
  if (auto* cam = follower->gameObject()->GetComponent<engine::Camera>()) cam->SetEnabled(on);
}

void TessarkAdManage::Update() {
  if (m_duplicate) return;
  // The order of the three tests matters when several flags are set in one frame: the closed test
  // comes last, so an ad opened and closed between two updates leaves the camera on.
  if (isPlayerEarnedReward) {
    isPlayerEarnedReward = false;
    // The grant consumes the watch as well: a close that comes frames after the reward must not grant again.
    isPlayerWatchCompleteAd = false;
    CameraRendering(true);
    if (LevelManager* lm = LevelManager::Instance()) lm->AfterAd();
  }
  if (isRewardedAdOpened) {
    isRewardedAdOpened = false;
    CameraRendering(false);
  }
  if (isRewarededIsClosed) {
    isRewarededIsClosed = false;
    CameraRendering(true);
  }
}

// ---- further formats

void TessarkAdManage::RequestBannerAd() {
  // Replacing the pointer alone would not call Destroy on the old view.
  if (bannerView) bannerView->Destroy();
  bannerView = std::make_shared<ads::BannerView>(ads::SampleUnit::kBanner, ads::AdSize::Banner(), ads::AdPosition::Top);
  // Handlers are attached before LoadAd, so even an immediate result finds them in place.
  bannerView->OnBannerAdLoaded = [] { spdlog::info("Banner view loaded an ad."); };
  bannerView->OnBannerAdLoadFailed = [](const ads::AdError& e) {
    spdlog::info("Banner view failed to load an ad with error : {}", e.message);
  };
  bannerView->OnAdImpressionRecorded = [] { spdlog::info("Banner view recorded an impression."); };
  bannerView->OnAdClicked = [] { spdlog::info("Banner view was clicked."); };
  bannerView->OnAdFullScreenContentOpened = [] { spdlog::info("Banner view full screen content opened."); };
  bannerView->OnAdFullScreenContentClosed = [] { spdlog::info("Banner view full screen content closed."); };
  bannerView->OnAdPaid = [](const ads::AdValue& v) {
    spdlog::info("Banner view paid {} {}.", v.valueMicros, v.currencyCode);
  };
  bannerView->LoadAd(ads::AdRequest{});
}

void TessarkAdManage::RequestAndLoadRewardedInterstitialAd() {
  if (!CheckInternetConnection()) {
    StartCoroutine(WaitForInternetConnection());
    return;
  }
  engine::Ref<TessarkAdManage> self(this);
  ads::RewardedInterstitialAd::Load(
      ads::SampleUnit::kRewardedInterstitial, ads::AdRequest{},
      [self](std::shared_ptr<ads::RewardedInterstitialAd> ad, std::optional<ads::AdError> error) {
        if (!self) return;
        if (error || !ad) {
          spdlog::info("Rewarded interstitial ad failed to load an ad with error : {}", error ? error->message : "none");
          return;
        }
        // Kept in a member so that this object shares ownership and the ad is still there when
        // ShowRewardedInterstitialAd is called later.
        self->rewardedInterstitialAd = ad;
        ad->OnAdFullScreenContentOpened = [] { spdlog::info("Rewarded interstitial ad opened."); };
        ad->OnAdFullScreenContentClosed = [] { spdlog::info("Rewarded interstitial ad closed."); };
        ad->OnAdImpressionRecorded = [] { spdlog::info("Rewarded interstitial ad recorded an impression."); };
        ad->OnAdClicked = [] { spdlog::info("Rewarded interstitial ad was clicked."); };
        ad->OnAdFullScreenContentFailed = [](const ads::AdError& e) {
          spdlog::info("Rewarded interstitial ad failed to open with error : {}", e.message);
        };
        ad->OnAdPaid = [](const ads::AdValue& v) {
          spdlog::info("Rewarded interstitial ad paid {} {}.", v.valueMicros, v.currencyCode);
        };
      });
}

void TessarkAdManage::ShowRewardedInterstitialAd() {
  if (!rewardedInterstitialAd) {
    spdlog::info("Rewarded Interstitial ad is not ready yet.");
    return;
  }
  rewardedInterstitialAd->Show([](const ads::Reward& r) {
    spdlog::info("Rewarded interstitial ad granted a reward: {} {}", r.amount, r.type);
  });
}

void TessarkAdManage::RequestAndLoadAppOpenAd() {
  // The old ad goes first, so a stale one cannot be shown while the new one loads.
  DestroyAppOpenAd();
  engine::Ref<TessarkAdManage> self(this);
  ads::AppOpenAd::Load(ads::SampleUnit::kAppOpen, ads::ScreenOrientation::Portrait, ads::AdRequest{},
                       [self](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> error) {
                         if (!self) return;
                         if (error || !ad) {
                           spdlog::info("App open ad failed to load an ad with error : {}",
                                        error ? error->message : "none");
                           return;
                         }
                         self->appOpenAd = ad;
                         // The lifetime runs from the moment the ad arrives, not from the request.
                         // APPOPEN_TIMEOUT is taken in seconds: a value of 90 lets the ad expire a
                         // minute and a half after loading. The cast is needed because a
                         // floating-point duration does not convert implicitly to the clock's
                         // integer ticks.
                         self->appOpenExpireTime =
                             std::chrono::system_clock::now() +
                             std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                 std::chrono::duration<double>(self->APPOPEN_TIMEOUT));
                         ad->OnAdFullScreenContentOpened = [] { spdlog::info("App open ad opened."); };
                         ad->OnAdFullScreenContentClosed = [] { spdlog::info("App open ad closed."); };
                         ad->OnAdImpressionRecorded = [] { spdlog::info("App open ad recorded an impression."); };
                         ad->OnAdClicked = [] { spdlog::info("App open ad was clicked."); };
                         ad->OnAdFullScreenContentFailed = [](const ads::AdError& e) {
                           spdlog::info("App open ad failed to open with error : {}", e.message);
                         };
                         ad->OnAdPaid = [](const ads::AdValue& v) {
                           spdlog::info("App open ad paid {} {}.", v.valueMicros, v.currencyCode);
                         };
                       });
}

void TessarkAdManage::ShowAppOpenAd() {
  // The pointer is tested first, then the ad's own state, then its age; if one test fails the call
  // does nothing, so it can be made at each return to the app.
  if (appOpenAd && appOpenAd->CanShowAd() && std::chrono::system_clock::now() < appOpenExpireTime) appOpenAd->Show();
}

void TessarkAdManage::DestroyAppOpenAd() {
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
}

void TessarkAdManage::OpenAdInspector() {
  ads::MobileAds::OpenAdInspector([](std::optional<ads::AdError> error) {
    if (error) spdlog::info("Ad inspector failed to open with error : {}", error->message);
    else spdlog::info("Ad inspector opened successfully.");
  });
}

void TessarkAdManage::OnAppStateChanged(ads::AppState state) {
  spdlog::info("App state changed to : {}", state == ads::AppState::Foreground ? "Foreground" : "Background");
  if (state != ads::AppState::Foreground) return;
  engine::Ref<TessarkAdManage> self(this);
  // Showing waits for the next main-thread frame rather than running inside the notifier's
  // callback, and self is tested then because the object may be gone.
  ads::MainThread::RunNextFrame([self] {
    if (self) self->ShowAppOpenAd();
  });
}
