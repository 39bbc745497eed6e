/*
 * Remembers the player's consent as an integer in PlayerPrefs and runs the gathering that settles
 * it. A gathering waits out the provider's latency, then checks the network, whether consent is
 * required and the stored answer, and opens the dialog only if those leave the question open. The
 * outcome is read back through Status and CanRequestAds.
 */
#include "game/services/ads/Consent.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/ads/AdProvider.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(ConsentController, engine::Behaviour) { t.Method("AskAgain", &ConsentController::AskAgain); }

ConsentStatus ConsentInformation::Status() {
  const int s = PlayerPrefs::GetInt(kStatusKey, 0);
  // A stored number outside 0 to 4 must not become an enum value: 4 gives Denied, while 5 or -1
  // gives Unknown.
  return s >= 0 && s <= int(ConsentStatus::Denied) ? ConsentStatus(s) : ConsentStatus::Unknown;
}

std::string ConsentInformation::StatusWord(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Required: return "required";
    case ConsentStatus::NotRequired: return "not required";
    case ConsentStatus::Obtained: return "obtained";
    case ConsentStatus::Denied: return "denied";
    case ConsentStatus::Unknown: break;
  }
  return "unknown";
}

bool ConsentInformation::CanRequestAds() {
  const ConsentStatus s = Status();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentInformation::Reset() { PlayerPrefs::DeleteKey(kStatusKey); }

namespace {
void Store(ConsentStatus s) {
  PlayerPrefs::SetInt(ConsentInformation::kStatusKey, int(s));
  spdlog::info("consent status: {}", ConsentInformation::StatusWord(s));
}
}  // namespace

void ConsentController::GatherConsent(std::function<void(const std::string&)> done, bool askAgain) {
  AdProvider* p = AdProvider::Get();
  if (!p) {
    if (done) done("no consent provider");
    return;
  }
  if (m_gathering) {
    // The dialog is up already; its answer ends that gathering, this one only reports.
    if (done) done("consent is being gathered already");
    return;
  }
  // Set before the wait, so a second call is turned away during the latency as well as while the
  // dialog is up.
  m_gathering = true;
  engine::Ref<ConsentController> self(this);
  p->After(AdProvider::Settings().loadLatency, [self, askAgain, done = std::move(done)]() mutable {
    if (!self) return;
    // The flag is cleared before `done` runs, so `done` may start another gathering at once.
    auto finish = [self, done](const std::string& error) {
      if (self) self->m_gathering = false;
      if (done) done(error);
    };
    const AdSettings s = AdProvider::Settings();
    if (!s.network) return finish("the consent information cannot be updated: no network");
    if (!s.consentRequired) {
      Store(ConsentStatus::NotRequired);
      return finish("");
    }
    const ConsentStatus now = ConsentInformation::Status();
    // A stored Required or NotRequired does not stop here: neither is an answer from the player,
    // so the dialog follows.
    if (now == ConsentStatus::Obtained || (now == ConsentStatus::Denied && !askAgain)) return finish("");
    // Stored before the dialog opens: if the app ends with the question unanswered, ads stay
    // disallowed and the next gathering asks again.
    Store(ConsentStatus::Required);
    AdProvider* provider = AdProvider::Get();
    if (!provider) return finish("no consent provider");
    provider->AskConsent([finish](bool accepted) {
      Store(accepted ? ConsentStatus::Obtained : ConsentStatus::Denied);
      finish("");
    });
  });
}

// After the reset the status is Unknown, so the default `askAgain` of false is enough to reach the
// dialog.
void ConsentController::AskAgain() {
  ConsentInformation::Reset();
  GatherConsent([](const std::string& error) {
    if (!error.empty()) spdlog::warn("consent: {}", error);
  });
}
