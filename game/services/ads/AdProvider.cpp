/*
 * Plays out ad loads, full-screen ads, banners, notices and a consent dialog on local UI objects,
 * without contacting any ad server. Load queues its answer through After, and Update delivers it
 * in a later frame. Show fills the overlay and starts the clock, Update drives the countdown and
 * the reward, and CloseAd ends the show and reports the result. One full-screen ad can be up at a
 * time, and its state lives in m_show and the flags beside it.
 */
#include "game/services/ads/AdProvider.h"

#include <cmath>

#include "engine/ui/Text.h"

GAPCAR_REFLECT(AdProvider, engine::Behaviour) {
  t.Field("Overlay", &AdProvider::Overlay);
  t.Field("OverlayTitle", &AdProvider::OverlayTitle);
  t.Field("OverlayBody", &AdProvider::OverlayBody);
  t.Field("Countdown", &AdProvider::Countdown);
  t.Field("CloseButton", &AdProvider::CloseButton);
  t.Field("BannerTop", &AdProvider::BannerTop);
  t.Field("BannerTopLabel", &AdProvider::BannerTopLabel);
  t.Field("BannerBottom", &AdProvider::BannerBottom);
  t.Field("BannerBottomLabel", &AdProvider::BannerBottomLabel);
  t.Field("ConsentDialog", &AdProvider::ConsentDialog);
  t.Field("Notice", &AdProvider::Notice);
  t.Method("CloseAd", &AdProvider::CloseAd);
  t.Method("ConsentAccept", &AdProvider::ConsentAccept);
  t.Method("ConsentDecline", &AdProvider::ConsentDecline);
}

namespace {

// The provider of the running engine; a weak handle, so a new engine (a test, a relaunch) finds or makes its own.
engine::Ref<AdProvider> s_provider;

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

// Looks in the cached handle first, then in the scene, then makes the object from the prefab.
// Without the prefab a bare object is used: its UI references are empty and SetActive and SetText
// skip them, so loads and callbacks still run with nothing drawn. Returns null only when no engine
// is running.
AdProvider* AdProvider::Get() {
  if (AdProvider* p = s_provider.Get()) return p;
  if (!engine::Engine::Current()) return nullptr;
  AdProvider* p = engine::FindObjectOfType<AdProvider>(true);
  if (!p) {
    engine::GameObject* go = nullptr;
    if (auto prefab = engine::Resources::Load("AdProvider")) go = engine::Instantiate(*prefab);
    if (!go) {
      spdlog::error("the prefab \"AdProvider\" is missing: ads and the consent form are not drawn");
      go = engine::GameObject::Create("AdProvider");
    }
    go->SetActive(true);
    engine::DontDestroyOnLoad(go);
    p = go->GetComponent<AdProvider>();
    if (!p) p = go->AddComponent<AdProvider>();
  }
  s_provider = p;
  return p;
}

void AdProvider::Say(const std::string& text) {
  spdlog::info("ad notice: {}", text);
  AdProvider* p = Get();
  if (!p) return;
  p->Journal("notice " + text);
  SetText(p->Notice, text);
  if (p->Notice) p->Notice->gameObject()->SetActive(true);
  // A new notice replaces the text and restarts the time on screen; Update hides it once this
  // moment has passed.
  p->m_noticeUntil = engine::Time::unscaledTimeAsDouble() + Settings().noticeSeconds;
}

void AdProvider::Journal(std::string line) {
  spdlog::debug("ad provider: {}", line);
  journal.push_back(std::move(line));
}

// The frame number is stored so that even a delay of 0 cannot run in the same frame: work queued
// in frame 10 runs in frame 11 at the earliest. Negative delays count as 0.
void AdProvider::After(double seconds, std::function<void()> fn) {
  m_pending.push_back({engine::Time::unscaledTimeAsDouble() + std::max(0.0, seconds), engine::Time::frameCount(),
                       std::move(fn)});
}

bool AdProvider::Fills(const AdSettings& s) {
  switch (s.fill) {
    case AdSettings::Fill::Always: return true;
    case AdSettings::Fill::Never: return false;
    case AdSettings::Fill::Chance: break;
  }
  // Seeds on the first draw and again whenever the seed setting changes, which restarts the
  // sequence. Only the chance mode draws, so loads under the other modes do not shift it.
  if (!m_hasSeed || m_seeded != s.seed) {
    m_rng.seed(s.seed);
    m_seeded = s.seed;
    m_hasSeed = true;
  }
  // 24 bits of the generator's output, so the draw is the same with every standard library.
  const double u = double(m_rng() >> 8) / double(1u << 24);
  // u lies in [0, 1), so a chance of 0 never fills and a chance of 1 always does. An output of
  // 0x80000000 gives 8388608 / 16777216 = 0.5, which fills at a chance of 0.6 but not at 0.5.
  return u < s.fillChance;
}

void AdProvider::Load(const std::string& unit, std::function<void(const std::string&)> done) {
  const AdSettings s = Settings();
  Journal("load " + unit);
  engine::Ref<AdProvider> self(this);
  After(s.loadLatency, [self, unit, done = std::move(done)] {
    if (!self) return;
    // The latency was fixed when the load was asked for, but network and fill are read afresh
    // here, so a change made while the load is pending decides its answer. An unreachable network
    // uses up no random draw.
    const AdSettings now = Settings();
    std::string error;
    if (!now.network) error = "network unreachable";
    else if (!self->Fills(now)) error = "no fill";
    self->Journal("loaded " + unit + (error.empty() ? "" : ": " + error));
    if (done) done(error);
  });
}

// A refused show gets none of its callbacks, so the caller has to act on the false result. On
// success `opened` runs before this returns, with showing() already true.
bool AdProvider::Show(AdShow show) {
  if (m_showing) {
    Journal("show refused " + show.title + ": another ad is up");
    return false;
  }
  Journal("show " + show.title + " " + show.unit);
  m_showing = true;
  m_rewardGiven = false;
  m_countdownDone = false;
  m_showTime = engine::Time::unscaledTimeAsDouble();
  m_show = std::move(show);
  SetActive(Overlay, true);
  SetText(OverlayTitle, m_show.title);
  SetText(OverlayBody, m_show.rewarded ? "Watch to the end for your reward" : "Thanks for playing!");
  SetText(Countdown, "");
  // A rewarded ad may be left at any time (without its reward); an interstitial only after a moment.
  SetActive(CloseButton, m_show.rewarded);
  if (m_show.opened) m_show.opened();
  return true;
}

void AdProvider::CloseAd() {
  if (!m_showing) return;
  const AdSettings s = Settings();
  // Closing a rewarded ad with 3 seconds left reports closed(false) and gives no reward; an
  // interstitial reports closed(true) whenever it is closed.
  const bool watched = !m_show.rewarded || m_countdownDone;
  Journal(std::string("close ") + m_show.title + (watched ? "" : " early"));
  m_showing = false;
  SetActive(Overlay, false);
  // The show is moved out and m_showing cleared before the callbacks run, so Show is not refused
  // when `closed` calls it. `closed` comes before `earned` here, while a reward given by the
  // countdown comes before the close.
  AdShow show = std::move(m_show);
  m_show = {};
  if (show.closed) show.closed(watched);
  if (show.rewarded && watched && !m_rewardGiven && s.rewardOnClose) {
    m_rewardGiven = true;
    Journal("reward " + show.title);
    if (show.earned) show.earned();
  }
}

void AdProvider::ShowBanner(bool top, const std::string& label) {
  Journal(std::string("banner ") + (top ? "top " : "bottom ") + label);
  SetActive(top ? BannerTop : BannerBottom, true);
  SetText(top ? BannerTopLabel : BannerBottomLabel, label);
}

void AdProvider::HideBanner(bool top) { SetActive(top ? BannerTop : BannerBottom, false); }

bool AdProvider::bannerShown(bool top) const {
  const engine::GameObject* g = (top ? BannerTop : BannerBottom).Get();
  return g && g->activeSelf();
}

void AdProvider::AskConsent(std::function<void(bool)> choice) {
  Journal("consent form");
  m_consentChoice = std::move(choice);
  SetActive(ConsentDialog, true);
  if (!ConsentDialog) {
    // Without the dialog nobody can answer; a form that cannot be shown counts as declined.
    spdlog::warn("no consent dialog to show; counted as declined");
    ConsentDecline();
  }
}

void AdProvider::ConsentAccept() {
  SetActive(ConsentDialog, false);
  Journal("consent accepted");
  // Moved to a local first, so the callback may call AskConsent again without overwriting the
  // function that is still running.
  if (auto f = std::move(m_consentChoice)) f(true);
}

void AdProvider::ConsentDecline() {
  SetActive(ConsentDialog, false);
  Journal("consent declined");
  if (auto f = std::move(m_consentChoice)) f(false);
}

void AdProvider::Update() {
  const double now = engine::Time::unscaledTimeAsDouble();
  const uint64_t frame = engine::Time::frameCount();
  if (m_showing) {
    const AdSettings s = Settings();
    const double up = now - m_showTime;
    if (m_show.rewarded) {
      const double left = s.rewardedSeconds - up;
      if (left > 0) {
        // Rounded up, so 2.3 seconds left reads 3 and the text never shows 0.
        SetText(Countdown, "Reward in " + std::to_string(int(std::ceil(left))));
      } else if (!m_countdownDone) {
        m_countdownDone = true;
        SetText(Countdown, "Reward earned");
        if (!s.rewardOnClose) {
          m_rewardGiven = true;
          Journal("reward " + m_show.title);
          // Runs from a copy because the callback may call CloseAd, which empties m_show while the
          // function is still executing.
          if (auto earned = m_show.earned) earned();
        }
      }
    } else if (up >= s.interstitialCloseAfter) {
      SetActive(CloseButton, true);
    } else {
      SetText(Countdown, "Close in " + std::to_string(int(std::ceil(s.interstitialCloseAfter - up))));
    }
    if (!m_show.rewarded && up >= s.interstitialCloseAfter) SetText(Countdown, "");
  }
  // A negative time means no notice is waiting to be hidden.
  if (m_noticeUntil >= 0 && now >= m_noticeUntil) {
    m_noticeUntil = -1;
    SetActive(Notice ? engine::Ref<engine::GameObject>(Notice->gameObject()) : engine::Ref<engine::GameObject>(), false);
  }
  // Work due now; what it schedules waits for a later frame.
  std::vector<Pending> due;
  // Due entries leave m_pending before any of them runs, since a callback may call After and grow
  // the vector. They run in the order they were queued, not by due time; the tiny margin absorbs
  // rounding in the time sums.
  for (size_t i = 0; i < m_pending.size();) {
    if (m_pending[i].frame < frame && m_pending[i].due <= now + 1e-9) {
      due.push_back(std::move(m_pending[i]));
      m_pending.erase(m_pending.begin() + long(i));
    } else {
      ++i;
    }
  }
  for (Pending& p : due)
    if (p.fn) p.fn();
}
