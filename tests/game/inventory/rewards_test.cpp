// Rewards in real play: the shipped remote config turns the gift meter on, the level's key is collected on the
// drive, a claimed gift unlocks its skin, a locked skin tells how it is won, the chosen skins outlive the level,
// and a body skin keeps the build working.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/services/RemoteConfigManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/giftImg.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace flowtest {
namespace {

// Item numbers in these paths start at 1, while the design indexes held by the hub start at 0, so
// "Bodies" item 2 stands for PlatformType 1.
const std::string kCard = "Inventory/Panel/Card/";
std::string Item(const std::string& category, int n) { return kCard + category + "/Items/Item" + std::to_string(n); }

// A path that finds no object counts as off, so a false result does not tell a hidden object from
// an absent one.
bool On(FlowGame& f, const std::string& path) {
  engine::GameObject* go = f.game.Find(path);
  return go && go->activeInHierarchy();
}

TEST(Rewards, WinningLevelOneFromTheMapCollectsItsKeyAndMovesTheGiftMeter) {
  FlowGame f;
  f.Launch();
  ASSERT_TRUE(f.hub().gameKey) << "level 1 carries a key";
  EXPECT_TRUE(f.hub().gameKey->activeInHierarchy());
  ASSERT_FALSE(f.hud().KeysComplete.empty());
  // Reads the slot's own flag, so the check holds whatever state its parents are in.
  EXPECT_FALSE(f.hud().KeysComplete[0]->activeSelf());
  // The first level's lesson as a new player follows it: a second small tyre from the pop-up, dragged to the front
  // slot; Go comes up once the hand has seen the tyre there.
  f.AddTyre(1);
  ASSERT_EQ(f.hub().ActiveTyres.size(), 2u);
  // Both screen points are optional values taken before the drag; the assert below must come
  // before they are dereferenced.
  const auto tyre = engine::testing::ScreenPointOf(f.hub().ActiveTyres[1]->gameObject());
  const auto front = engine::testing::ScreenPointOf(f.hub().TyrePositions.at(Tutorial::kTargetSlot)->gameObject());
  ASSERT_TRUE(tyre && front);
  f.finger.Drag(*tyre, *front, 0.5);
  ASSERT_TRUE(f.game.RunUntil([&] { return f.hud().goButtonHolder->gameObject()->activeInHierarchy(); }, 3))
      << "the lesson never came to Go";
  // The finger goes down here and stays down through the key pick-up and the win; it is lifted
  // once the panel shows, since the drive depends on Go being held.
  f.finger.Down(f.game.Find("GoButton"));
  EXPECT_TRUE(f.game.RunUntil([&] { return f.hud().KeysComplete[0]->activeInHierarchy(); }, 15))
      << "the key flies into the level's slot on the drive";
  EXPECT_FALSE(f.hub().gameKey->activeInHierarchy());
  ASSERT_TRUE(f.game.RunUntil([&] { return On(f, "LevelCompletePanel"); }, 15)) << "level 1 is won";
  f.finger.Up();
  // Gives the panel time to bring up the gift and fill its meter before the values are read.
  f.game.Seconds(1.2);
  const LevelCompletePanel* panel = f.game.Find("LevelCompletePanel")->GetComponent<LevelCompletePanel>();
  EXPECT_TRUE(panel->Gift->gameObject()->activeInHierarchy());
  // One level of the four that lead to a chest: 1 / 4 = 0.25, shown as "25%".
  EXPECT_FLOAT_EQ(panel->GiftFilled->fillAmount, 0.25f);
  EXPECT_EQ(panel->Percentage->text, "25%");
  EXPECT_EQ(PlayerPrefs::GetInt("LevelIterator"), 2) << "the shipped default";
}

TEST(RemoteConfigDefaults, FillOnlyTheKeysTheStoreLacksAndABadFileIsALocatedError) {
  engine::testing::TestGame game;
  // One path serves all the cases: each write truncates the file, and it is removed at the end of
  // the test.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "gapcar_rc_test.json";
  struct Case {
    const char* what;
    const char* text;
    bool ok;
    const char* error;  // in the log
  } cases[] = {
      {"a default fills a missing key", R"({"defaults": {"LevelIterator": 2, "Share": 0.5, "Name": "x"}})", true, ""},
      {"not JSON", "{", false, "not a JSON object"},
      {"no defaults", R"({"other": 1})", false, ":/defaults: expected an object"},
      {"a value of the wrong kind", R"({"defaults": {"LevelIterator": [2]}})", false, ":/defaults/LevelIterator: expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::DeleteKey("LevelIterator");
    // The key holds an int and is then deleted, so the string default lands on a key that once had
    // another type.
    PlayerPrefs::SetInt("Name", 0);
    PlayerPrefs::DeleteKey("Name");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ApplyDefaults reads it.
    std::ofstream(file) << c.text;
    // Without this, a message left by an earlier case could satisfy the log check below.
    engine::Log::ClearRecent();
    EXPECT_EQ(RemoteConfigManager::ApplyDefaults(file), c.ok);
    if (c.ok) {
      EXPECT_EQ(PlayerPrefs::GetInt("LevelIterator"), 2);
      EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Share"), 0.5f);
      EXPECT_EQ(PlayerPrefs::GetString("Name"), "x");
    } else {
      EXPECT_TRUE(engine::Log::RecentContains(file.string() + (c.error[0] == ':' ? "" : ": ") + c.error));
      EXPECT_FALSE(PlayerPrefs::HasKey("LevelIterator"));
    }
  }
  // A value the store already holds (fetched or set before) stands.
  PlayerPrefs::SetInt("LevelIterator", 1);
  std::ofstream(file) << R"({"defaults": {"LevelIterator": 2}})";
  // Having nothing to fill is still a success: the file is valid, and the stored 1 wins over its
  // 2.
  EXPECT_TRUE(RemoteConfigManager::ApplyDefaults(file));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelIterator"), 1);
  std::filesystem::remove(file);
}

TEST(Rewards, ClaimingTheChestOfLevelFourUnlocksTheBodyItShows) {
  FlowGame f;
  // Both values are zero-based level indexes, so 3 means level 4. They are stored before Launch so
  // that the game starts there.
  PlayerPrefs::SetInt("LevelID", 3);
  PlayerPrefs::SetInt("LevelNum", 3);
  f.Launch();
  ASSERT_TRUE(f.hub().showRewardPannel) << "level 4 completes the gift meter";
  // A skin key of 1 means still locked and 2 means unlocked; the claim below must move it from 1
  // to 2.
  ASSERT_EQ(f.Key("body2"), 1);
  f.hud().LevelCompletePanelEnabler();  // the finish sequence's call
  f.game.Seconds(1.2);
  f.Tap("ClaimButton", 0);
  // The panel is accepted under either name: with the "(Clone)" suffix it must be active, under
  // the plain name it is enough that it exists.
  ASSERT_TRUE(f.game.RunUntil([&] { return On(f, "ClaimRewadPanel(Clone)") || f.game.Find("ClaimRewadPanel") != nullptr; }, 4));
  giftImg* shown = engine::FindObjectOfType<giftImg>();
  ASSERT_NE(shown, nullptr);
  const engine::Image* picture = shown->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(picture->sprite);
  EXPECT_EQ(picture->sprite->name, "SkinBody1") << "the HUD's gift picture of body skin 2";
  EXPECT_EQ(f.Key("body2"), 2) << "the claimed gift's skin is unlocked";
  // Climbs from the gift picture to the root of its panel and takes the first button found there,
  // so the button's name does not matter.
  engine::Button* next = shown->transform()->root()->gameObject()->GetComponentInChildren<engine::Button>();
  ASSERT_NE(next, nullptr);
  std::string why;
  ASSERT_TRUE(f.finger.Tap(next->gameObject(), &why)) << why;
  ASSERT_TRUE(f.UntilReloaded());
  // Leaving the claim panel moves the game from index 3 to 4, which is level 5.
  EXPECT_EQ(f.Key("LevelID"), 4);
  f.Tap("InventoryBtn");
  EXPECT_FALSE(On(f, Item("Bodies", 2) + "/Lock"));
  f.Tap(Item("Bodies", 2));
  EXPECT_EQ(int(f.hub().PlatformType), 1) << "the won skin can be worn";
}

TEST(Rewards, ATappedLockedSkinSaysHowItIsWon) {
  FlowGame f;
  f.Launch();
  f.Tap("InventoryBtn");
  const struct {
    const char* category;
    int item;
    const char* says;
  } cases[] = {
      {"Bodies", 2, "Win it in the gift chest of level 4"},
      {"Bodies", 4, "Win it in the gift chest of level 12"},
      {"Bodies", 5, "Win it in the gift chest of level 16"},
      {"Tyres", 3, "No gift chest offers it yet"},
  };
  // The inventory stays open between cases, so a hint from the previous tap may still be up; the
  // message text is what ties the hint to this item. Body item n is won at level (n - 1) * 4: item
  // 4 gives 12.
  for (const auto& c : cases) {
    SCOPED_TRACE(Item(c.category, c.item));
    ASSERT_TRUE(On(f, Item(c.category, c.item) + "/Lock"));
    f.Tap(Item(c.category, c.item), 0.2);
    EXPECT_TRUE(On(f, kCard + "LockHint"));
    EXPECT_EQ(f.game.Find(kCard + "LockHint/Message")->GetComponent<engine::Text>()->text, c.says);
  }
  EXPECT_EQ(int(f.hub().PlatformType), 0) << "a locked skin is not put on";
  f.game.Seconds(2.6);
  EXPECT_FALSE(On(f, kCard + "LockHint")) << "the hint goes by itself";
}

/// The design each active tyre shows (the index of its active mesh).
std::vector<int> TyreDesigns(const CarManager& hub) {
  // Each design takes three neighbouring meshes, one per size, so the index divided by 3 is the
  // design: mesh 4 gives 1. Every active mesh adds an entry, so a tyre showing two meshes would
  // make the list too long.
  std::vector<int> out;
  for (const auto& t : hub.ActiveTyres)
    for (size_t i = 0; i < t->TyreMeshes.size(); ++i)
      if (t->TyreMeshes[i]->activeSelf()) out.push_back(int(i) / 3);
  return out;
}

TEST(Rewards, TheChosenSkinsStayForTheNextLoadAndTheNextStart) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gapcar_skins_kept";
  // Clears what an interrupted run may have left, as old saved skins would spoil the result.
  std::filesystem::remove_all(data);
  PlainFirstLevel farm;
  engine::testing::TestGameOptions options = WithData(data);
  options.assetsDir = farm.dir();
  {
    // This game lives in its own scope, so it is destroyed before the second one starts on the
    // same data folder.
    FlowGame f(options);
    f.Launch();
    PlayerPrefs::SetInt("body3", 2);
    PlayerPrefs::SetInt("tyre5", 2);
    f.Tap("InventoryBtn");
    f.Tap(Item("Bodies", 3));
    f.Tap(Item("Tyres", 5));  // medium, second design
    f.Tap(kCard + "CloseButton");
    f.Tap("RestartButton", 0);
    ASSERT_TRUE(f.UntilReloaded());
    SCOPED_TRACE("after a reload");
    EXPECT_EQ(int(f.hub().PlatformType), 2);
    for (PlatformMesh* m : engine::FindObjectsOfType<PlatformMesh>()) EXPECT_TRUE(m->PlatformMeshes[2]->activeSelf());
    f.AddTyre(1);
    // The chosen item was the medium tyre of the second design; a small tyre must take over the
    // design and keep its own size.
    EXPECT_EQ(TyreDesigns(f.hub()), std::vector<int>{1}) << "the level's tyre in the chosen design";
  }
  FlowGame f(options);
  f.Launch();
  SCOPED_TRACE("after a new start");
  EXPECT_EQ(int(f.hub().PlatformType), 2);
  EXPECT_EQ(int(f.hub().TyreType), 4);
  f.AddTyre(1);
  EXPECT_EQ(TyreDesigns(f.hub()), std::vector<int>{1});
  std::filesystem::remove_all(data);
}

TEST(Rewards, EveryBodySkinTakesItsOwnTyreSlotsSoTyreTapsStillAddTyres) {
  // Item 1 is the body worn at the start, so the loop begins at 2, with a new game for each item.
  for (int item = 2; item <= 5; ++item) {
    SCOPED_TRACE(Item("Bodies", item));
    PlainFirstLevel farm;
    FlowGame f(WithAssets(farm.dir()));
    f.Launch();
    PlayerPrefs::SetInt("body" + std::to_string(item), 2);
    // This tyre sits on the old body's slot, so the change of skin has to carry it over.
    f.AddTyre(1);
    f.Tap("InventoryBtn");
    f.Tap(Item("Bodies", item));
    f.Tap(kCard + "CloseButton", 0.5);
    f.AddTyre(1);
    ASSERT_EQ(f.hub().ActiveTyres.size(), 2u) << "the tyre placed before and the one tapped after";
    for (const auto& t : f.hub().ActiveTyres) {
      EXPECT_TRUE(t->gameObject()->activeInHierarchy());
      // A tyre tied to a slot of a hidden body would still be counted above; the slot itself must
      // be active too.
      ASSERT_TRUE(t->currentTyrePos);
      EXPECT_TRUE(t->currentTyrePos->gameObject()->activeInHierarchy()) << t->currentTyrePos->gameObject()->Path();
    }
  }
}

}  // namespace
}  // namespace flowtest
