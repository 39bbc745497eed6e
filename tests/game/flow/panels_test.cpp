// The result panels through their buttons: the coins, the gift meter and keys, the chest and the claim panel,
// the emoji of replayed levels, the failure panel and its skip button.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/flow/LevelManager.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace flowtest {
namespace {

// Counts exact clip names in the log since it was last cleared, so a test that wants the plays of
// one step clears the log before that step.
int Plays(const std::string& clip) {
  int n = 0;
  for (const auto& p : engine::AudioSystem::PlayedLog()) n += p.clip == clip ? 1 : 0;
  return n;
}

// Gives an empty text for a null object, an object without an Image or an Image without a sprite,
// so a wrong picture fails a comparison and does not crash the test.
std::string SpriteOf(engine::GameObject* go) {
  const auto* img = go ? go->GetComponent<engine::Image>() : nullptr;
  return img && img->sprite ? img->sprite->name : "";
}

/// Runs frame by frame until `label` has changed and reads `last`, collecting each new text it shows after its
/// present one (which may be `last` already: the panel opens on the new total). Gives up after a second, well
/// before the count's panel is reloaded away.
std::vector<std::string> CountUp(FlowGame& f, const engine::Text* label, const std::string& last) {
  std::vector<std::string> seen;
  std::string shown = label->text;
  // The loop cannot end on `last` before a first change was seen; without that a label opening on
  // "1,200" would end the count at once. A label that never changes gives an empty list after 60
  // frames.
  for (int i = 0; i < 60 && (seen.empty() || shown != last); ++i) {
    f.game.Frames(1);
    if (label->text != shown) seen.push_back(shown = label->text);
  }
  return seen;
}

TEST(CoinCount, ThousandsAreSeparatedAndSmallAmountsHaveTwoDigits) {
  // Covers both edges of the format: amounts below 10 get a leading zero, and separators start at
  // 1,000 and repeat after three more digits.
  const struct { int amount; const char* text; } cases[] = {
      {5, "05"}, {0, "00"}, {40, "40"}, {200, "200"}, {1000, "1,000"}, {1200, "1,200"}, {1234567, "1,234,567"}};
  for (const auto& c : cases) EXPECT_EQ(UIManager::FormatCash(c.amount), c.text) << c.amount;
}

TEST(CoinCount, ASmallEndValueIsShownAfterAFifthOfASecond) {
  FlowGame f;
  f.LaunchPlayScene(1.0);
  engine::Text* label = f.hud().totalCashInGameplay.Get();
  ASSERT_NE(label, nullptr);
  label->SetText("30");
  f.hud().AnimateCash(label, 30, 40);
  // Brackets the fifth of a second: after 0.15 s the old value still stands, and at 0.25 s the end
  // value is there.
  f.game.Seconds(0.15);
  EXPECT_EQ(label->text, "30");
  f.game.Seconds(0.1);
  EXPECT_EQ(label->text, "40");
}

TEST(CompletePanel, NextCountsTheCoinsUpByTwoHundredAndLoadsTheNextLevel) {
  FlowGame f;
  // The store is filled before the launch, so the scene starts with 1,000 coins and the reward of
  // 200 makes 1,200.
  PlayerPrefs::SetInt("PlayerCash", 1000);
  f.LaunchPlayScene();
  f.hud().LevelCompletePanelEnabler();
  EXPECT_EQ(f.Key("PlayerCash"), 1200) << "the coins are stored when the panel opens";
  f.game.Frames(1);
  const LevelCompletePanel* panel = f.game.Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->earnedRewardCash->text, "200");
  EXPECT_EQ(panel->cashText->text, "1,200");
  EXPECT_FALSE(f.hud().EverythingElse->activeSelf());

  int completions = 0;
  LevelManager::LevelCompleted.AddListener([&completions] { ++completions; });
  // No settling time after the tap, because the count starts with it and its first texts would be
  // lost to CountUp.
  f.Tap("NextButton", 0);
  std::vector<std::string> want;
  // The count climbs by 24: 1,000, 1,024 and so on up to 1,192, nine values. The next step would
  // be 1,216, past the total, so the tenth text is the total itself.
  for (int v = 1000; v < 1200; v += 24) want.push_back(UIManager::FormatCash(v));
  want.push_back("1,200");
  EXPECT_EQ(CountUp(f, panel->cashText.Get(), "1,200"), want);
  ASSERT_TRUE(f.UntilReloaded(0.5, 4));
  // The amount is the same as when the panel opened, so the count changes the label and adds
  // nothing to the store.
  EXPECT_EQ(f.Key("PlayerCash"), 1200);
  EXPECT_EQ(f.Key("LevelID"), 1);
  EXPECT_EQ(f.Key("LevelNum"), 1);
  EXPECT_EQ(completions, 1);
  // The listener list is static and outlives this test, while the listener refers to a local
  // counter.
  LevelManager::LevelCompleted.RemoveAllListeners();
}

TEST(CompletePanel, AGiftStepFillsTheMeterAndGildsTheKeysOfTheLevelsPassed) {
  // The stored LevelID counts from 0, so the fixture is placed as Level_3 and goes with LevelID 2
  // below.
  AssetFarm farm("levels/Level_3.json", "flow/levels/GiftLevel.json");
  FlowGame f(WithAssets(farm.dir()));
  PlayerPrefs::SetInt("LevelIterator", 2);
  PlayerPrefs::SetInt("LevelID", 2);
  PlayerPrefs::SetInt("LevelNum", 2);
  f.LaunchPlayScene();
  f.hud().LevelCompletePanelEnabler();
  f.game.Frames(1);
  const LevelCompletePanel* panel = f.game.Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
  EXPECT_NEAR(panel->GiftFilled->fillAmount, 0.5f, 0.02f);
  // Three samples show a fill over time: about 0.5 after one frame, in between after half a
  // second, and exactly 0.75 after about 1.1 s.
  f.game.Seconds(0.5);
  EXPECT_GT(panel->GiftFilled->fillAmount, 0.5f);
  EXPECT_LT(panel->GiftFilled->fillAmount, 0.75f);
  f.game.Seconds(0.6);
  EXPECT_FLOAT_EQ(panel->GiftFilled->fillAmount, 0.75f);
  EXPECT_EQ(panel->Percentage->text, "75%");
  engine::Transform* keys = panel->Keys->transform();
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(keys->GetChild(i)->gameObject()->activeSelf()) << i;
    // With LevelID 2, the slots 0, 1 and 2 are golden, the level just passed included, and slot 3
    // stays empty.
    EXPECT_EQ(SpriteOf(keys->GetChild(i)->gameObject()), i <= 2 ? "KeyGolden" : "KeyEmpty") << i;
  }
  EXPECT_FALSE(panel->Emoji1->gameObject()->activeSelf());
  EXPECT_FALSE(panel->Emoji2->gameObject()->activeSelf());
  EXPECT_TRUE(panel->NextButton->activeSelf());
  f.Tap("NextButton", 0);
  ASSERT_TRUE(f.UntilReloaded(0.5, 4));
  EXPECT_EQ(f.Key("LevelID"), 3);
}

TEST(CompletePanel, ACompletedGiftOpensTheChestThenTheClaimPanelWithTheGift) {
  // The same fixture one level later: LevelID 3 goes with Level_4, and here the meter ends at 1,
  // which brings the claim button in place of Next.
  AssetFarm farm("levels/Level_4.json", "flow/levels/GiftLevel.json");
  FlowGame f(WithAssets(farm.dir()));
  PlayerPrefs::SetInt("LevelIterator", 2);
  PlayerPrefs::SetInt("LevelID", 3);
  PlayerPrefs::SetInt("LevelNum", 3);
  f.LaunchPlayScene();
  ASSERT_TRUE(f.hub().showRewardPannel);
  f.hud().LevelCompletePanelEnabler();
  f.game.Frames(1);
  const LevelCompletePanel* panel = f.game.Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
  EXPECT_FALSE(panel->NextButton->activeSelf());
  EXPECT_TRUE(panel->ClaimButton->gameObject()->activeSelf());
  f.game.Seconds(1.1);
  EXPECT_FLOAT_EQ(panel->GiftFilled->fillAmount, 1.0f);
  EXPECT_FALSE(panel->Percentage->gameObject()->activeSelf());
  // The gift is sampled after the meter is full, then again 0.3 s later; a resting gift would give
  // a distance of 0.
  const engine::Vec3 before = panel->Gift->transform()->localPosition();
  f.game.Seconds(0.3);
  EXPECT_GT(engine::Distance(before, panel->Gift->transform()->localPosition()), 0.01f) << "the gift shakes";

  // All the waits below count from this tap: the chest with the key by 1.9 s, the open chest by
  // 2.4 s, and the claim panel by 2.9 s.
  f.Tap("ClaimButton", 0);
  engine::GameObject* chest = panel->Gift->transform()->GetChild(0)->gameObject();
  f.game.Seconds(1.9);
  EXPECT_EQ(SpriteOf(chest), "ChestWithKey");
  EXPECT_FALSE(panel->ClaimButton->gameObject()->activeSelf());
  f.game.Seconds(0.5);
  EXPECT_EQ(SpriteOf(chest), "ChestOpen");
  EXPECT_EQ(f.Key("LevelID"), 3) << "the next level waits for the claim panel";
  f.game.Seconds(0.5);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  engine::GameObject* claim = f.game.Find("ClaimRewadPanel(Clone)");
  ASSERT_NE(claim, nullptr);
  EXPECT_TRUE(claim->activeInHierarchy());
  EXPECT_EQ(SpriteOf(f.game.Find("GiftImage")), "Body1");

  // Clears the log so the tap on Claim is not counted with the one on Continue.
  engine::AudioSystem::ClearPlayedLog();
  f.Tap("ContinueButton", 0);
  EXPECT_EQ(Plays("ButtonClick"), 1);
  ASSERT_TRUE(f.UntilReloaded(0.5, 1));
  EXPECT_EQ(f.Key("LevelID"), 4);
  // No coins were stored at the start, so 200 shows that the reward was paid once, with nothing
  // added by the claim.
  EXPECT_EQ(f.Key("PlayerCash"), 200);
}

TEST(CompletePanel, AReplayedLevelShowsNoGiftButTheTwoEmojiInTurn) {
  FlowGame f;
  // LevelNum 3 is the newest level reached. Playing LevelID 0 below it is what makes the level a
  // replay.
  PlayerPrefs::SetInt("LevelNum", 3);
  f.LaunchPlayScene();
  for (const char* want : {"Emoji2", "Emoji1", "Emoji2"}) {
    SCOPED_TRACE(want);
    // The first level chosen again, as its map button does.
    PlayerPrefs::SetInt("LevelID", 0);
    // The running manager keeps its own LevelID beside the stored one, so both are set before the
    // panel opens.
    f.levels().LevelID = 0;
    f.hud().LevelCompletePanelEnabler();
    f.game.Frames(1);
    const LevelCompletePanel* panel = f.game.Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
    EXPECT_FALSE(panel->Gift->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Keys->activeSelf());
    EXPECT_TRUE(f.game.Find(want)->activeSelf());
    EXPECT_EQ(panel->earnedRewardCash->text, UIManager::FormatCash(0)) << "a replay pays nothing";
    f.Tap("NextButton", 0);
    // The full settling time lets the next level's intro pass before the next round opens its
    // panel. The emoji go on alternating across this reload.
    ASSERT_TRUE(f.UntilReloaded(4.5, 4));
    EXPECT_EQ(f.Key("LevelID"), 3) << "a replayed level leads back to the newest level";
  }
  EXPECT_EQ(f.Key("LevelNum"), 3);
  EXPECT_EQ(f.Key("PlayerCash"), 0);
}

TEST(CompletePanel, AGiftLevelWithoutAGiftPutsTheLevelUpBannerInTheGiftsPlace) {
  FlowGame f;
  // Gift mode off, as the remote config may set it: the first level keeps its template's gift values, which end
  // at 0 (the shipped gift mode gives every first level a gift).
  PlayerPrefs::SetInt("LevelIterator", 1);
  f.LaunchPlayScene();
  f.hud().LevelCompletePanelEnabler();
  f.game.Frames(1);
  const LevelCompletePanel* panel = f.game.Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
  EXPECT_EQ(panel->EndingVal, 0);
  EXPECT_FALSE(panel->Gift->gameObject()->activeSelf());
  // With the gift hidden, the banner has to stand at the gift's height; the hidden gift's
  // transform can still be read for the comparison.
  EXPECT_NEAR(panel->LevelUp->transform()->position().y, panel->Gift->transform()->position().y, 1e-3f);
}

TEST(Keys, TheKeyPictureFliesFromTheLevelsKeyIntoItsSlotAndFillsIt) {
  FlowGame f;
  f.LaunchPlayScene();  // the first level: a gift level, key slot 0
  UIManager& hud = f.hud();
  const int k = hud.KeyIndex;
  ASSERT_LT(size_t(k), hud.KeysEmpty.size());
  engine::GameObject* filled = hud.KeysComplete.at(size_t(k)).Get();
  // The slot has to be empty first, or its being filled at the end would prove nothing.
  ASSERT_FALSE(filled->activeSelf()) << "the level start empties the slot of this level";
  // The HUD's flying key picture (scene content) and the level's key in the world.
  engine::GameObject* picture = f.game.Spawn("FlyingKey", hud.EverythingElse->transform());
  picture->AddComponent<engine::RectTransform>();
  picture->AddComponent<engine::Image>();
  // Starts hidden, so the check after KeyPlacement shows that the call itself turns the picture
  // on.
  picture->SetActive(false);
  hud.KeyImg = picture->transform();
  engine::GameObject* key = f.game.Spawn("LevelKey");
  key->transform()->SetPosition(f.hub().transform()->position() + engine::Vec3(1, 1, 0));

  hud.KeyPlacement(key->transform());
  EXPECT_TRUE(picture->activeSelf());
  // The key is a world object and the picture a HUD one, so the key's position is converted to
  // screen coordinates before the two are compared.
  const engine::Vec3 from = engine::Camera::main()->WorldToScreenPoint(key->transform()->position());
  EXPECT_NEAR(picture->transform()->position().x, from.x, 1e-3f);
  EXPECT_NEAR(picture->transform()->position().y, from.y, 1e-3f);
  EXPECT_NEAR(picture->transform()->eulerAngles().y, 90.0f, 1e-2f);
  const engine::Vec3 slot = hud.KeysEmpty[size_t(k)]->transform()->position();
  f.game.Seconds(0.5);
  const engine::Vec3 halfway = picture->transform()->position();
  // Half a second is half of the flight. The tolerance is a tenth of the distance plus 1: from x
  // 100 to 500 the picture has to be within 41 of 300.
  EXPECT_NEAR(halfway.x, (from.x + slot.x) / 2, std::abs(slot.x - from.x) * 0.1f + 1) << "a linear flight";
  EXPECT_FALSE(filled->activeSelf());
  // 1.1 s in all, just past the end of the flight, when the filled key takes the picture's place.
  f.game.Seconds(0.6);
  EXPECT_TRUE(filled->activeSelf());
  EXPECT_FALSE(picture->activeSelf());
}

TEST(FailPanel, TheSkipButtonShowsFromTheThirdFailureInARow) {
  FlowGame f;
  f.LaunchPlayScene();
  for (int failure = 1; failure <= 3; ++failure) {
    SCOPED_TRACE(failure);
    f.hud().LevelFailPanelEnabler();
    f.game.Frames(2);
    EXPECT_TRUE(f.game.Find("LevelFailPanel")->activeInHierarchy());
    EXPECT_EQ(f.game.Find("Skip")->activeInHierarchy(), failure == 3);
    // The stored count runs one ahead of the failures and stops at 3: the first failure stores 2,
    // the second 3, and the third leaves it at 3.
    EXPECT_EQ(f.Key("levelFailCount"), std::min(failure + 1, 3));
    // The third failure is not retried, so its panel is still open for the tap on Skip.
    if (failure < 3) {
      f.Tap("Retry", 0);
      ASSERT_TRUE(f.UntilReloaded());
    }
  }
  // The skip on a level without checkpoints completes it.
  f.Tap("Skip", 0);
  ASSERT_TRUE(f.UntilReloaded(0.5, 1));
  EXPECT_EQ(f.Key("LevelID"), 1);
  // Completing the level by the skip puts the count back to 1, and the row of failures starts
  // again.
  EXPECT_EQ(f.Key("levelFailCount"), 1);
}

TEST(FailPanel, OpenedTwiceItsEffectsHappenOnceButTheBuildIsSavedEachTime) {
  PlainFirstLevel farm;
  FlowGame f(WithAssets(farm.dir()));
  f.LaunchPlayScene();
  f.AddTyre();
  engine::AudioSystem::ClearPlayedLog();
  f.hud().LevelFailPanelEnabler();
  f.game.Frames(2);
  EXPECT_EQ(f.Key("ActiveTyresCount"), 1);
  const int markedTyre = f.hub().ActiveTyres.at(0)->TyreID;
  EXPECT_EQ(f.Key("TyreID" + std::to_string(markedTyre)), 1);
  // Deletes what the first opening saved. An absent key reads as 0, so finding 1 again shows that
  // the second opening wrote it anew.
  PlayerPrefs::DeleteKey("ActiveTyresCount");
  PlayerPrefs::DeleteKey("TyreID" + std::to_string(markedTyre));

  f.hud().LevelFailPanelEnabler();
  f.game.Frames(2);
  EXPECT_EQ(f.Key("ActiveTyresCount"), 1);
  EXPECT_EQ(f.Key("TyreID" + std::to_string(markedTyre)), 1);
  EXPECT_EQ(Plays("LevelFail"), 1);
  // One failure takes the count from 1 to 2; had the second opening counted as well, it would read
  // 3.
  EXPECT_EQ(f.Key("levelFailCount"), 2) << "the panel counted one failure";
}

}  // namespace
}  // namespace flowtest
