// The HUD's other controls and the calls other components make on it.
#include "HudTest.h"

#include <cstdio>

#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/ui/Taskbar.h"

namespace hudtest {
namespace {

using engine::PlayerPrefs;

// World holds the map inactive and PlacedLevel present, so both results can only come from the
// tap.
TEST_F(HudTest, MapButtonRemovesThePlacedLevelAndShowsTheMap) {
  Load();
  game.Frames(1);
  Tap(hud()->MapButton.Get());
  game.Frames(1);
  EXPECT_EQ(game.Find("World/Levels/PlacedLevel"), nullptr);
  EXPECT_TRUE(game.Find("World/Map")->activeSelf());
}

// The screen starts inactive and one button does both jobs, so the second tap has to undo the
// first.
TEST_F(HudTest, SkinsButtonOpensAndClosesTheInventory) {
  Load();
  game.Frames(1);
  Tap(hud()->InventoryBtn.Get());
  EXPECT_TRUE(game.Find("World/Inventory/Screen")->activeSelf());
  Tap(hud()->InventoryBtn.Get());
  EXPECT_FALSE(game.Find("World/Inventory/Screen")->activeSelf());
}

// The hold hint goes at once, but the scales are animated: the test allows 0.35 s to shrink to 0
// and 0.25 s to grow back to 1.
TEST_F(HudTest, DrivingShrinksTheBuildControlsAndTheRearrangementAreaBringsThemBack) {
  Load();
  game.Frames(1);
  UIManager* ui = hud();
  ui->UIelementScaleDecreaser();
  EXPECT_FALSE(ui->TapnHold->gameObject()->activeSelf());
  game.Seconds(0.35);
  EXPECT_FLOAT_EQ(ui->ButtonsBG->transform()->localScale().x, 0);
  EXPECT_FLOAT_EQ(ui->deleteBtn->transform()->localScale().x, 0);
  // Set by hand so that the reset made by the call below shows; otherwise the check could pass
  // without it.
  car()->CarUnSetBool = true;
  ui->UIelementScaleIncreaser();
  EXPECT_FALSE(car()->CarUnSetBool);
  game.Seconds(0.25);
  EXPECT_FLOAT_EQ(ui->ButtonsBG->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(ui->deleteBtn->transform()->localScale().x, 1);
}

TEST_F(HudTest, TestModeLabelsTheTestLevelAndHandsItToTheLevelCounters) {
  // The fields go into the prefab's JSON because the HUD acts on them as it starts; setting them
  // after Load could come too late.
  Load({}, [](nlohmann::json& h) {
    for (auto& c : h["components"])
      if (c["type"] == "UIManager") c["TestVideo"] = true, c["TestLevelNum"] = 17;
  });
  game.Frames(1);
  EXPECT_EQ(Label(hud()->LevelNum), "LEVEL 17");
  // The level counter is given a little longer than the label, which is checked after a single
  // frame.
  game.Seconds(0.05);
  EXPECT_EQ(LevelManager::Instance()->LevelNum, 17);
}

// The flag is written on the car's CarManager while both checks look at the HUD, so this covers
// the link between the two.
TEST_F(HudTest, MultiGapLevelShowsTheCheckpointBarInsteadOfTheLevelLabel) {
  Load({{"MultiGapLevel", true}});
  game.Frames(1);
  EXPECT_TRUE(hud()->Taskbar->gameObject()->activeSelf());
  EXPECT_FALSE(hud()->LevelNum->gameObject()->activeSelf());
}

TEST_F(HudTest, IntroButtonAppearsWhenTheCameraAsks) {
  Load();
  game.Frames(1);
  EXPECT_FALSE(hud()->ScreenTapZoomIn->gameObject()->activeSelf());
  hud()->ScreenTapZoomInButtonEnabler();
  EXPECT_TRUE(hud()->ScreenTapZoomIn->gameObject()->activeSelf());
}

TEST_F(HudTest, GravityAidsStepTowardsLighterGravityAndRememberIt) {
  // A level that exposes the aids has the label; without it the HUD leaves gravity alone.
  Load({}, [](nlohmann::json& h) {
    // The label is added as a child of the prefab's root, and the ref below names it by its path
    // from that root.
    h["children"].push_back({{"name", "Gravity"}, {"components", {{{"type", "Text"}, {"text", ""}}}}});
    for (auto& c : h["components"])
      if (c["type"] == "UIManager") c["GravityText"] = {{"ref", "Gravity"}};
  });
  UIManager* ui = hud();
  const float start = engine::Physics::gravity().y;
  // The GravityDecrease check needs a start below −6, where that call must change nothing.
  ASSERT_LT(start, -6);
  EXPECT_FLOAT_EQ(ui->GravityModifier, start);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GravityModifier"), start);
  ui->GravityDecrease();  // already heavier than −6
  EXPECT_FLOAT_EQ(ui->GravityModifier, start);
  // The cap of 20 ends the loop even if GravityIncrease has no effect; the comparison after it
  // then fails instead of the test hanging.
  int steps = 0;
  while (ui->GravityModifier < -4 && steps < 20) ui->GravityIncrease(), ++steps;
  // Each step adds 0.5 and the last may pass −4. From −9.81, for example, 11 steps give −4.31,
  // still below −4, and the twelfth ends at −3.81.
  float expected = start + 0.5f * float(steps);
  EXPECT_FLOAT_EQ(ui->GravityModifier, expected);
  ui->GravityIncrease();  // at or above −4 nothing more happens
  EXPECT_FLOAT_EQ(ui->GravityModifier, expected);
  EXPECT_FLOAT_EQ(engine::Physics::gravity().y, expected);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GravityModifier"), expected);
  char label[32];
  // The second f is a literal letter in the label: −3.81 reads "G: -3.8f".
  std::snprintf(label, sizeof label, "G: %.1ff", double(expected));
  EXPECT_EQ(Label(ui->GravityText), label);
}

}  // namespace
}  // namespace hudtest
