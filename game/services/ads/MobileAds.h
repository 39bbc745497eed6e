#pragma once
// The main ad network as the game sees it: an SDK of initialisation, ad objects per format (load with a unit and
// a request, can-show, show, destroy, per-ad events), banner views, the main-thread executor, app-state changes
// and the ad inspector. Served by AdProvider: nothing leaves the machine.
//
// Ad objects are shared: a load answers with one, the caller keeps it as long as it wants it. Events are plain
// callbacks the caller sets; all of them run on the main thread, from the provider's Update or from a tap on the
// ad. An ad that was destroyed raises nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ads {

/// The SDK's published sample units: they fill like any unit and are labelled as test ads.
namespace SampleUnit {
inline constexpr const char* kBanner = "sample/banner";
inline constexpr const char* kInterstitial = "sample/interstitial";
inline constexpr const char* kRewarded = "sample/rewarded";
inline constexpr const char* kRewardedInterstitial = "sample/rewarded-interstitial";
inline constexpr const char* kAppOpen = "sample/app-open";
}  // namespace SampleUnit

/// A fresh default request (no targeting: the game sends none).
struct AdRequest {};

struct AdError {
  std::string message;
};

struct AdValue {
  std::string currencyCode = "USD";
  int64_t valueMicros = 0;
};

struct Reward {
  std::string type = "reward";
  double amount = 1;
};

/// What interstitial, rewarded, rewarded-interstitial and app-open ads share.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void(const AdValue&)> OnAdPaid;

  /// Loaded, not shown yet and not destroyed.
  bool CanShowAd() const { return !m_shown && !m_destroyed; }
  void Destroy() { m_destroyed = true; }
  bool destroyed() const { return m_destroyed; }
  const std::string& unitId() const { return m_unit; }

 protected:
  std::string m_unit;
  bool m_shown = false;
  bool m_destroyed = false;
  /// Puts the ad on screen through the provider, raising this ad's events.
  static void ShowOnScreen(std::weak_ptr<FullScreenAd> self, const std::string& format, bool rewarded,
                           std::function<void()> earned);
  template <class T> friend struct Loader;
};

class InterstitialAd : public FullScreenAd, public std::enable_shared_from_this<InterstitialAd> {
 public:
  using Done = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& unit, const AdRequest& request, Done done);
  void Show();
};

class RewardedAd : public FullScreenAd, public std::enable_shared_from_this<RewardedAd> {
 public:
  using Done = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& unit, const AdRequest& request, Done done);
  /// `onReward` runs once the player watched to the end.
  void Show(std::function<void(const Reward&)> onReward);
  Reward GetReward() const { return {}; }
};

class RewardedInterstitialAd : public FullScreenAd, public std::enable_shared_from_this<RewardedInterstitialAd> {
 public:
  using Done = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& unit, const AdRequest& request, Done done);
  void Show(std::function<void(const Reward&)> onReward);
};

enum class ScreenOrientation { Portrait, Landscape };

class AppOpenAd : public FullScreenAd, public std::enable_shared_from_this<AppOpenAd> {
 public:
  using Done = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& unit, ScreenOrientation orientation, const AdRequest& request, Done done);
  void Show();
};

enum class AdPosition { Top, Bottom };

struct AdSize {
  int width = 320, height = 50;
  static AdSize Banner() { return {}; }
};

/// A banner strip at the screen's edge; it appears when it has loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string unit, AdSize size, AdPosition position);
  ~BannerView();
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdValue&)> OnAdPaid;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  const std::string& unitId() const { return m_unit; }

 private:
  std::string m_unit;
  AdSize m_size;
  AdPosition m_position;
  bool m_loaded = false;
  bool m_destroyed = false;
};

struct InitializationStatus {
  bool ready = true;
};

enum class AppState { Foreground, Background };

struct MobileAds {
  /// Ad events run on the main thread (ours always do; the call is kept for the contract and the log).
  static void RaiseAdEventsOnMainThread(bool on);
  /// Initialises the SDK; `done` runs after the latency, each call its own answer.
  static void Initialize(std::function<void(const InitializationStatus&)> done);
  static int initializeCalls();
  /// Opens the ad inspector (a page of what is loaded); `done` gets no error when it opened.
  static void OpenAdInspector(std::function<void(std::optional<AdError>)> done);
};

/// Runs work on the main thread at the next frame.
struct MainThread {
  static void RunNextFrame(std::function<void()> fn);
};

/// The app going to the background and coming back.
struct AppStateNotifier {
  using Listener = std::function<void(AppState)>;
  static uint64_t Subscribe(Listener l);
  static void Unsubscribe(uint64_t id);
  static int subscribers();
  /// The platform (or a test) reports a change; every subscriber hears it.
  static void Raise(AppState state);
};

}  // namespace ads
