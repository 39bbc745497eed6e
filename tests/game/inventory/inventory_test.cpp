// The skins inventory on the first level (a plain one) of the real play scene, opened from the HUD: item presses
// apply a design to the car at once and remember it, locked items do nothing, the wrong-tyre alert, the shop events.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CarManager.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/Tyre.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightHighlight.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace {

const std::string kItems = "Inventory/Panel/Card/";
// Item numbers start at 1 but kinds start at 0, so Item("Tyres", 3) is
// "Inventory/Panel/Card/Tyres/Items/Item3" and stands for kind 2. The unlock keys follow the item
// number: that item's key is "tyre3".
std::string Item(const std::string& category, int n) { return kItems + category + "/Items/Item" + std::to_string(n); }

class Inventory : public ::testing::Test {
 protected:
  // Brings each test to a running first level with the inventory active but its panel not yet
  // opened. A failed ASSERT here makes googletest skip the test body, so the tests can use `inv`
  // and the hub without checking them.
  void SetUp() override {
    flowtest::ResetProcessFlags();
    ASSERT_TRUE(game.LoadScene("Gameplay"));
    game.Frames(1);
    // The map is not what is tested here: its start control's handler starts level 1.
    engine::FindObjectOfType<LevelSelection>()->LevelStartButton();
    // The hub and the inventory are looked up only after this wait, because it is the level start
    // that activates the inventory.
    game.Seconds(4.5);
    ASSERT_NE(CarManager::Instance(), nullptr);
    inv = engine::FindObjectOfType<InventoryUIManager>();
    ASSERT_NE(inv, nullptr) << "the level start activates the inventory";
  }
  // The flag is static and outlives the fixture, so it is cleared here even when a test fails half
  // way; otherwise later tests in the same process would run with analytics on.
  void TearDown() override { RemoteConfigManager::Analytics_Ready = false; }

  // Presses through the pointer, so a control that cannot be reached fails with the reason in
  // `why`. An ASSERT inside this helper ends only the helper: the failure is recorded, but the
  // calling test goes on.
  void Tap(const std::string& path, double settle = 0.3) {
    engine::GameObject* go = game.Find(path);
    ASSERT_NE(go, nullptr) << path;
    std::string why;
    ASSERT_TRUE(finger.Tap(go, &why)) << path << ": " << why;
    game.Seconds(settle);
  }
  // The pop-up is opened only if it is not already showing, so the helper can be called several
  // times in a row, each call adding one tyre.
  void AddTyre() {
    if (!game.Find("TyrePopupBG")->activeInHierarchy()) Tap("TyreButton", 0.4);
    Tap("TyreBtn1", 0.6);
  }
  // False means either that the object is hidden or that there is none at this path; the two are
  // not told apart.
  bool On(const std::string& path) const {
    engine::GameObject* go = game.Find(path);
    return go && go->activeInHierarchy();
  }
  CarManager& hub() const { return *CarManager::Instance(); }
  UIManager& hud() const { return *UIManager::Instance(); }
  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const auto& t : hub().ActiveTyres) k.push_back(t->CurrTyreIndex);
    return k;
  }

  // Members are built in declaration order, and each needs the one before: the game takes its
  // assets from the directory of `farm`, and the pointer takes the game's engine. Keep this order.
  flowtest::PlainFirstLevel farm;  // a car to build on, not the first level's lesson
  engine::testing::TestGame game{flowtest::WithAssets(farm.dir())};
  engine::testing::Pointer finger{game.engine()};
  InventoryUIManager* inv = nullptr;
};

TEST_F(Inventory, ATyreItemPutsItsKindOnEveryTyreAndIsRemembered) {
  AddTyre();
  AddTyre();
  ASSERT_EQ(hub().ActiveTyres.size(), 2u);
  // The stored value is 2 for unlocked and 1 for locked. It is set before the panel opens, as in
  // the other tests that unlock a skin up front.
  PlayerPrefs::SetInt("tyre3", 2);  // unlocked (every skin but the first starts locked)
  Tap("InventoryBtn");
  ASSERT_TRUE(On("Inventory/Panel"));
  Tap(Item("Tyres", 3));
  EXPECT_EQ(Kinds(), (std::vector<int>{2, 2}));
  EXPECT_EQ(int(hub().TyreType), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("currentTyrePref"), 2);
  // Goes over all six items, so the test also fails if an earlier selection mark stays on. Marks
  // count from 1 and HUD icons from 0, hence 3 here and 2 in the next loop.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(On(Item("Tyres", i) + "/Selected"), i == 3) << i;
  for (size_t i = 0; i < hud().TyreImages.size(); ++i)
    EXPECT_EQ(hud().TyreImages[i]->gameObject()->activeInHierarchy(), i == 2) << "HUD tyre icon " << i;
  game.Seconds(0.3);
  EXPECT_EQ(hub().PrevTyreIndex, 2) << "the kind is remembered 0.2 s after it changed";
}

TEST_F(Inventory, ALockedItemShowsItsCoverAndDoesNothingUntilItsKeyUnlocksIt) {
  ASSERT_EQ(PlayerPrefs::GetInt("body2"), 1);
  Tap("InventoryBtn");
  EXPECT_TRUE(On(Item("Bodies", 2) + "/Lock"));
  EXPECT_FALSE(On(Item("Bodies", 1) + "/Lock"));
  Tap(Item("Bodies", 2));
  EXPECT_EQ(int(hub().PlatformType), 0);
  // HasKey is used because the first body is kind 0: reading the value alone would not tell an
  // untouched preference from one written as 0.
  EXPECT_FALSE(PlayerPrefs::HasKey("currentBodyPref"));

  // The key changes while the panel is open, and the panel is then closed and opened again before
  // the cover is checked, so the test relies only on the lock state being read on opening.
  PlayerPrefs::SetInt("body2", 2);
  Tap("Inventory/Panel/Card/CloseButton");
  EXPECT_FALSE(On("Inventory/Panel"));
  Tap("InventoryBtn");
  EXPECT_FALSE(On(Item("Bodies", 2) + "/Lock"));
  Tap(Item("Bodies", 2));
  EXPECT_EQ(int(hub().PlatformType), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentBodyPref"), 1);
  EXPECT_TRUE(On(Item("Bodies", 2) + "/Selected"));
  for (size_t i = 0; i < hud().PlatformImages.size(); ++i)
    EXPECT_EQ(hud().PlatformImages[i]->gameObject()->activeInHierarchy(), i == 1) << "HUD body icon " << i;
  // Only mesh parents now shown on the car are checked; empty entries and hidden parts are
  // skipped. Index 1 is the second body design.
  for (const auto& m : hub().PlatformMeshParents) {
    if (m && m->gameObject()->activeInHierarchy()) {
      EXPECT_TRUE(m->PlatformMeshes.at(1)->activeInHierarchy()) << m->gameObject()->Path();
    }
  }
}

TEST_F(Inventory, AWeightItemRedressesThePlacedWeights) {
  PlayerPrefs::SetInt("weight2", 2);
  Tap("WeightButton", 0.5);
  Tap("InventoryBtn");
  Tap(Item("Weights", 2));
  EXPECT_EQ(int(hub().WeightType), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("currentWeightPref"), 1);
  int placed = 0;
  for (const auto& w : hub().Weights)
    if (w && w->gameObject()->activeInHierarchy()) {
      ++placed;
      auto* mesh = w->GetComponentInChildren<WeightMeshParent>(true);
      ASSERT_NE(mesh, nullptr);
      EXPECT_TRUE(mesh->WeightMeshes.at(1)->activeSelf());
      EXPECT_FALSE(mesh->WeightMeshes.at(0)->activeSelf());
    }
  // Guards the loop above: with no weight placed, none of its checks would run and the test would
  // prove nothing.
  EXPECT_EQ(placed, 1);
}

// Switching the inventory off and on adds its handlers again without removing the old ones, so the
// listener count goes from 1 to 2. One press then runs the handler twice, which is harmless only
// as long as applying a kind sets a value and does not toggle or add to it.
TEST_F(Inventory, EnabledTwiceEveryHandlerIsAddedTwiceAndAPressStillGivesTheSameResult) {
  AddTyre();
  engine::Button* item = game.Find(Item("Tyres", 2))->GetComponent<engine::Button>();
  EXPECT_EQ(item->onClick.listenerCount(), 1);
  inv->gameObject()->SetActive(false);
  inv->gameObject()->SetActive(true);
  EXPECT_EQ(item->onClick.listenerCount(), 2);
  PlayerPrefs::SetInt("tyre2", 2);
  Tap("InventoryBtn");
  Tap(Item("Tyres", 2));
  EXPECT_EQ(Kinds(), (std::vector<int>{1}));
  EXPECT_EQ(PlayerPrefs::GetInt("currentTyrePref"), 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(On(Item("Tyres", i) + "/Selected"), i == 2) << i;
}

TEST_F(Inventory, AWrongTyreRaisesTheAlertWhoseButtonPutsThePreviousTyreBack) {
  AddTyre();
  PlayerPrefs::SetInt("tyre3", 2);
  Tap("InventoryBtn");
  const int before = hub().PrevTyreIndex;
  // The kind before the press must differ from 2, or the checks that it is kept and later put back
  // would pass without anything happening.
  ASSERT_NE(before, 2);
  inv->WrongTyreSelected = true;  // as the scene flags a tyre that does not suit the level
  Tap(Item("Tyres", 3));
  EXPECT_EQ(Kinds(), (std::vector<int>{2}));
  // The tap has already waited 0.3 s, longer than the 0.2 s after which a suitable kind is
  // remembered. The wrong kind is on the car but not in PrevTyreIndex, and that is what lets the
  // alert's button restore the old one.
  EXPECT_EQ(hub().PrevTyreIndex, before) << "a wrong kind is not remembered";
  Tap("Inventory/Panel/Card/CloseButton");
  EXPECT_TRUE(On("TyreAlert"));
  EXPECT_TRUE(On("Inventory/Panel")) << "the panel stays open";
  Tap("AlertNext");
  EXPECT_EQ(Kinds(), (std::vector<int>{before}));
  EXPECT_EQ(PlayerPrefs::GetInt("currentTyrePref"), before);
  EXPECT_FALSE(On("TyreAlert"));
}

TEST_F(Inventory, OpeningAndClosingWithinFourSecondsSendsBothShopEventsEachFourSecondsLater) {
  RemoteConfigManager::Analytics_Ready = true;
  engine::Log::ClearRecent();
  Tap("InventoryBtn", 1.0);
  Tap("Inventory/Panel/Card/CloseButton", 0.1);
  EXPECT_FALSE(On("Inventory/Panel"));
  game.Seconds(3.1);  // 4.2 s after opening
  EXPECT_TRUE(engine::Log::RecentContains("analytics event Shop_Entered value=true"));
  EXPECT_FALSE(engine::Log::RecentContains("analytics event Shop_Exit value=true"));
  game.Seconds(1.2);
  EXPECT_TRUE(engine::Log::RecentContains("analytics event Shop_Exit value=true"));
}

}  // namespace
