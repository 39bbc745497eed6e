#pragma once
// The consent side of the ads: the player's answer, remembered in the store, and the controller that gathers it
// (updates what is known, shows our dialog when an answer is needed, calls back). Served by AdProvider.
#include <functional>
#include <string>

#include "engine/core/Core.h"

enum class ConsentStatus : int { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3, Denied = 4 };

struct ConsentInformation {
  /// The store key that remembers the status between runs of the app.
  static inline const char* kStatusKey = "AdsConsentStatus";
  static ConsentStatus Status();
  /// "required", "not required", "obtained", "denied" (or "unknown").
  static std::string StatusWord(ConsentStatus s);
  /// Obtained and not required allow ad requests.
  static bool CanRequestAds();
  /// Forgets the answer: the next gathering asks again.
  static void Reset();
};

/// The consent controller the ad manager is given in the scene.
class ConsentController : public engine::MonoBehaviour {
 public:
  /// Updates the consent information and, when an answer is needed, shows the dialog; then `done` with an error
  /// message ("" for none). A remembered "denied" is asked again only when `askAgain`.
  void GatherConsent(std::function<void(const std::string& error)> done, bool askAgain = false);
  /// Forgets the player's answer and asks again now (the privacy option of a settings screen, or a script).
  void AskAgain();
  /// Answers the last gathering is waiting for; false when none.
  bool gathering() const { return m_gathering; }

 private:
  bool m_gathering = false;
};
