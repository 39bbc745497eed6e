#pragma once
// How our in-game ad provider behaves: whether ads fill, how long a load takes, whether the network is there,
// whether consent must be asked. Shipped values in the assets' config/ads.json; an ads.json in the data dir
// overrides any of them; store keys (kFillKey and the others below) override both while the game runs, so a
// play script reaches every case with `set`. A bad file is reported with its place and changes nothing.
#include <cstdint>
#include <filesystem>
#include <string>

struct AdSettings {
  enum class Fill { Always, Never, Chance };
  Fill fill = Fill::Never;
  /// With Fill::Chance: the chance that a load fills, from 0 to 1, drawn from a generator seeded with `seed`.
  double fillChance = 1.0;
  uint32_t seed = 1;
  /// Game seconds (unscaled) from a load, an initialisation or a consent update to its answer.
  double loadLatency = 0.5;
  /// The device reports network reachability.
  bool network = true;
  /// The player must be asked for consent (as in regions with such a law); otherwise the status is "not required".
  bool consentRequired = false;
  /// An interstitial's close control appears after this many seconds.
  double interstitialCloseAfter = 2.0;
  /// A rewarded ad's countdown; closed before it ends, it grants nothing.
  double rewardedSeconds = 5.0;
  /// The reward is reported right after the close instead of when the countdown ends.
  bool rewardOnClose = false;
  /// How long a notice ("No ad available") stays on screen.
  double noticeSeconds = 2.0;

  static inline const char* kFileName = "ads.json";
  // Store keys a script may set; each wins over the files while present.
  static inline const char* kFillKey = "AdsFill";          // "always", "never" or a chance such as 0.25
  static inline const char* kSeedKey = "AdsSeed";          // integer
  static inline const char* kLatencyKey = "AdsLatency";    // seconds
  static inline const char* kNetworkKey = "AdsNetwork";    // 1 reachable, 0 not
  static inline const char* kConsentRequiredKey = "AdsConsentRequired";  // 1 or 0
  static inline const char* kRewardOnCloseKey = "AdsRewardOnClose";      // 1 or 0

  /// The files' values (read again when the assets or data dir changes) with the store keys applied.
  static AdSettings Get();
  /// Applies the keys of one file over `into`; false (logged, file and key named) when the file is bad.
  static bool ApplyFile(const std::filesystem::path& file, AdSettings& into);
  /// Reads a fill word ("always", "never") or a chance ("0.25"); false when it is neither.
  static bool ParseFill(const std::string& text, AdSettings& into);
};
