/*
 * Turns the main SDK's calls into AdProvider requests. A load goes through Loader and answers with
 * a shared ad object or an error; showing that ad hands the provider an AdShow whose callbacks
 * come back as the ad's events. The ad objects hold their unit, flags and callbacks, while
 * listeners, the call count and the journal live in the provider. Without a provider a call
 * reports an error, returns zero or does nothing.
 */
#include "game/services/ads/MobileAds.h"

#include "engine/core/Core.h"
#include "game/services/ads/AdProvider.h"

namespace ads {

namespace {

// Searching backwards from position 0 can only match at the start, so this is a prefix test:
// "sample/banner" passes, "my/sample/banner" does not.
bool IsSample(const std::string& unit) { return unit.rfind("sample/", 0) == 0; }

std::string Title(const std::string& format, const std::string& unit) {
  return IsSample(unit) ? format + " (test ad)" : format;
}

}  // namespace

// The load shared by the four full-screen formats. FullScreenAd names it a friend so that it can
// write the protected m_unit.
template <class T>
struct Loader {
  static void Load(const std::string& unit, std::function<void(std::shared_ptr<T>, std::optional<AdError>)> done) {
    AdProvider* p = AdProvider::Get();
    if (!p) {
      if (done) done(nullptr, AdError{"no ad provider"});
      return;
    }
    p->Load(unit, [unit, done = std::move(done)](const std::string& error) {
      if (!done) return;
      // `done` gets either a null ad with an error or an ad with no error. A filled load makes a
      // new object, which is how a shown ad is replaced, since m_shown is never cleared.
      if (!error.empty()) return done(nullptr, AdError{error});
      auto ad = std::make_shared<T>();
      ad->m_unit = unit;
      done(ad, std::nullopt);
    });
  }
};

// Takes a weak pointer so that the callbacks given to the provider do not keep the ad alive. The
// local strong pointer holds it for the length of this call, even if a handler drops the owner's
// last reference.
void FullScreenAd::ShowOnScreen(std::weak_ptr<FullScreenAd> self, const std::string& format, bool rewarded,
                                std::function<void()> earned) {
  std::shared_ptr<FullScreenAd> ad = self.lock();
  if (!ad) return;
  auto fail = [&](const char* why) {
    if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(AdError{why});
  };
  if (!ad->CanShowAd()) return fail(ad->m_destroyed ? "the ad was destroyed" : "the ad was shown already");
  AdProvider* p = AdProvider::Get();
  if (!p) return fail("no ad provider");
  AdShow show;
  show.title = Title(format, ad->m_unit);
  show.unit = ad->m_unit;
  show.rewarded = rewarded;
  // Events of a destroyed ad are dropped, as the SDK stops talking about an ad its owner let go.
  auto live = [self]() -> std::shared_ptr<FullScreenAd> {
    // Looked up again at each event, because the owner may have released or destroyed the ad since
    // the show began.
    auto a = self.lock();
    return a && !a->m_destroyed ? a : nullptr;
  };
  show.opened = [live] {
    if (auto a = live()) {
      if (a->OnAdFullScreenContentOpened) a->OnAdFullScreenContentOpened();
      if (a->OnAdImpressionRecorded) a->OnAdImpressionRecorded();
      // The value is in millionths of the currency unit, so 1000 reports 0.001 USD.
      if (a->OnAdPaid) a->OnAdPaid(AdValue{"USD", 1000});
    }
  };
  // The reward belongs to the show, not to the ad object: it still arrives when the owner destroyed the ad at
  // the close that came first.
  show.earned = std::move(earned);
  // Whether the ad was watched to the end is ignored here: the reward travels through `earned`,
  // and the close is reported the same way in both cases.
  show.closed = [live](bool) {
    if (auto a = live())
      if (a->OnAdFullScreenContentClosed) a->OnAdFullScreenContentClosed();
  };
  // A refused show leaves m_shown false, so the same ad can be tried again once the screen is
  // free.
  if (!p->Show(std::move(show))) return fail("another ad is on screen");
  ad->m_shown = true;
}

void InterstitialAd::Load(const std::string& unit, const AdRequest&, Done done) {
  Loader<InterstitialAd>::Load(unit, std::move(done));
}
void InterstitialAd::Show() { ShowOnScreen(weak_from_this(), "Interstitial ad", false, nullptr); }

void RewardedAd::Load(const std::string& unit, const AdRequest&, Done done) {
  Loader<RewardedAd>::Load(unit, std::move(done));
}
// The wrapper lets `onReward` be empty and always pays the default Reward, type "reward" and
// amount 1, the same one GetReward returns.
void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
  ShowOnScreen(weak_from_this(), "Rewarded ad", true, [onReward = std::move(onReward)] {
    if (onReward) onReward(Reward{});
  });
}

void RewardedInterstitialAd::Load(const std::string& unit, const AdRequest&, Done done) {
  Loader<RewardedInterstitialAd>::Load(unit, std::move(done));
}
void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onReward) {
  ShowOnScreen(weak_from_this(), "Rewarded interstitial ad", true, [onReward = std::move(onReward)] {
    if (onReward) onReward(Reward{});
  });
}

// The orientation is accepted for the signature but not passed on.
void AppOpenAd::Load(const std::string& unit, ScreenOrientation, const AdRequest&, Done done) {
  Loader<AppOpenAd>::Load(unit, std::move(done));
}
void AppOpenAd::Show() { ShowOnScreen(weak_from_this(), "App-open ad", false, nullptr); }

// ---- banners

BannerView::BannerView(std::string unit, AdSize size, AdPosition position)
    : m_unit(std::move(unit)), m_size(size), m_position(position) {}

// Destroy and Hide use only members and the provider, not weak_from_this, which has already
// expired when the destructor runs.
BannerView::~BannerView() { Destroy(); }

// The view must be owned by a shared_ptr: otherwise `self` is empty and the answer is dropped.
// Holding it weakly lets the owner let go while a load is pending.
void BannerView::LoadAd(const AdRequest&) {
  AdProvider* p = AdProvider::Get();
  if (!p || m_destroyed) return;
  std::weak_ptr<BannerView> self = weak_from_this();
  p->Load(m_unit, [self](const std::string& error) {
    auto b = self.lock();
    if (!b || b->m_destroyed) return;
    if (!error.empty()) {
      if (b->OnBannerAdLoadFailed) b->OnBannerAdLoadFailed(AdError{error});
      return;
    }
    // Set before Show, which returns early for a banner that has not loaded. The loaded event
    // comes first, so a handler that calls Destroy keeps the strip off the screen.
    b->m_loaded = true;
    if (b->OnBannerAdLoaded) b->OnBannerAdLoaded();
    b->Show();
    if (b->OnAdImpressionRecorded) b->OnAdImpressionRecorded();
  });
}

void BannerView::Show() {
  if (!m_loaded || m_destroyed) return;
  // The provider learns only the edge and the title; m_size plays no part.
  if (AdProvider* p = AdProvider::Get()) p->ShowBanner(m_position == AdPosition::Top, Title("Banner ad", m_unit));
}

void BannerView::Hide() {
  if (m_loaded && !m_destroyed)
    if (AdProvider* p = AdProvider::Get()) p->HideBanner(m_position == AdPosition::Top);
}

// Hide must come before the flag, since it does nothing on a destroyed banner. The flag also makes
// a second call, such as the destructor's, return at once.
void BannerView::Destroy() {
  if (m_destroyed) return;
  Hide();
  m_destroyed = true;
}

// ---- the SDK

void MobileAds::RaiseAdEventsOnMainThread(bool on) {
  if (AdProvider* p = AdProvider::Get()) p->sdkEventsOnMainThread = on;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  // Counted when the call is made, not when it is answered, so initializeCalls includes those
  // still waiting.
  ++p->sdkInitializeCalls;
  p->journal.push_back("initialize");
  p->After(AdProvider::Settings().loadLatency, [done = std::move(done)] {
    if (done) done(InitializationStatus{});
  });
}

int MobileAds::initializeCalls() {
  AdProvider* p = AdProvider::Get();
  return p ? p->sdkInitializeCalls : 0;
}

void MobileAds::OpenAdInspector(std::function<void(std::optional<AdError>)> done) {
  AdProvider* p = AdProvider::Get();
  if (!p) {
    if (done) done(AdError{"no ad provider"});
    return;
  }
  // The inspector is shown like an ad and competes for the same screen, so it is refused while one
  // is up. It sets no callbacks, and `done` reports the opening, not the close.
  AdShow page;
  page.title = "Ad inspector";
  page.unit = "inspector";
  const bool opened = p->Show(std::move(page));
  if (done) done(opened ? std::nullopt : std::optional<AdError>(AdError{"another ad is on screen"}));
}

void MainThread::RunNextFrame(std::function<void()> fn) {
  if (AdProvider* p = AdProvider::Get()) p->After(0, std::move(fn));
}

// Returns the id that Unsubscribe needs, or 0 when there is no provider and nothing was
// registered.
uint64_t AppStateNotifier::Subscribe(Listener l) {
  AdProvider* p = AdProvider::Get();
  if (!p) return 0;
  const uint64_t id = p->nextListenerId++;
  // The state travels as an int, 0 for Foreground and 1 for Background; Raise casts it one way and
  // this wrapper casts it back.
  p->appStateListeners.emplace_back(id, [l = std::move(l)](int s) {
    if (l) l(AppState(s));
  });
  return id;
}

void AppStateNotifier::Unsubscribe(uint64_t id) {
  if (AdProvider* p = AdProvider::Get())
    std::erase_if(p->appStateListeners, [id](const auto& e) { return e.first == id; });
}

int AppStateNotifier::subscribers() {
  AdProvider* p = AdProvider::Get();
  return p ? int(p->appStateListeners.size()) : 0;
}

void AppStateNotifier::Raise(AppState state) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  auto listeners = p->appStateListeners;  // a listener may subscribe more
  // Going through the copy means that a listener added during this round first hears the next
  // change, and one removed during it still hears this one.
  for (auto& [id, f] : listeners)
    if (f) f(int(state));
}

}  // namespace ads
