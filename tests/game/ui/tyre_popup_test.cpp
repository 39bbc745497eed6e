// The tyre pop-up: one button per offered size with its quota, the arming first press, deletions, checkpoints,
// the stored counts of a retry and the frame's layout.
#include "HudTest.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/parts/Slots.h"
#include "game/parts/Tyre.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/TyrePopUp.h"

namespace hudtest {
namespace {

using engine::PlayerPrefs;

class PopUpTest : public HudTest {
 protected:
  void LoadOffer(nlohmann::json offer, nlohmann::json more = nlohmann::json::object()) {
    more["TyreDesign"] = 1;  // Design2
    HudTest::LoadOffer(std::move(offer), std::move(more), 0.3);  // the offer 0.1 s in, its labels 0.1 s later
  }
  TyrePopUp* popup() const { return hud()->TyrePopUpObj.Get(); }
  bool ButtonShown(int i) const { return Obj(TyreBtn(i))->activeInHierarchy() || Obj(TyreBtn(i))->activeSelf(); }
  std::string Dots(int i) const { return Label(popup()->DotsText.at(size_t(i - 1))); }
  void Open() { Tap(hud()->TyreButton.Get()); }
  void Press(int i) {
    Tap(TyreBtn(i));
    game.Seconds(0.2);
  }
};

TEST_F(PopUpTest, OffersEachSizeInTheLevelsDesignWithItsQuota) {
  LoadOffer(Offer({{0, 2}, {2, 1}}));
  Open();
  EXPECT_TRUE(ButtonShown(1));
  EXPECT_TRUE(ButtonShown(2));
  EXPECT_FALSE(ButtonShown(3));
  EXPECT_EQ(Dots(1), "2");
  EXPECT_EQ(Dots(2), "1");
  EXPECT_EQ(popup()->TyreTypesIndexes, (std::vector<int32_t>{3, 5}));  // smallDesign2, largeDesign2
  for (const auto& e : car()->TyreTypes2) EXPECT_EQ(e.TyreEnumDesign, tyreEnumDesign::Design2);
  // Pictures: the design's icon (its medium tyre, mediumDesign2), scaled by size.
  EXPECT_EQ(popup()->DesignImgs[0]->sprite, hud()->TyreImages[4]->sprite);
  EXPECT_FLOAT_EQ(Obj(TyreBtn(1))->transform()->localScale().x, popup()->Sizes[0].x);
  EXPECT_FLOAT_EQ(Obj(TyreBtn(2))->transform()->localScale().x, popup()->Sizes[2].x);

  Press(1);  // arms
  EXPECT_TRUE(popup()->OnetimeClick);
  EXPECT_TRUE(car()->ActiveTyres.empty());
  // The small tyres first: a large tyre reaches into the side trigger of the slot next to it, which then takes no
  // tyre, and the body has only three slots.
  Press(1);
  ASSERT_EQ(car()->ActiveTyres.size(), 1u);
  Tyre* small = car()->ActiveTyres[0].Get();
  EXPECT_EQ(small->CurrTyreIndex, 3);
  EXPECT_EQ(small->TyreEnumSize, tyreEnumSize::small);
  EXPECT_EQ(small->TyreEnumDesign, tyreEnumDesign::Design2);
  EXPECT_EQ(Dots(1), "1");
  EXPECT_TRUE(ButtonShown(1));
  Press(1);
  ASSERT_EQ(car()->ActiveTyres.size(), 2u);
  EXPECT_FALSE(ButtonShown(1));  // both small tyres are used
  EXPECT_EQ(PlayerPrefs::GetInt("TyreBtn1count"), 2);
  Press(2);
  ASSERT_EQ(car()->ActiveTyres.size(), 3u);
  EXPECT_EQ(car()->ActiveTyres[2]->CurrTyreIndex, 5);
  EXPECT_EQ(car()->ActiveTyres[2]->TyreEnumSize, tyreEnumSize::large);
  EXPECT_FALSE(ButtonShown(2));  // the one large tyre is used
  ASSERT_EQ(hud()->TyreAddButtons.size(), 3u);
  EXPECT_EQ(hud()->TyreAddButtons[0].Get(), popup()->DesignBtns[0].Get());
  EXPECT_EQ(hud()->TyreAddButtons[2].Get(), popup()->DesignBtns[1].Get());

  // The large tyre, added last, is selected: deleting it brings its button back with one left.
  Tap(hud()->deleteBtn->GetComponent<engine::Button>());
  EXPECT_TRUE(ButtonShown(2));
  EXPECT_EQ(Dots(2), "1");
  EXPECT_EQ(PlayerPrefs::GetInt("TyreBtn2count"), 0);
  EXPECT_FALSE(ButtonShown(1));
}

TEST_F(PopUpTest, APressWithNoFreeSlotCountsTheStoreButAddsNoTyre) {
  // The car's body alone has three tyre slots: a fourth press finds none free.
  LoadOffer(Offer({{0, 5}}));
  Open();
  Press(1);  // arms
  for (int i = 0; i < 3; ++i) Press(1);
  ASSERT_EQ(car()->ActiveTyres.size(), 3u);
  Press(1);
  EXPECT_EQ(car()->ActiveTyres.size(), 3u);
  EXPECT_EQ(Dots(1), "2");
  EXPECT_EQ(popup()->TyreCounter[0], 3);
  EXPECT_EQ(PlayerPrefs::GetInt("TyreBtn1count"), 4);
  EXPECT_EQ(hud()->TyreAddButtons.size(), 4u);
}

TEST_F(PopUpTest, CheckpointsRaiseASizesQuotaOrAddANewSize) {
  LoadOffer(Offer({{0, 2}, {2, 1}}));
  popup()->CheckPointHandler({tyreEnumSize::medium, tyreEnumDesign::Design1, 1});
  game.Seconds(0.2);
  ASSERT_EQ(car()->TyreTypes2.size(), 3u);
  EXPECT_TRUE(ButtonShown(3));
  EXPECT_EQ(Dots(3), "1");
  EXPECT_EQ(popup()->TyreTypesIndexes.back(), 4);  // mediumDesign2
  EXPECT_EQ(PlayerPrefs::GetInt("StarterPref"), 1);

  popup()->CheckPointHandler({tyreEnumSize::small, tyreEnumDesign::Design1, 2});
  game.Seconds(0.2);
  EXPECT_EQ(car()->TyreTypes2.size(), 3u);
  EXPECT_EQ(Dots(1), "4");
  EXPECT_EQ(popup()->TyreLimits[0], 4);
}

TEST_F(PopUpTest, ARetryStartsWithTheStoredCountsAndTheRemovalForgetsThem) {
  PlayerPrefs::SetInt("TyreBtn1count", 2);
  PlayerPrefs::SetInt("TyreBtn2count", 0);
  LoadOffer(Offer({{0, 2}, {2, 1}}));
  Open();
  EXPECT_FALSE(ButtonShown(1));  // both small tyres of the attempt are on the car already
  EXPECT_TRUE(ButtonShown(2));
  EXPECT_EQ(Dots(2), "1");
  PlayerPrefs::SetInt("StarterPref", 1);
  popup()->PrefsDeleter();
  for (const char* key : {"TyreBtn1count", "TyreBtn2count", "StarterPref"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PopUpTest, MediumButtonStaysHiddenWhileTheTutorialHoldsIt) {
  LoadOffer(Offer({{0, 1}, {1, 1}}), {{"MediumTyreNotToShowButton2", true}});
  Open();
  Press(2);  // arms
  Press(2);
  ASSERT_EQ(car()->ActiveTyres.size(), 1u);
  EXPECT_FALSE(ButtonShown(2));
  Tap(hud()->deleteBtn->GetComponent<engine::Button>());
  EXPECT_TRUE(car()->ActiveTyres.empty());
  EXPECT_FALSE(ButtonShown(2));
  car()->MediumTyreNotToShowButton2 = false;  // the rearrangement area lifts the hold…
  popup()->LimitChecker(1);                   // …and asks again
  EXPECT_TRUE(ButtonShown(2));
}

TEST_F(PopUpTest, ARebuiltTyreArmsThePopUpAndCarriesItsStoredKind) {
  // The saved build: pool tyre 0 carried largeDesign2 (5) on the front slot.
  PlayerPrefs::SetInt("TyreID0", 1);
  PlayerPrefs::SetInt("0", 5);
  LoadOffer(Offer({{0, 2}, {2, 1}}));
  car()->TyreAdder(car()->TyrePositions.at(0).Get());
  ASSERT_EQ(car()->ActiveTyres.size(), 1u);
  EXPECT_EQ(car()->ActiveTyres[0]->TyreEnumSize, tyreEnumSize::large);
  EXPECT_EQ(car()->ActiveTyres[0]->TyreEnumDesign, tyreEnumDesign::Design2);
  EXPECT_TRUE(popup()->OnetimeClick);
  Open();
  Press(1);  // armed already: the first press adds
  EXPECT_EQ(car()->ActiveTyres.size(), 2u);
}

struct FrameCase {
  const char* name;
  nlohmann::json offer;
  int entry;  // the layout entry used: visible buttons − 1, at least 0
};

class PopUpFrame : public PopUpTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(PopUpFrame, TakesTheLayoutOfTheVisibleButtons) {
  LoadOffer(GetParam().offer);
  Open();
  game.Frames(2);
  auto* handler = popup()->GetComponent<TyreButtonHandler>();
  const size_t e = size_t(GetParam().entry);
  auto* bg = engine::RectTransform::Of(handler->TyrePopupBG->gameObject());
  auto* row = engine::RectTransform::Of(handler->TyrePopupObj->gameObject());
  EXPECT_TRUE(handler->BG_Big->activeSelf());
  EXPECT_FALSE(handler->BG_Small->activeSelf());
  EXPECT_FLOAT_EQ(bg->rect().width, handler->TyrePopUpBGWidh[e]);
  EXPECT_FLOAT_EQ(handler->TyrePopupBG->localPosition().x, handler->TyrePopUpBGPosX[e]);
  EXPECT_FLOAT_EQ(row->rect().width, handler->TyrePopUpWidth[e]);
  EXPECT_FLOAT_EQ(handler->TyrePopupObj->localPosition().x, handler->TyrePopUpPosX[e] + 118);
  // The tyre button closes it again.
  Tap(hud()->TyreButton.Get());
  EXPECT_FALSE(handler->TyrePopupBG->gameObject()->activeSelf());
  EXPECT_TRUE(handler->BG_Small->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Offers, PopUpFrame,
                         ::testing::Values(FrameCase{"None", Offer({{0, 0}}), 0}, FrameCase{"One", Offer({{1, 2}}), 0},
                                           FrameCase{"Two", Offer({{0, 1}, {2, 1}}), 1},
                                           FrameCase{"Three", Offer({{0, 1}, {1, 1}, {2, 1}}), 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hudtest
