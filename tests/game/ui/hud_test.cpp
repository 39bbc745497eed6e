// The HUD's content and what it does at level start.
#include "HudTest.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/parts/Slots.h"
#include "game/parts/Tyre.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/TyrePopUp.h"

namespace hudtest {
namespace {

using engine::PlayerPrefs;

// Checks the references stored in HUD.json: a field left unbound there fails here by itself,
// rather than as a puzzling error in some other test.
TEST_F(HudTest, PrefabLoadsWithEveryControlBoundAndTheStripButtonsNamedForTheirKind) {
  Load();
  UIManager* ui = hud();
  ASSERT_NE(ui, nullptr);
  for (const auto* b : {&ui->PlatformButton, &ui->TyreButton, &ui->WeightButton, &ui->SwapButton, &ui->MapButton,
                        &ui->ZoomButton, &ui->InventoryBtn, &ui->ScreenTapZoomIn, &ui->ButtonsBGArrowLeft,
                        &ui->ButtonsBGArrowRight})
    EXPECT_TRUE(*b);
  EXPECT_TRUE(ui->TyrePopUpObj && ui->ButtonsBG && ui->_ScrollRect && ui->ZoomSlider && ui->goButtonHolder &&
              ui->LevelNum && ui->FadeBlack && ui->deleteBtn && ui->TapnHold && ui->EverythingElse && ui->ExceptZoom);
  EXPECT_EQ(ui->TyreImages.size(), 12u);  // one icon per tyre kind
  EXPECT_EQ(ui->PlatformImages.size(), 5u);  // the car's five body designs
  EXPECT_EQ(ui->gamePlayBtns.size(), 4u);
  EXPECT_EQ(ui->TyreSizeButtons.size(), 3u);
  // The re-enabler finds the kind of a part button from its first click handler.
  EXPECT_NE(ui->PlatformButton->onClick.GetPersistentMethodName(0).find("Platform"), std::string::npos);
  EXPECT_NE(ui->TyreButton->onClick.GetPersistentMethodName(0).find("Tyre"), std::string::npos);
  EXPECT_NE(ui->WeightButton->onClick.GetPersistentMethodName(0).find("Weight"), std::string::npos);
}

// The stored values must be set before Load, since the HUD reads them as it starts. LevelID counts
// from zero, so 4 shows as "LEVEL 5"; LevelNum is 6 so that a label taken from the wrong key would
// show.
TEST_F(HudTest, LevelStartShowsTheLevelAndCashAndHoldsTheGoControlForOneSecond) {
  PlayerPrefs::SetInt("LevelID", 4);
  PlayerPrefs::SetInt("LevelNum", 6);
  PlayerPrefs::SetInt("PlayerCash", 1450);
  Load();
  game.Frames(1);
  EXPECT_EQ(Label(hud()->LevelNum), "LEVEL 5");
  EXPECT_EQ(Label(hud()->totalCashInGameplay), "1450");
  EXPECT_FALSE(hud()->goButtonHolder->enabled());
  // The two waits bracket the one-second hold: still disabled after about 0.9 s, enabled after
  // about 1.1 s.
  game.Seconds(0.9);
  EXPECT_FALSE(hud()->goButtonHolder->enabled());
  game.Seconds(0.2);
  EXPECT_TRUE(hud()->goButtonHolder->enabled());
  // An older level than the newest shows no key slots.
  for (const auto& k : hud()->KeysEmpty) EXPECT_FALSE(k->activeSelf());
}

struct FadeCase {
  const char* name;
  // Passed to Load as the CarBuilt recipe; null means that none is added to the car.
  nlohmann::json recipe;
  double clearsAt;  // the delay before the fade plus its 0.25 s
};

class FadeCover : public HudTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeCover, ClearsAfterItsDelay) {
  Load({}, {}, GetParam().recipe);
  engine::Image* fade = hud()->FadeBlack.Get();
  ASSERT_NE(fade, nullptr);
  game.Seconds(GetParam().clearsAt - 0.3);
  EXPECT_TRUE(fade->gameObject()->activeSelf());
  EXPECT_GT(fade->color.a, 0.99f);
  game.Seconds(0.35);
  EXPECT_LT(fade->color.a, 0.01f);
}

// The second recipe asks for zero platforms, yet its presence alone lengthens the delay. The case
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Levels, FadeCover,
                         ::testing::Values(FadeCase{"Plain", nullptr, 0.5},
                                           FadeCase{"PreBuilt", {{"_BuiltPlatforms", 0}}, 1.75}),
                         [](const auto& info) { return std::string(info.param.name); });

// LevelID equal to LevelNum makes this the newest level, the case in which the key slots show.
// KeyIndex 2 means that keys 0 and 1 are already earned, so those are filled and 2 and 3 stay
// empty.
TEST_F(HudTest, GiftLevelShowsItsKeySlotsWithTheEarlierKeysFilled) {
  PlayerPrefs::SetInt("LevelID", 2);
  PlayerPrefs::SetInt("LevelNum", 2);
  Load({{"KeyIndex", 2}});
  game.Frames(1);
  ASSERT_EQ(hud()->KeysEmpty.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(hud()->KeysEmpty[i]->activeSelf()) << i;
    EXPECT_EQ(hud()->KeysComplete[i]->activeSelf(), i < 2) << i;
  }
}

// The three designs have different numbers, so an icon row that followed the wrong field would be
// noticed.
TEST_F(HudTest, SkinIconsFollowTheCarsDesignsAndTheSwapButtonItsFlag) {
  Load({{"PlatformType", 3}, {"TyreType", 2}, {"WeightType", 1}, {"isUsingSwapButton", true}});
  game.Frames(1);
  UIManager* ui = hud();
  // Collects the index of every active icon, so comparing with a one-element list also fails when
  // a second icon is left showing.
  auto shown = [](const std::vector<engine::Ref<engine::Image>>& icons) {
    std::vector<size_t> out;
    for (size_t i = 0; i < icons.size(); ++i)
      if (icons[i]->gameObject()->activeSelf()) out.push_back(i);
    return out;
  };
  EXPECT_EQ(shown(ui->PlatformImages), std::vector<size_t>{3});
  EXPECT_EQ(shown(ui->TyreImages), std::vector<size_t>{2});
  EXPECT_EQ(shown(ui->WeightImages), std::vector<size_t>{1});
  EXPECT_TRUE(ui->SwapButton->gameObject()->activeSelf());
}

// The level's recipe: one platform, a small tyre dropped on the first slot after the body's three (the
// platform's) and a large one on the first slot.
const nlohmann::json kRecipe = {{"_BuiltPlatforms", 1},
                                {"_BuiltTyres", {{{"_Size", 0}, {"_Position", 3}}, {{"_Size", 2}, {"_Position", 0}}}}};
// The offer covers what the recipe uses, one small and one large tyre, and leaves one small and
// one medium over.
const nlohmann::json kThreeSizes = {{"TyreTypes2",
                                     {{{"TyreEnumSize", 0}, {"TyreEnumDesign", 0}, {"counter", 2}},
                                      {{"TyreEnumSize", 1}, {"TyreEnumDesign", 0}, {"counter", 1}},
                                      {{"TyreEnumSize", 2}, {"TyreEnumDesign", 0}, {"counter", 1}}}}};

// The waits add up to 0.95 s with nothing built, 1.2 s with the platform and first tyre, and 1.5 s
// with both tyres. Tyres arrive in the recipe's order, so ActiveTyres[0] is the small one on slot
// 3 and ActiveTyres[1] the large one on slot 0.
TEST_F(HudTest, PreBuiltRecipeIsAssembledPieceByPieceOncePerAttempt) {
  Load(kThreeSizes, {}, kRecipe);
  // A fresh attempt's own press of the first tyre button arms the pop-up.
  game.Seconds(0.35);
  hud()->TyrePopUpObj->DesignBtns.at(0)->Press();
  game.Seconds(0.6);
  EXPECT_TRUE(car()->ActivePlatforms.empty());
  game.Seconds(0.25);  // 1.1 s after the first fixed step
  EXPECT_EQ(car()->ActivePlatforms.size(), 1u);
  EXPECT_EQ(car()->ActiveTyres.size(), 1u);
  game.Seconds(0.3);
  ASSERT_EQ(car()->ActiveTyres.size(), 2u);
  const auto& slots = car()->TyrePositions;
  ASSERT_GE(slots.size(), 4u);
  EXPECT_EQ(car()->ActiveTyres[0]->currentTyrePos.Get(), slots[3].Get());
  EXPECT_EQ(car()->ActiveTyres[0]->TyreEnumSize, tyreEnumSize::small);
  EXPECT_EQ(car()->ActiveTyres[1]->currentTyrePos.Get(), slots[0].Get());
  EXPECT_EQ(car()->ActiveTyres[1]->TyreEnumSize, tyreEnumSize::large);
  // This stored mark outlives the scene, and it is what the second half relies on to tell a retry
  // from a fresh attempt.
  EXPECT_EQ(PlayerPrefs::GetInt("carbuilt"), 1);

  // The same attempt loaded again (a retry) assembles nothing by itself.
  for (const char* root : {"World", "Car", "HUD"}) engine::Destroy(game.Find(root));
  // Gives the destroyed roots a frame to go before new ones with the same names are loaded.
  game.Frames(1);
  Load(kThreeSizes, {}, kRecipe);
  // Longer than the 1.5 s in which the first load had finished building, so a late assembly would
  // be caught.
  game.Seconds(2.0);
  EXPECT_TRUE(car()->ActivePlatforms.empty());
  EXPECT_TRUE(car()->ActiveTyres.empty());
}

// The tyre offer is present, so nothing but the absent recipe keeps the car bare. The mark must
// not be written at all, not even as 0.
TEST_F(HudTest, LevelWithoutARecipeAddsNothingByItself) {
  Load(kThreeSizes);
  game.Seconds(2.0);
  EXPECT_TRUE(car()->ActivePlatforms.empty());
  EXPECT_TRUE(car()->ActiveTyres.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("carbuilt"));
}

}  // namespace
}  // namespace hudtest
