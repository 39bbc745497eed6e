#pragma once
// Our in-game ad provider: the one place where the game's two ad networks and the consent form actually happen.
// It lives on its own object that survives scene loads (made from the prefab "AdProvider" on first use) and
// draws on its own canvas above the game: full-screen ads, banners at the screen's edges, the consent dialog and
// short notices. Loads answer after the settings' latency with the settings' fill, in unscaled game time, so a
// headless run is the same every time. Every callback runs on the main thread from this component's Update or
// from a tap on its controls.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/services/ads/AdSettings.h"

namespace engine {
class Text;
}

/// One full-screen show: what the overlay says and whom it tells.
struct AdShow {
  std::string title;
  std::string unit;
  bool rewarded = false;
  std::function<void()> opened;
  /// Rewarded only: the countdown ran out (or, with `rewardOnClose`, right after a close that came after it).
  std::function<void()> earned;
  /// `completed`: a rewarded ad watched to the end, or any other ad closed.
  std::function<void(bool completed)> closed;
};

class AdProvider : public engine::MonoBehaviour {
 public:
  // The overlay's parts, set in the prefab.
  engine::Ref<engine::GameObject> Overlay;
  engine::Ref<engine::Text> OverlayTitle;
  engine::Ref<engine::Text> OverlayBody;
  engine::Ref<engine::Text> Countdown;
  engine::Ref<engine::GameObject> CloseButton;
  engine::Ref<engine::GameObject> BannerTop;
  engine::Ref<engine::Text> BannerTopLabel;
  engine::Ref<engine::GameObject> BannerBottom;
  engine::Ref<engine::Text> BannerBottomLabel;
  engine::Ref<engine::GameObject> ConsentDialog;
  engine::Ref<engine::Text> Notice;

  /// The provider of the running engine, made on first use.
  static AdProvider* Get();
  /// Shows `text` briefly (a notice that does not catch touches); a no-op without a provider prefab.
  static void Say(const std::string& text);
  static AdSettings Settings() { return AdSettings::Get(); }
  /// Whether the device reports a network now.
  static bool Reachable() { return AdSettings::Get().network; }

  /// Runs `fn` after `seconds` of unscaled time; 0: at the next frame.
  void After(double seconds, std::function<void()> fn);
  /// Answers a load of `unit` after the latency: "" when it filled, else the error.
  void Load(const std::string& unit, std::function<void(const std::string& error)> done);
  /// Puts a full-screen ad up; false when another is up.
  bool Show(AdShow show);
  bool showing() const { return m_showing; }
  /// The close control of the overlay.
  void CloseAd();
  /// A banner strip at the top (or bottom) edge reading `label`; Hide takes it away.
  void ShowBanner(bool top, const std::string& label);
  void HideBanner(bool top);
  bool bannerShown(bool top) const;

  /// Puts the consent dialog up; `choice(true)` on Accept, `choice(false)` on Decline.
  void AskConsent(std::function<void(bool accepted)> choice);
  void ConsentAccept();
  void ConsentDecline();

  /// What was asked of the provider, in order ("load sample-rewarded", "show Rewarded ad", ...): for tests and
  /// the log.
  std::vector<std::string> journal;

  // The main network's SDK state for this run of the app (see MobileAds.h).
  int sdkInitializeCalls = 0;
  bool sdkEventsOnMainThread = false;
  uint64_t nextListenerId = 1;
  std::vector<std::pair<uint64_t, std::function<void(int)>>> appStateListeners;
  // The second network's (see SecondNetwork.h).
  bool secondInitialized = false;
  std::vector<std::string> secondLoaded;
  bool secondBannerLoaded = false;

  void Update() override;

 private:
  struct Pending {
    double due = 0;
    uint64_t frame = 0;
    std::function<void()> fn;
  };
  std::vector<Pending> m_pending;
  std::mt19937 m_rng;
  uint32_t m_seeded = 0;
  bool m_hasSeed = false;
  bool m_showing = false;
  bool m_rewardGiven = false;
  bool m_countdownDone = false;
  double m_showTime = 0;
  AdShow m_show;
  std::function<void(bool)> m_consentChoice;
  double m_noticeUntil = -1;

  bool Fills(const AdSettings& s);
  void Journal(std::string line);
};
