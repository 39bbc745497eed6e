// What the player sees while the car drives and when an attempt ends: the tyre pop-up and the hold hint at
// each hold, the pop-up's frame as its buttons change, the tyre button after a checkpoint, the first press of a
// retry, the level label beside the checkpoint bar, and the failure panel's face, reason and skip offer.
#include "HudTest.h"

#include <functional>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/PrefsManager.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/LevelFailPannel.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/TyrePopUp.h"

namespace hudtest {
namespace {

using engine::PlayerPrefs;

class ScreenTest : public HudTest {
 protected:
  void TearDown() override {
    PrefsManager::RetryCounter = 0;
    PrefsManager::RetryCounterBool = false;
  }
  void LoadOffer(nlohmann::json offer, nlohmann::json more = nlohmann::json::object()) {
    HudTest::LoadOffer(std::move(offer), std::move(more), 1.1);  // the Go control takes presses after 1 s
  }
  TyrePopUp* popup() const { return hud()->TyrePopUpObj.Get(); }
  TyreButtonHandler* frame() const { return popup()->GetComponent<TyreButtonHandler>(); }
  bool PopUpOpen() const { return frame()->TyrePopupBG->gameObject()->activeInHierarchy(); }
  void Open() {
    Tap(hud()->TyreButton.Get());
    ASSERT_TRUE(PopUpOpen());
  }
  void Press(int i) {
    Tap(TyreBtn(i));
    game.Seconds(0.6);
  }
  engine::GameObject* Go() const { return hud()->goButtonHolder->gameObject(); }
  bool HintShown() const { return hud()->TapnHold->gameObject()->activeInHierarchy(); }
};

TEST_F(ScreenTest, EachHoldOfGoClosesThePopUpAndTakesTheHintAway) {
  LoadOffer(Offer({{0, 3}}));
  Open();
  ASSERT_TRUE(HintShown());
  ASSERT_TRUE(finger.Down(Go()));
  game.Frames(2);
  EXPECT_FALSE(PopUpOpen());
  EXPECT_FALSE(HintShown());
  finger.Up();
  game.Seconds(0.4);
  EXPECT_TRUE(HintShown());  // a release asks for the next hold
  ASSERT_TRUE(finger.Down(Go()));
  game.Frames(2);
  EXPECT_FALSE(HintShown());
  finger.Up();
}

TEST_F(ScreenTest, ThePopUpClosesWithItsLastTyre) {
  LoadOffer(Offer({{0, 1}}));
  Open();
  Press(1);  // arms
  Press(1);
  ASSERT_EQ(car()->ActiveTyres.size(), 1u);
  EXPECT_FALSE(PopUpOpen());  // no empty frame is left over the car
}

TEST_F(ScreenTest, AnOpenPopUpFitsItsFrameToTheButtonsItShows) {
  LoadOffer(Offer({{0, 2}, {2, 1}}));
  Open();
  Press(2);  // arms
  Press(2);  // the one large tyre
  ASSERT_EQ(car()->ActiveTyres.size(), 1u);
  game.Frames(2);
  auto* bg = engine::RectTransform::Of(frame()->TyrePopupBG->gameObject());
  EXPECT_FLOAT_EQ(bg->rect().width, frame()->TyrePopUpBGWidh[0]);  // one button left
  // A checkpoint adds a medium size while the pop-up is open: the frame takes the new button in.
  popup()->CheckPointHandler({tyreEnumSize::medium, tyreEnumDesign::Design1, 1});
  game.Frames(2);
  EXPECT_FLOAT_EQ(bg->rect().width, frame()->TyrePopUpBGWidh[1]);
  Press(3);
  EXPECT_EQ(car()->ActiveTyres.size(), 2u);
}

TEST_F(ScreenTest, ARetrysFirstTyrePressAddsATyre) {
  // A retry within the process: the flags a failed attempt leaves for the reload.
  PrefsManager::RetryCounter = 1;
  PrefsManager::RetryCounterBool = true;
  LoadOffer(Offer({{0, 2}}));
  Open();
  Press(1);
  EXPECT_EQ(car()->ActiveTyres.size(), 1u);
}

TEST_F(ScreenTest, ACheckpointThatRaisesTheTyreLimitBringsTheTyreButtonBack) {
  LoadOffer(Offer({{0, 2}}), {{"TyreLimit", 1},
                              {"MultiGapLevel", true},
                              {"CheckPointTyres", {1}},
                              {"CheckpointTyreStyles", {{{"TyreEnumSize", 0}, {"TyreEnumDesign", 0}, {"counter", 1}}}}});
  Open();
  Press(1);  // arms
  Press(1);
  ASSERT_EQ(car()->ActiveTyres.size(), 1u);
  EXPECT_FALSE(hud()->TyreButton->gameObject()->activeSelf());  // at the limit
  EXPECT_FALSE(PopUpOpen());
  hud()->Taskbar->TaskComplete();
  car()->IncreaseCheckPointsLimit2();
  game.Seconds(0.5);
  ASSERT_EQ(car()->TyreLimit, 2);
  EXPECT_TRUE(hud()->TyreButton->gameObject()->activeSelf());
  Open();
  Press(1);
  EXPECT_EQ(car()->ActiveTyres.size(), 2u);
}

TEST_F(ScreenTest, TheCheckpointBarTakesTheLevelLabelsPlace) {
  LoadOffer(Offer({{0, 2}}), {{"MultiGapLevel", true}});
  EXPECT_TRUE(hud()->Taskbar->gameObject()->activeInHierarchy());
  EXPECT_FALSE(hud()->LevelNum->gameObject()->activeInHierarchy());
  EXPECT_FALSE(hud()->LevelNum->transform()->parent()->gameObject()->activeInHierarchy());  // nor its frame
}

TEST_F(ScreenTest, ControlsStayAwayOnceTheCarHasDrivenOutOfTheAreaItStoppedIn) {
  LoadOffer(Offer({{0, 2}}));
  hud()->UIelementScaleDecreaser();
  game.Seconds(0.3);
  car()->StopCarOneTime();  // stopped in a rearrangement area: the controls come back
  hud()->UIelementScaleIncreaser();
  game.Seconds(0.3);
  EXPECT_FLOAT_EQ(hud()->deleteBtn->transform()->localScale().x, 1);
  hud()->UIelementScaleDecreaser();  // driven on
  car()->OutsideRearrangementArea = true;
  game.Seconds(0.3);
  hud()->UIelementScaleIncreaser();  // the area's trigger still touches the car
  game.Seconds(0.3);
  EXPECT_FLOAT_EQ(hud()->deleteBtn->transform()->localScale().x, 0);
  EXPECT_FLOAT_EQ(hud()->ButtonsBG->transform()->localScale().x, 0);
}

struct FailCase {
  const char* name;
  std::function<void(CarManager&)> fail;
  const char* reason;
  int failuresBefore;  // "levelFailCount" when the panel opens
  const char* hint;    // "" when the skip is offered
};

class FailPanel : public ScreenTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailPanel, ShowsASadFaceTheReasonAndTheSkipOffer) {
  PlayerPrefs::SetInt("levelFailCount", GetParam().failuresBefore);
  LoadOffer(Offer({{0, 2}}));
  GetParam().fail(*car());
  game.Seconds(2.0);
  engine::GameObject* panel = hud()->LevelFailPanel.Get();
  ASSERT_TRUE(panel && panel->activeInHierarchy());
  auto* fp = panel->GetComponent<LevelFailPannel>();
  EXPECT_EQ(Label(fp->Reason), GetParam().reason);
  auto* face = panel->transform()->Find("Face")->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(face->sprite);
  EXPECT_EQ(face->sprite->name, "EmojiSad");
  const bool skip = std::string(GetParam().hint).empty();
  EXPECT_EQ(hud()->Skip->gameObject()->activeInHierarchy(), skip);
  EXPECT_EQ(fp->SkipHint->gameObject()->activeInHierarchy(), !skip);
  if (!skip) EXPECT_EQ(Label(fp->SkipHint), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailPanel,
    ::testing::Values(
        FailCase{"Stuck", [](CarManager& c) {
                   c.StuckBool = true;
                   UIManager::Instance()->LevelFailPanelEnabler();
                 }, "The car got stuck", 1,
                 "Fail 2 more times in a row to unlock SKIP"},
        FailCase{"Fell", [](CarManager& c) { c.Falling(); }, "The car fell off the course", 2,
                 "Fail once more in a row to unlock SKIP"},
        FailCase{"Flipped",
                 [](CarManager& c) {
                   c.transform()->SetLocalEulerAngles({0, 0, 180});
                   UIManager::Instance()->LevelFailPanelEnabler();
                 },
                 "The car turned upside down", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hudtest
