// The ads around play, through the play scene's own managers and our in-game provider: the skip on the failure
// panel, the interstitial of the level-complete sequence, consent, the network going and coming back, and the
// second network. Store keys stand in for the provider's settings, as a play script sets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/SecondaryAdsManager.h"
#include "game/services/TessarkAdManage.h"
#include "game/services/ads/AdProvider.h"
#include "game/services/ads/Consent.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;
using flowtest::FlowGame;

namespace {

// Drives the ads as a player meets them, by launching the play scene, tapping its buttons and
// reading what is left behind: the active overlay objects, the saved LevelID, the managers' flags
// and the provider's journal of loads and shows. Settings are written to PlayerPrefs after the
// game is created and before the launch, so that the launch already sees them; some tests then
// switch the network while the scene runs. The journal keeps growing, so a test notes its size
// before an action and counts only the lines added after that mark.
TessarkAdManage& Ads() {
  TessarkAdManage* m = TessarkAdManage::Instance();
  EXPECT_NE(m, nullptr) << "the play scene carries the ad manager";
  return *m;
}

AdProvider& Provider() { return *AdProvider::Get(); }

/// Journal lines from `from` on that start with `prefix`.
int Count(const std::string& prefix, size_t from = 0) {
  // A mark beyond the end is cut to the journal's size, which gives an empty range and a count of
  // 0 instead of an iterator past the end.
  const auto& j = Provider().journal;
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // starts-with test. A short prefix also counts its longer forms: "show Rewarded ad" includes the
  // lines of the second network.
  return int(std::count_if(j.begin() + long(std::min(from, j.size())), j.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// An object that cannot be found counts as inactive, and so does one whose parent is switched off.
// A false result therefore does not prove that the object exists.
bool Active(FlowGame& f, const char* name) {
  engine::GameObject* go = f.game.Find(name);
  return go && go->activeInHierarchy();
}

// Reads the Camera component on the follower's own object; without a follower the camera counts as
// off.
bool CameraOn(FlowGame& f) {
  CameraFollower* follower = f.hub().MainCam.Get();
  return follower && follower->gameObject()->GetComponent<engine::Camera>()->enabled();
}

/// A play scene with ads that fill; `keys` are further store settings, set before the launch.
struct AdGame {
  // Being a member, the game exists before the constructor body runs, so the keys written there go
  // in after it is created and before the scene is launched.
  FlowGame f;
  explicit AdGame(std::initializer_list<std::pair<const char*, int>> keys = {}, const char* country = "") {
    PlayerPrefs::SetString(AdSettings::kFillKey, "always");
    for (const auto& [k, v] : keys) PlayerPrefs::SetInt(k, v);
    // An empty country leaves the key unset instead of storing an empty string.
    if (*country) PlayerPrefs::SetString("Country", country);
    f.LaunchPlayScene();
  }
  /// The failure panel with its skip (the third failure in a row), and a tap on the skip.
  void TapSkip() {
    // Writing the count directly stands in for three played failures; without it the panel's skip
    // could not be relied on to appear.
    PlayerPrefs::SetInt("levelFailCount", 3);
    f.hud().LevelFailPanelEnabler();
    f.game.Frames(2);
    // A failed assertion here leaves only this helper; the calling test goes on with its next
    // line.
    ASSERT_TRUE(Active(f, "Skip"));
    // The 0.1 s run after the tap is part of the ad's time, and callers that measure how long an
    // ad was watched subtract it.
    f.Tap("Skip", 0.1);
  }
};

}  // namespace

TEST(Ads, OfflineStartWaitsThenStartsTheSdkWithoutConsentOrCountryAndLoadsBothAds) {
  // Consent required and the second network's country: were either consulted on the way back, nothing would load.
  AdGame g({{AdSettings::kNetworkKey, 0}, {AdSettings::kConsentRequiredKey, 1}}, "Russia");
  TessarkAdManage& m = Ads();
  EXPECT_FALSE(m.isAdManagerInit);
  EXPECT_FALSE(m.isInternetAvailable);
  EXPECT_TRUE(m.isInternetCheckingStart);
  EXPECT_EQ(ads::MobileAds::initializeCalls(), 0);

  // Only the network key changes here. The start of the SDK and both loads must follow from the
  // manager's own waiting, with no further call from the test.
  PlayerPrefs::SetInt(AdSettings::kNetworkKey, 1);
  g.f.game.Seconds(2);
  EXPECT_TRUE(m.isAdManagerInit);
  EXPECT_TRUE(m.isInternetAvailable);
  EXPECT_FALSE(m.isInternetCheckingStart);
  EXPECT_EQ(ads::MobileAds::initializeCalls(), 1);
  EXPECT_TRUE(m.interstitialAd && m.interstitialAd->CanShowAd());
  EXPECT_TRUE(m.RewardAdsLoadedStatus());
  EXPECT_EQ(Count("consent form"), 0);
  EXPECT_FALSE(Active(g.f, "ConsentDialog"));
}

TEST(Ads, TwoLoadsAskedOfflineShareOneWaitAndLoadOnceWhenTheNetworkReturns) {
  AdGame g;
  TessarkAdManage& m = Ads();
  ASSERT_TRUE(m.isAdManagerInit);
  // Showing the loaded interstitial uses it up, so that its close has a reason to ask for the next
  // one.
  m.ShowInterstitialAd();
  g.f.game.Seconds(2.5);
  // The network goes before the close is tapped, so the request made by the close is the one that
  // has to wait.
  PlayerPrefs::SetInt(AdSettings::kNetworkKey, 0);
  g.f.Tap("AdClose", 0.5);  // the close asks for the next interstitial: offline, it waits
  EXPECT_TRUE(m.isInternetCheckingStart);
  // A second request during the wait. If it started a wait of its own, two loads would follow the
  // network's return and the count below would be 2.
  m.RequestAndLoadInterstitialAd();
  g.f.game.Seconds(1);
  const size_t mark = Provider().journal.size();
  PlayerPrefs::SetInt(AdSettings::kNetworkKey, 1);
  g.f.game.Seconds(1.5);
  EXPECT_EQ(Count("load " + m.androidInterstitialAdId, mark), 1);
  EXPECT_TRUE(m.interstitialAd && m.interstitialAd->CanShowAd());
  EXPECT_FALSE(m.isInternetCheckingStart);
}

// An ad closed before the 5 s countdown is over grants nothing, whichever way the reward is
// delivered. The completions value is also the expected LevelID, since the player starts at level
// 0.
struct RewardCase {
  const char* name;
  int rewardOnClose;
  double watched;  // seconds before the close; the countdown is 5 s
  int completions;
};

TEST(Ads, TheSkipsRewardedAdGrantsOnceWhenWatchedAndNothingWhenLeftEarly) {
  const RewardCase cases[] = {
      {"left early", 0, 2.0, 0},
      {"reward at the end, closed later", 0, 7.0, 1},
      {"reward with the close, before the next frame", 1, 7.0, 1},
      {"left early, reward on close", 1, 2.0, 0},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    AdGame g({{AdSettings::kRewardOnCloseKey, c.rewardOnClose}});
    int completions = 0;
    // The event is static and outlives the game, while the listener holds a reference to a counter
    // that belongs to this pass of the loop.
    LevelManager::LevelCompleted.AddListener([&completions] { ++completions; });
    TessarkAdManage& m = Ads();
    ASSERT_TRUE(m.RewardAdsLoadedStatus());
    const size_t mark = Provider().journal.size();
    g.TapSkip();
    EXPECT_EQ(Count("show Rewarded ad", mark), 1);
    EXPECT_TRUE(Active(g.f, "AdOverlay"));
    if (c.watched < 5) EXPECT_FALSE(CameraOn(g.f)) << "the ad covers the screen";
    // TapSkip has already run 0.1 s of the ad, so a case of 2.0 s runs 1.9 s more before the
    // close.
    g.f.game.Seconds(c.watched - 0.1);
    g.f.Tap("AdClose", 3);
    EXPECT_FALSE(Active(g.f, "AdOverlay"));
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(g.f.Key("LevelID"), c.completions) << "the first level has no checkpoint: the skip completes it";
    EXPECT_EQ(Count("load " + m.androidRewardAdId, mark), 1) << "the next rewarded ad is asked for";
    // Checked for the cases without a grant, where the same level simply comes back into view; a
    // granted skip moves the game on.
    if (c.completions == 0) EXPECT_TRUE(CameraOn(g.f));
    // Without this the next case would call a listener whose counter has gone out of scope.
    LevelManager::LevelCompleted.RemoveAllListeners();
  }
}

// Case and surrounding spaces both matter: the country is compared as it stands, neither trimmed
// nor folded to one case.
TEST(Ads, OnlyTheExactCountryRussiaSendsTheSkipToTheSecondNetwork) {
  const std::pair<const char*, bool> cases[] = {
      {"Russia", true}, {"russia", false}, {"RUSSIA", false}, {" Russia", false}, {"Russia ", false}, {"Germany", false}};
  for (const auto& [country, second] : cases) {
    SCOPED_TRACE(country);
    AdGame g({}, country);
    const size_t mark = Provider().journal.size();
    g.TapSkip();
    EXPECT_EQ(Count("show Rewarded ad (second network", mark), second ? 1 : 0);
    // This prefix matches the lines of both networks. For Russia the same line is counted here and
    // above, giving 1 and 1; elsewhere the counts are 0 and 1. Together they show that one ad was
    // shown and by which network.
    EXPECT_EQ(Count("show Rewarded ad", mark), 1);
    EXPECT_EQ(Ads().isAdManagerInit, !second) << "in Russia the main network is not started at launch";
  }
}

TEST(Ads, TheSecondNetworkPausesTheGameAndGrantsOnlyACompletedRewardedShow) {
  // One show is left at 2 s and one is closed at 6 s, either side of the 5 s countdown.
  for (const double watched : {2.0, 6.0}) {
    SCOPED_TRACE(watched);
    AdGame g({}, "Russia");
    SecondaryAdsManager* second = SecondaryAdsManager::instance.Get();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->isRewardedLoaded);
    g.TapSkip();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(second->isRewardedLoaded) << "the show started";
    // The show advances although the time scale is 0, so its countdown cannot be running on scaled
    // game time.
    g.f.game.Seconds(watched);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "paused for the whole show";
    g.f.Tap("AdClose", 3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    const bool completed = watched > 5;
    EXPECT_EQ(g.f.Key("LevelID"), completed ? 1 : 0);
    // Compares pointers: the manager seen before the skip must still be the instance after a
    // completed show has moved the level on.
    ASSERT_EQ(SecondaryAdsManager::instance.Get(), second) << "one manager for the whole run";
    EXPECT_TRUE(second->isRewardedLoaded) << "the next one was loaded";
  }
}

TEST(Ads, WithoutAnAdTheSkipIsFreeOnTheMainNetworkAndSaysSoOnTheSecond) {
  // The levelAfter value tells the two outcomes apart: 1 means that the skip was granted without
  // an ad, 0 that the player got just the notice.
  struct Case {
    const char* name;
    const char* fill;
    int network;
    const char* country;
    int levelAfter;
  } cases[] = {
      {"no fill", "never", 1, "", 1},
      {"offline", "always", 0, "", 1},
      {"second network, no fill", "never", 1, "Russia", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AdGame always sets the fill to "always" and launches at once, so a case with another fill
    // has to do its own setup.
    FlowGame f;
    PlayerPrefs::SetString(AdSettings::kFillKey, c.fill);
    PlayerPrefs::SetInt(AdSettings::kNetworkKey, c.network);
    PlayerPrefs::SetString("Country", c.country);
    f.LaunchPlayScene();
    PlayerPrefs::SetInt("levelFailCount", 3);
    f.hud().LevelFailPanelEnabler();
    f.game.Frames(2);
    f.Tap("Skip", 0.1);
    EXPECT_TRUE(Active(f, "AdNotice")) << "the player is told";
    EXPECT_FALSE(Active(f, "AdOverlay"));
    // By now about 2.1 s have passed since the tap, enough for a free skip to complete the level;
    // one second later the notice must be gone.
    f.game.Seconds(2);
    EXPECT_EQ(f.Key("LevelID"), c.levelAfter);
    f.game.Seconds(1);
    EXPECT_FALSE(Active(f, "AdNotice")) << "briefly";
  }
}

TEST(Ads, TheLevelCompleteSequenceAsksForAnInterstitialAndGoesOnWithOrWithoutOne) {
  for (const char* fill : {"always", "never"}) {
    SCOPED_TRACE(fill);
    FlowGame f;
    PlayerPrefs::SetString(AdSettings::kFillKey, fill);
    f.LaunchPlayScene();
    // One side has to be a std::string, since comparing two char pointers would compare addresses
    // and not text.
    const bool filled = std::string(fill) == "always";
    f.hud().LevelCompletePanelEnabler();
    f.game.Frames(1);
    f.Tap("NextButton", 0);
    f.game.Seconds(1.7);
    EXPECT_EQ(Ads().showCount, filled ? 1 : 0);
    EXPECT_EQ(Active(f, "AdOverlay"), filled);
    EXPECT_FALSE(Active(f, "AdNotice")) << "the player did not ask for this ad: no notice when there is none";
    ASSERT_TRUE(f.UntilReloaded(0.5, 4)) << "the level goes on under the ad";
    EXPECT_EQ(f.Key("LevelID"), 1);
    // What follows concerns an ad on the screen, so the run without one ends here, after showing
    // that the level went on.
    if (!filled) continue;
    EXPECT_TRUE(Active(f, "AdOverlay")) << "the ad stays over the reload";
    f.game.Seconds(2);
    EXPECT_TRUE(Active(f, "AdClose")) << "closable after a moment";
    // Taken after the reload, so that loads made at launch or during the reload are not mistaken
    // for the one made by the close.
    const size_t mark = Provider().journal.size();
    f.Tap("AdClose", 1);
    EXPECT_FALSE(Active(f, "AdOverlay"));
    EXPECT_TRUE(Ads().isInterstitialClosed);
    EXPECT_EQ(Count("load " + Ads().androidInterstitialAdId, mark), 1) << "the next one is loaded at the close";
  }
}

TEST(Ads, AnInterstitialShowsItsCloseOnlyAfterAMoment) {
  AdGame g;
  Ads().ShowInterstitialAd();
  // Two frames are enough for the overlay but too early for the close button, which the 2.1 s
  // below bring in.
  g.f.game.Frames(2);
  EXPECT_TRUE(Active(g.f, "AdOverlay"));
  EXPECT_FALSE(Active(g.f, "AdClose"));
  g.f.game.Seconds(2.1);
  EXPECT_TRUE(Active(g.f, "AdClose"));
}

TEST(Ads, TestingUsesTheSampleUnits) {
  for (const bool testing : {false, true}) {
    SCOPED_TRACE(testing);
    AdGame g;
    TessarkAdManage& m = Ads();
    // Set after the launch, whose own loads lie before the mark. The choice of unit must therefore
    // be made at each request: with testing on, the sample units get one load each and the game's
    // own units none.
    m.isTesting = testing;
    const size_t mark = Provider().journal.size();
    m.RequestAndLoadInterstitialAd();
    m.RequestAndLoadRewardedAd();
    g.f.game.Seconds(1);
    EXPECT_EQ(Count(std::string("load ") + ads::SampleUnit::kInterstitial, mark), testing ? 1 : 0);
    EXPECT_EQ(Count(std::string("load ") + ads::SampleUnit::kRewarded, mark), testing ? 1 : 0);
    EXPECT_EQ(Count("load " + m.androidInterstitialAdId, mark), testing ? 0 : 1);
    EXPECT_EQ(Count("load " + m.androidRewardAdId, mark), testing ? 0 : 1);
    m.ShowRewardedAd();
    // The marker in the journal shows that the flag reaches the show as well as the load.
    EXPECT_EQ(Count("show Rewarded ad (test ad)", mark), testing ? 1 : 0);
  }
}

TEST(Ads, ConsentIsAskedOnceRememberedAndCanBeAskedAgain) {
  // The process id keeps test runs at the same time out of each other's folder. Ids are reused, so
  // leftovers are removed first.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("gapcar-ads-consent-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  // Both games below get these same options, and the data folder is what carries the answer from
  // the first to the second.
  engine::testing::TestGameOptions o = flowtest::WithData(data);
  {
    // The inner scope ends this game before the next one starts, as closing and reopening the app
    // would.
    FlowGame f(o);
    PlayerPrefs::SetString(AdSettings::kFillKey, "always");
    PlayerPrefs::SetInt(AdSettings::kConsentRequiredKey, 1);
    f.LaunchPlayScene();
    EXPECT_TRUE(Active(f, "ConsentDialog"));
    EXPECT_EQ(ConsentInformation::StatusWord(ConsentInformation::Status()), "required");
    EXPECT_FALSE(Ads().isAdManagerInit) << "no ads before an answer";
    f.Tap("Accept", 1.5);
    EXPECT_EQ(ConsentInformation::StatusWord(ConsentInformation::Status()), "obtained");
    EXPECT_TRUE(Ads().RewardAdsLoadedStatus());

    Ads().AskConsentAgain();
    f.game.Seconds(1);
    ASSERT_TRUE(Active(f, "ConsentDialog"));
    f.Tap("Decline", 0.5);
    EXPECT_EQ(ConsentInformation::StatusWord(ConsentInformation::Status()), "denied");
    // A declined player who asks for a rewarded ad is asked again instead of shown one.
    Ads().ShowRewardedAd();
    f.game.Seconds(1);
    EXPECT_TRUE(Active(f, "ConsentDialog"));
    EXPECT_FALSE(Active(f, "AdOverlay"));
    f.Tap("Decline", 0.5);
  }
  {
    // No consent answer is set here, so the "denied" read below has to come from what the first
    // game stored.
    FlowGame again(o);
    again.LaunchPlayScene();
    EXPECT_FALSE(Active(again, "ConsentDialog")) << "the answer is remembered";
    EXPECT_EQ(ConsentInformation::StatusWord(ConsentInformation::Status()), "denied");
  }
  std::filesystem::remove_all(data);
}
