#pragma once
// The in-level HUD hub: references to every in-level control and panel, the screen flags other components
// share, and the build-phase controls (part buttons, strip, delete, body switch, zoom, inventory, map, restart).
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Sprite.h"
#include "game/core/Enums.h"

namespace engine {
class Button;
class Text;
class Image;
class Slider;
class ScrollRect;
class RectTransform;
}  // namespace engine

class CarManager;
class Tyre;
class TyrePopUp;
class GoButtonHolder;
class Taskbar;

class UIManager : public engine::Singleton<UIManager> {
 public:
  /// Kind of part for the show and hide rules of the part buttons (ordered differently from CarManager::Limiter).
  enum class limitType : int32_t { Tyre = 0, Platform = 1, Weight = 2 };

  /// One tyre size's button for the automatic build, with the label of that size's remaining count.
  struct sizeTyre {
    engine::Ref<engine::Button> _Button;
    engine::Ref<engine::Text> _DotsText;
  };

  engine::Ref<engine::Image> Logo_New;
  engine::Ref<engine::Transform> MainMenuBG_New;
  engine::Ref<engine::Button> SwapButton;
  engine::Ref<engine::Text> GravityText;
  bool isAsyncLoadType = false;
  bool toDestroyEnv = false;
  bool toDisableEnv = false;
  engine::Ref<TyrePopUp> TyrePopUpObj;
  engine::Ref<engine::GameObject> LevelCompletePanel;
  engine::Ref<engine::GameObject> LevelFailPanel;
  engine::Ref<engine::Transform> TapnHold;
  engine::Ref<engine::Button> MapButton;
  engine::Ref<engine::Button> PlatformButton;
  engine::Ref<engine::Button> TyreButton;
  engine::Ref<engine::Button> WeightButton;
  engine::Ref<engine::Text> PlatformButtonText;
  engine::Ref<engine::Text> TyreButtonText;
  engine::Ref<engine::Text> WeightButtonText;
  engine::Ref<engine::Button> ZoomButton;
  engine::Ref<engine::Button> InventoryBtn;
  engine::Ref<engine::Text> LevelNum;
  bool Onetime = false;
  std::vector<engine::Ref<engine::GameObject>> ToHide;
  bool TestVideo = false;
  int32_t TestLevelNum = 0;
  engine::Ref<engine::RectTransform> ButtonsBG;
  engine::Ref<engine::Image> FadeBlack;
  engine::Ref<engine::GameObject> deleteBtn;
  engine::SpritePtr chestWithKey;
  engine::SpritePtr chestOpened;
  engine::SpritePtr continueSprite;
  engine::SpritePtr openSprite;
  engine::SpritePtr goldenKey;
  std::vector<engine::SpritePtr> tyreSprites;
  std::vector<engine::SpritePtr> bodySprites;
  std::vector<engine::SpritePtr> weightSprites;
  bool isTutorialLevel = false;
  engine::Ref<engine::Button> Skip;
  std::vector<engine::Ref<engine::Image>> TyreImages;
  std::vector<engine::Ref<engine::Image>> PlatformImages;
  std::vector<engine::Ref<engine::Image>> WeightImages;
  engine::Ref<engine::GameObject> EverythingElse;
  engine::Ref<engine::GameObject> ExceptZoom;
  engine::Ref<engine::Slider> ZoomSlider;
  engine::Ref<::GoButtonHolder> goButtonHolder;
  engine::Ref<::Taskbar> Taskbar;
  std::vector<engine::Ref<engine::GameObject>> KeysEmpty;
  std::vector<engine::Ref<engine::GameObject>> KeysComplete;
  int32_t KeyIndex = 0;
  engine::Ref<engine::Transform> KeyImg;
  engine::Coroutine screenSwitchingRoutine;
  engine::Ref<engine::Button> ScreenTapZoomIn;
  bool ScreenTapBool = false;
  int32_t KeyCounter = 4;
  bool LevelWin = false;
  bool levelfailed = false;
  bool levelTutorailBoolForGameWin = false;
  std::vector<engine::Ref<engine::Button>> gamePlayBtns;
  engine::Ref<engine::GameObject> gameGiftPannel;
  engine::Ref<engine::Text> totalCashInGameplay;
  engine::Ref<engine::ScrollRect> _ScrollRect;
  /// The tyre pop-up buttons that added tyres, in the order of the additions.
  std::vector<engine::Ref<engine::Button>> TyreAddButtons;
  float GravityModifier = 0;
  /// Raised by the car hub's slotless tyre adder when it placed a tyre; lowered by TyreSetter / the pop-up.
  bool TyreAdderBool1 = false;
  bool TyreAdderBool2 = false;
  int32_t NumOfBtnsEnabled = 0;
  engine::Ref<engine::Button> ButtonsBGArrowRight;
  engine::Ref<engine::Button> ButtonsBGArrowLeft;
  std::vector<sizeTyre> TyreSizeButtons;
  int32_t cashAmount = 0;
  bool once = false;
  bool ButtonsBGArrowClicked = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Controls.
  void PlatformAdd();
  void WeightAdd();
  void TyreAdd();
  void TyreSetter(int index, tyreEnumSize TES, tyreEnumDesign TED);
  void TyreSetter(int index);
  void RoutineCaller();
  void ObjDeleter();
  void MeshSwitcher();
  void ZoomToggle();
  void ZoomSlide();
  void TogleInventory();
  void Restart();
  void horizontalNormalizedPositionDecreaser();
  void horizontalNormalizedPositionIncreaser();
  void ButtonsBGArrowChecker(bool checker);

  // Called by other components.
  /// After each addition; hides the part button once its limit is reached. `duration` has no effect.
  void ButtonOnLimitDisabler(limitType Type, float duration);
  void ButtonOnLimitDisablerTyre();
  /// After a deletion or a limit raise; shows the part button again while below the limit.
  void ButtonOnLimitEnabler(limitType Type);
  void ButtonHideChecker();
  /// Re-lays the strip 0.1 s later.
  engine::Routine Tweener();
  void UIelementScaleDecreaser();
  void UIelementScaleIncreaser();
  /// Shows the skin icons of the current tyre, body and weight designs.
  void ThingsSetter();
  void ScreenTapZoomInButtonEnabler();
  void MoveBack(float speed);
  void SwapButtonChecker();
  void HideButtons();
  void ButtonClicked();
  /// The car failed (fall, stuck, upside down, obstacle): opens the failure panel once, never after a win.
  void LevelFailPanelEnabler();
  /// The car finished: opens the level-complete panel.
  void LevelCompletePanelEnabler();

  // Test and designer aids.
  void GravityIncrease();
  void GravityDecrease();
  void CentreOfMasser();
  void FinishCaller();
  void AddForceOnBody();
  void AsyncTypeEnabler();
  void AsyncTypeDisabler();
  void EnvironmentHandler();
  void EnvironmentBoolDestroy();
  void EnvironmentBoolDisable();
  void EnvironmentBoolNormal();
  void MainMenuAnimateEnabler();

  // Level start, gift levels: the key slots.
  void KeySetter();

  // Result panels, coins, gifts and keys (the level-complete and failure panels open from the enablers above).
  /// The complete panel's button: the first call in a scene starts the cash count-up and what follows it.
  void PlayCashAnim();
  /// Counts a label up from startReward to endReward, a fiftieth of endReward per frame (display only).
  engine::Routine UpdateCurrnecy(engine::Ref<engine::Text> textElement, int startReward, int endReward, bool addPlus,
                                 bool addDollarSign);
  void AnimateCash(engine::Text* textField, int startValue, int endValue);
  /// The chest sequence on the complete panel, then the claim panel.
  void ShiftScreens(engine::GameObject* giftPannel);
  /// Hides `giftPannel` and shows the claim panel with the level's gift picture.
  void ActiveClaimPannel(engine::GameObject* giftPannel);
  void ContinueBtnFunc(engine::GameObject* claimPannel);
  /// The level's key reached: a key picture flies from the key's screen point into its slot.
  void KeyPlacement(engine::Transform* T);
  /// "{0:0,0}": at least two digits with thousands separators (5 → "05", 1200 → "1,200").
  static std::string FormatCash(int amount);

  // Called by name after a delay (reflected for that reason).
  void goBtnEnabler();
  void FadeBlackCross();
  void LevelNumInputer();
  void horizontalNormalizedPositionResetter();
  void ButtonsBGArrowBoolSetter();

 private:
  engine::Routine CashAnimStart();
  void setAnimatiionText(engine::Text* textElement, int amount, bool addplus, bool addDollarSign);
  void ShowRewardPannel();
  engine::Routine ScreenShifting(engine::Ref<engine::GameObject> giftPannel);
  /// The HUD's panel field, or (for a HUD that brings none) the panel made from `templateName` under the HUD.
  engine::GameObject* ResultPanel(engine::Ref<engine::GameObject>& field, const char* templateName);
  void SetBgSize();
  void ScrollStripTo(float position);
  engine::Routine Tweener2();
  void MapEnabler();
  engine::Routine ButtonInteractableEnabler(engine::Ref<engine::Button> B, float duration);
  engine::Routine TyreButtonSizeSetter();
  void SetGravity(float g);
  void ShowButton(engine::Button* b);
  void CloseTyrePopUp();

  /// The tyre limit when the tyre button was hidden at it: a checkpoint raising the limit brings the button back.
  int32_t m_tyreLimitAtHide = -1;
  /// The Go control was held in the last frame (the hold hint goes at each new hold).
  bool m_goHeld = false;
};

template <>
struct engine::FieldCodec<UIManager::sizeTyre> {
  static std::string Name() { return "sizeTyre"; }
  static bool Read(UIManager::sizeTyre& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const UIManager::sizeTyre& v);
};
