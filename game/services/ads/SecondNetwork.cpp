/*
 * Serves the second network from the same AdProvider, with its units prefixed "second/".
 * Initialize must have succeeded before a full-screen placement can load; a filled load puts the
 * name in the provider's secondLoaded list and a successful show takes it out, so another show
 * needs another load. Banners skip that list and share one loaded flag, whichever placement was
 * loaded. Test mode and banner position are kept here, the other state in the provider.
 */
#include "game/services/ads/SecondNetwork.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "game/services/ads/AdProvider.h"

namespace ads::second {

namespace {
// The SDK's own settings for the run of the app, as the platform SDK keeps them: set by Initialize and
// SetPosition, read when something is drawn.
bool s_testMode = true;
BannerPosition s_bannerPosition = BannerPosition::BottomCenter;

// The label follows the test mode of the latest Initialize call, which is set at once, even if
// that initialisation later fails.
std::string Title(const std::string& what) { return what + (s_testMode ? " (second network, test ad)" : " (second network)"); }
}  // namespace

bool Advertisement::isInitialized() {
  AdProvider* p = AdProvider::Get();
  return p && p->secondInitialized;
}

void Advertisement::Initialize(const std::string& gameId, bool testMode, InitListener listener) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  s_testMode = testMode;
  p->journal.push_back("second initialize " + gameId);
  p->After(AdProvider::Settings().loadLatency, [listener = std::move(listener)] {
    // The provider is fetched again rather than captured, as it may be gone when the answer comes.
    // The network is also tested only now, so its state after the wait decides; a failure leaves
    // an earlier success standing.
    AdProvider* now = AdProvider::Get();
    if (!now) return;
    if (!AdProvider::Reachable()) {
      if (listener.failed) listener.failed("INTERNAL_ERROR", "no network");
      return;
    }
    now->secondInitialized = true;
    if (listener.complete) listener.complete();
  });
}

void Advertisement::Load(const std::string& placement, LoadListener listener) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  // This refusal reaches the listener before Load returns, so the caller must be ready for it
  // during the call.
  if (!p->secondInitialized) {
    if (listener.failed) listener.failed(placement, "NOT_INITIALIZED", "the network is not initialised");
    return;
  }
  p->Load("second/" + placement, [placement, listener = std::move(listener)](const std::string& error) {
    AdProvider* now = AdProvider::Get();
    if (!now) return;
    if (!error.empty()) {
      if (listener.failed) listener.failed(placement, "NO_FILL", error);
      return;
    }
    // A name is listed once however often it loads: two loads of the same placement still allow
    // one show.
    if (std::find(now->secondLoaded.begin(), now->secondLoaded.end(), placement) == now->secondLoaded.end())
      now->secondLoaded.push_back(placement);
    if (listener.loaded) listener.loaded(placement);
  });
}

void Advertisement::Show(const std::string& placement, ShowListener listener) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  auto it = std::find(p->secondLoaded.begin(), p->secondLoaded.end(), placement);
  if (it == p->secondLoaded.end()) {
    if (listener.failed) listener.failed(placement, "NOT_READY", "the placement is not loaded");
    return;
  }
  // The placement's name alone picks the format, and case matters: "Rewarded_Main" is a rewarded
  // ad, "rewarded_main" an interstitial.
  const bool rewarded = placement.find("Rewarded") != std::string::npos;
  AdShow show;
  show.title = Title(rewarded ? "Rewarded ad" : "Interstitial ad");
  show.unit = "second/" + placement;
  show.rewarded = rewarded;
  show.opened = [placement, started = listener.started] {
    if (started) started(placement);
  };
  // No `earned` callback is set, so the caller learns of a reward from the state: Completed when
  // watched to the end, Skipped when closed early.
  show.closed = [placement, completed = listener.completed](bool watched) {
    if (completed) completed(placement, watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped);
  };
  // The placement counts as shown once it is up; the provider may start the show before Show returns.
  p->secondLoaded.erase(it);
  if (!p->Show(std::move(show))) {
    // Puts the name back so that a refused show does not use up the load. It is added by name
    // because the erase made `it` invalid.
    p->secondLoaded.push_back(placement);
    if (listener.failed) listener.failed(placement, "ALREADY_SHOWING", "another ad is on screen");
  }
}

void Advertisement::Banner::SetPosition(BannerPosition pos) { s_bannerPosition = pos; }

void Advertisement::Banner::Load(const std::string& placement, BannerLoadOptions options) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  p->Load("second/" + placement, [options = std::move(options)](const std::string& error) {
    AdProvider* now = AdProvider::Get();
    if (!now) return;
    // A failed load also clears the flag left by an earlier success, so Show then does nothing
    // until a load fills.
    now->secondBannerLoaded = error.empty();
    if (error.empty()) {
      if (options.loaded) options.loaded();
    } else if (options.error) {
      options.error(error);
    }
  });
}

void Advertisement::Banner::Show(const std::string& placement, BannerShowOptions options) {
  AdProvider* p = AdProvider::Get();
  // The show options have no error callback, so showing a banner that is not loaded passes
  // silently.
  if (!p || !p->secondBannerLoaded) return;
  p->ShowBanner(s_bannerPosition == BannerPosition::TopCenter, Title("Banner " + placement));
  if (options.shown) options.shown();
}

void Advertisement::Banner::Hide(bool destroy) {
  AdProvider* p = AdProvider::Get();
  if (!p) return;
  // The edge comes from the current position, not from the one used by Show, so the position must
  // stay the same between the two.
  p->HideBanner(s_bannerPosition == BannerPosition::TopCenter);
  // Without `destroy` the banner stays loaded and Show can bring it back with no new load.
  if (destroy) p->secondBannerLoaded = false;
}

bool Advertisement::Banner::isLoaded() {
  AdProvider* p = AdProvider::Get();
  return p && p->secondBannerLoaded;
}

}  // namespace ads::second
