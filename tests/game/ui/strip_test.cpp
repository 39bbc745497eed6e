// The part strip: its buttons' show and hide rules at the limits, its width, and its scroll arrows.
#include "HudTest.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace hudtest {
namespace {

// The settled widths expected in these tests come to 310 units per visible button: 620 for two,
// 930 for three, 1240 for four, and 0 for an empty strip.
float StripWidth(UIManager* ui) { return ui->ButtonsBG->rect().width; }
int StripMargin(UIManager* ui) {
  return ui->ButtonsBG->gameObject()->GetComponent<engine::HorizontalLayoutGroup>()->padding.left;
}
// An unset reference counts as hidden. activeSelf reads the button's own flag, so a hidden parent
// would not change the answer.
bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }

struct StartCase {
  const char* name;
  // The platform limit counts the car's body, so 1 leaves no room for a platform, while the tyre
  // and weight limits run out at 0.
  int platformLimit, tyreLimit, weightLimit;
  bool platform, tyre, weight;
  // This can differ from the settled width, because a missing weight button is not yet taken off.
  // With nothing to offer, the platform and tyre buttons are gone, 930 - 2 * 310 = 310, and the
  // re-layout then brings it to 0.
  float widthAtOnce;  // right after level start
  float widthLaidOut;  // once the strip has been re-laid
};

class StripAtStart : public HudTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StripAtStart, HidesTheButtonsOfKindsWithoutRoomAndFitsTheStripToTheRest) {
  const StartCase& c = GetParam();
  Load({{"PlatformLimit", c.platformLimit}, {"TyreLimit", c.tyreLimit}, {"WeightLimit", c.weightLimit}});
  // A single frame keeps the check ahead of the re-layout; a longer wait here would already read
  // the settled width.
  game.Frames(1);
  UIManager* ui = hud();
  EXPECT_EQ(Shown(ui->PlatformButton), c.platform);
  EXPECT_EQ(Shown(ui->TyreButton), c.tyre);
  EXPECT_EQ(Shown(ui->WeightButton), c.weight);
  EXPECT_FLOAT_EQ(StripWidth(ui), c.widthAtOnce);
  game.Seconds(0.15);
  EXPECT_FLOAT_EQ(StripWidth(ui), c.widthLaidOut);
  // The side padding has to go along with the last button, or an empty strip could not shrink to
  // 0.
  EXPECT_EQ(StripMargin(ui), c.widthLaidOut > 0 ? 60 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, StripAtStart,
    ::testing::Values(StartCase{"AllKinds", 3, 4, 2, true, true, true, 930, 930},
                      StartCase{"BodyOnly", 1, 4, 2, false, true, true, 620, 620},
                      StartCase{"NoTyres", 3, 0, 2, true, false, true, 620, 620},
                      // Without weights only the re-layout narrows the strip.
                      StartCase{"NoWeights", 3, 4, 0, true, true, false, 930, 620},
                      StartCase{"Nothing", 1, 0, 0, false, false, false, 310, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, PlatformButtonHidesWhenTheBodyIsFullAndReturnsAfterADelete) {
  Load({{"PlatformLimit", 3}});
  game.Frames(1);
  UIManager* ui = hud();
  Tap(ui->PlatformButton.Get());
  // A tap blocks the button for a moment, so the second tap has to wait until it is interactable
  // again.
  EXPECT_FALSE(ui->PlatformButton->interactable());
  game.Seconds(0.35);
  EXPECT_TRUE(ui->PlatformButton->interactable());
  // The label counts the room left: a limit of 3, less the body and the platform just added, is 1.
  EXPECT_EQ(Label(ui->PlatformButtonText), "1");
  Tap(ui->PlatformButton.Get());
  EXPECT_EQ(car()->ActivePlatforms.size(), 2u);
  EXPECT_FALSE(Shown(ui->PlatformButton));  // 2 platforms + the body = the limit
  game.Seconds(0.15);
  EXPECT_FLOAT_EQ(StripWidth(ui), 620);

  Tap(ui->deleteBtn.Get()->GetComponent<engine::Button>());
  EXPECT_EQ(car()->ActivePlatforms.size(), 1u);
  EXPECT_TRUE(Shown(ui->PlatformButton));
  // The button is active at once but starts small, so the active flag alone does not show that it
  // has returned to full size.
  EXPECT_LT(ui->PlatformButton->transform()->localScale().x, 0.5f);  // popping back in
  game.Seconds(0.3);
  EXPECT_FLOAT_EQ(ui->PlatformButton->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(StripWidth(ui), 930);
}

// Nothing on the car takes up weight room in advance, so with a limit of 1 a single tap fills it.
TEST_F(HudTest, WeightButtonHidesAtItsLimitAndReturnsAfterADelete) {
  Load({{"WeightLimit", 1}});
  game.Frames(1);
  UIManager* ui = hud();
  Tap(ui->WeightButton.Get());
  EXPECT_EQ(car()->ActiveWeights.size(), 1u);
  EXPECT_FALSE(Shown(ui->WeightButton));
  Tap(ui->deleteBtn->GetComponent<engine::Button>());
  EXPECT_TRUE(car()->ActiveWeights.empty());
  EXPECT_TRUE(Shown(ui->WeightButton));
}

// Outside tutorial levels tyres come from the pop-up, so a deleted tyre does not bring the tyre button back; in a
// tutorial level the tyre button adds tyres itself and pops back in.
struct TyreCase {
  const char* name;
  bool tutorial;
};

class TyreLimit : public HudTest, public ::testing::WithParamInterface<TyreCase> {
 protected:
  // In the pop-up case this relies on the pop-up being open and its button already armed;
  // otherwise the first tap would add no tyre.
  void AddTyre() {
    if (GetParam().tutorial) {
      Tap(hud()->TyreButton.Get());
    } else {
      Tap(TyreBtn(1));
    }
    game.Seconds(0.2);
  }
};

TEST_P(TyreLimit, TyreButtonHidesAtTheLimit) {
  // The tutorial flag is set in the HUD's scene data before loading, so the level starts with it.
  Edit tutorialHud = [](nlohmann::json& h) {
    for (auto& c : h["components"])
      if (c["type"] == "UIManager") c["isTutorialLevel"] = true;
  };
  // Three tyres are on offer against a limit of 2, so it is the limit that hides the button and
  // not an empty stock.
  Load({{"TyreLimit", 2}, {"TyreTypes2", {{{"TyreEnumSize", 0}, {"TyreEnumDesign", 0}, {"counter", 3}}}}},
       GetParam().tutorial ? tutorialHud : Edit());
  game.Seconds(0.3);
  UIManager* ui = hud();
  if (!GetParam().tutorial) {
    Tap(ui->TyreButton.Get());  // opens the pop-up
    Tap(TyreBtn(1));            // the first press only arms it
    EXPECT_TRUE(car()->ActiveTyres.empty());
  }
  AddTyre();
  EXPECT_EQ(car()->ActiveTyres.size(), 1u);
  EXPECT_TRUE(Shown(ui->TyreButton));
  AddTyre();
  ASSERT_EQ(car()->ActiveTyres.size(), 2u);
  EXPECT_FALSE(Shown(ui->TyreButton));

  Tap(ui->deleteBtn->GetComponent<engine::Button>());
  EXPECT_EQ(car()->ActiveTyres.size(), 1u);
  game.Seconds(0.3);
  EXPECT_EQ(Shown(ui->TyreButton), GetParam().tutorial);
  // Three buttons give 930 in the tutorial; with the tyre button still hidden, the other two give
  // 620.
  EXPECT_FLOAT_EQ(StripWidth(ui), GetParam().tutorial ? 930 : 620);
}

INSTANTIATE_TEST_SUITE_P(Levels, TyreLimit, ::testing::Values(TyreCase{"PopUp", false}, TyreCase{"Tutorial", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A weight added at its limit hides the weight button and a delete brings it back: two re-layouts of the strip.
struct ArrowCase {
  const char* name;
  bool swapButton;  // the fourth strip button
  // Written into the HUD as the strip's starting width and expected again after the two
  // re-layouts.
  float stripWidth;
};

class StripArrows : public HudTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(StripArrows, ShowOnlyWhenFourButtonsOverflowTheStripAndFollowItsScroll) {
  const ArrowCase& c = GetParam();
  Load({{"WeightLimit", 1}, {"isUsingSwapButton", c.swapButton}}, [&](nlohmann::json& h) {
    ComponentIn(h, kStrip.substr(4), "RectTransform")["sizeDelta"] = {c.stripWidth, 300};
  });
  game.Frames(1);
  UIManager* ui = hud();
  Tap(ui->WeightButton.Get());
  ASSERT_FALSE(Shown(ui->WeightButton));
  game.Seconds(0.3);
  Tap(ui->deleteBtn->GetComponent<engine::Button>());
  ASSERT_TRUE(Shown(ui->WeightButton));
  // Leaves time for the re-layout and for the scroll position to settle before either is read.
  game.Seconds(0.5);
  EXPECT_FLOAT_EQ(StripWidth(ui), c.stripWidth);
  // Three buttons fit, so neither arrow may show, and the scroll steps below are skipped because
  // they need arrows to tap.
  if (!c.swapButton) {
    EXPECT_FALSE(Shown(ui->ButtonsBGArrowLeft));
    EXPECT_FALSE(Shown(ui->ButtonsBGArrowRight));
    return;
  }
  // The layout scrolled the wide strip back to its left end.
  EXPECT_NEAR(ui->_ScrollRect->horizontalNormalizedPosition(), 0, 0.01);
  EXPECT_TRUE(Shown(ui->ButtonsBGArrowRight));
  EXPECT_FALSE(Shown(ui->ButtonsBGArrowLeft));

  // The scroll position runs from 0 at the left end to 1 at the right. One tap travels the whole
  // way, and the arrows swap because only the one pointing to hidden buttons stays.
  Tap(ui->ButtonsBGArrowRight.Get());
  game.Seconds(0.3);
  EXPECT_NEAR(ui->_ScrollRect->horizontalNormalizedPosition(), 1, 0.01);
  EXPECT_TRUE(Shown(ui->ButtonsBGArrowLeft));
  EXPECT_FALSE(Shown(ui->ButtonsBGArrowRight));

  Tap(ui->ButtonsBGArrowLeft.Get());
  game.Seconds(0.3);
  EXPECT_NEAR(ui->_ScrollRect->horizontalNormalizedPosition(), 0, 0.01);
  EXPECT_TRUE(Shown(ui->ButtonsBGArrowRight));
  EXPECT_FALSE(Shown(ui->ButtonsBGArrowLeft));
}

INSTANTIATE_TEST_SUITE_P(Strips, StripArrows,
                         ::testing::Values(ArrowCase{"ThreeButtons", false, 930}, ArrowCase{"FourButtons", true, 1240}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hudtest
