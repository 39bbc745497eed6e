/*
 * Runs the play scene's HUD: prepares it at level start, passes part-button presses to the car hub
 * and decides which controls show. Awake sets gravity and starts the automatic assembly of a
 * ready-made car; Start fills labels, keys and icons and hides buttons for parts the level does
 * not offer. After an add, ButtonInteractableEnabler waits, turns the button on and asks the hub
 * to check that part's limit. When a part button is hidden or shown, Tweener or Tweener2 resizes
 * the strip a moment later through SetBgSize, which also deals with scrolling and the arrows.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/ContentEvent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarBuilt.h"
#include "game/core/CarManager.h"
#include "game/flow/EnviroManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/SoundsManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/parts/Tyre.h"
#include "game/tutorial/Tutorial2.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/ShowRef.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/TyrePopUp.h"

using engine::PlayerPrefs;
using engine::Ref;

namespace {

// Width one button takes in the strip. SetBgSize multiplies it by the number of visible buttons,
// so 4 buttons give 1240.
constexpr float kCellWidth = 310;
constexpr int kStripMargin = 60;

// Key names live on PrefsManager so a level can rename them; its defaults apply when the level has none.
std::string PrefKey(std::string PrefsManager::*key, const char* fallback) {
  // key points to a member, so p->*key reads whichever name string the caller chose.
  PrefsManager* p = PrefsManager::Instance();
  return p ? p->*key : std::string(fallback);
}

void PlaySound(SoundType t) {
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(t)) a->Play();
}


template <class C>
bool ObjectActive(const Ref<C>& c) {
  // activeSelf is the object's own switch and stays true under a hidden parent, so the strip's
  // buttons can be counted while the HUD is hidden. An empty reference counts as inactive.
  return c && c->gameObject()->activeSelf();
}

// The level counters: LevelManager's when the play scene has one, else the stored values it would hold.
int32_t LevelIDNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->LevelID : PlayerPrefs::GetInt("LevelID");
}
int32_t LevelNumNow() {
  LevelManager* lm = LevelManager::Instance();
  return lm ? lm->LevelNum : PlayerPrefs::GetInt("LevelNum");
}

// "0.0f": one decimal digit followed by the letter f.
std::string GravityLabel(float g, bool fixedOneDecimal) {
  // For -5 the fixed form gives "G: -5.0f" and the other "G: -5", since %g drops trailing zeros.
  // snprintf cuts the text to the buffer if it ever grows too long.
  char buf[48];
  if (fixedOneDecimal)
    std::snprintf(buf, sizeof buf, "G: %.1ff", double(g));
  else
    std::snprintf(buf, sizeof buf, "G: %g", double(g));
  return buf;
}

}  // namespace

// ---- creation and level start ----

void UIManager::Awake() {
  // The stored gravity is applied only by a HUD that has this label; without it the engine's
  // gravity stays as it is.
  if (GravityText) {
    float stored = PlayerPrefs::GetFloat("GravityModifier");
    // A stored 0 counts as not set. The engine's current value is then taken over and stored, so
    // the next start finds it.
    if (stored != 0) {
      GravityModifier = stored;
      SetGravity(GravityModifier);
    } else {
      GravityModifier = engine::Physics::gravity().y;
      PlayerPrefs::SetFloat("GravityModifier", GravityModifier);
    }
    GravityText->SetText(GravityLabel(GravityModifier, false));
  }
  StartCoroutine(TyreButtonSizeSetter());
}

void UIManager::Start() {
  // The music's source outlives the reload (SoundsManager keeps its object): a level start only starts it when
  // it is silent, so the music carries on from level to level.
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* music = s->Sound(SoundType::BGMusic); music && !music->isPlaying()) music->Play();
  isAsyncLoadType = false;
  once = false;

  if (Tutorial2* tut = gameObject()->GetComponent<Tutorial2>())
    if (PlayerPrefs::GetInt("TutorialComplete1") == 0) tut->SetEnabled(true);

  if (MapButton) {
    // The listener holds a Ref and not a plain pointer, so a click that arrives after the HUD is
    // destroyed does nothing.
    Ref<UIManager> self(this);
    MapButton->onClick.AddListener([self] {
      if (UIManager* ui = self.Get()) ui->MapEnabler();
    });
  }

  int32_t levelID = LevelIDNow();
  // Keys are shown only while both level counters agree and LevelID is at most 10. At LevelID 11
  // they are hidden even if the counters match.
  if (levelID == LevelNumNow() && levelID <= 10) {
    KeySetter();
  } else {
    for (const auto& k : KeysEmpty) SetObjectActive(k, false);
  }

  // The Go control stays off for the first second of the level; goBtnEnabler then turns it on.
  if (goButtonHolder) goButtonHolder->SetEnabled(false);
  Invoke("goBtnEnabler", 1.0f);

  if (FadeBlack) {
    FadeBlack->gameObject()->SetActive(true);
    // A ready-made car keeps the black cover up for 1.5 s and not 0.25 s. Its assembly waits at
    // least 1.1 s before the first button press.
    CarManager* car = CarManager::Instance();
    Invoke("FadeBlackCross", car && car->_CarBuilt ? 1.5f : 0.25f);
  }

  ThingsSetter();
  ButtonHideChecker();

  if (LevelNum) {
    LevelNum->gameObject()->SetActive(true);
    if (TestVideo) {
      LevelNum->SetText("LEVEL " + std::to_string(TestLevelNum));
      Invoke("LevelNumInputer", engine::Time::fixedDeltaTime());
    } else {
      LevelNum->SetText("LEVEL " + std::to_string(levelID + 1));
    }
  }

  if (CarManager* car = CarManager::Instance(); car && car->MultiGapLevel) {
    SetObjectActive(Taskbar, true);
    SetObjectActive(LevelNum, false);
    // The label's frame holds only the label; left alone it would sit under the bar, which shows the level.
    if (LevelNum)
      if (engine::Transform* frame = LevelNum->transform()->parent(); frame && frame->childCount() == 1 &&
                                                                       frame != transform())
        frame->gameObject()->SetActive(false);
  }

  if (totalCashInGameplay)
    totalCashInGameplay->SetText(std::to_string(PlayerPrefs::GetInt(PrefKey(&PrefsManager::playerCash, "PlayerCash"))));

  SwapButtonChecker();
}

// Acts on the frame a hold begins. m_goHeld keeps last frame's state, so the change from false to
// true runs the block once, however long the press lasts.
void UIManager::Update() {
  const bool held = goButtonHolder && goButtonHolder->PointerDownBool;
  if (held && !m_goHeld) {
    // Each new hold takes the hint away; the Go control shows it again at the release.
    if (TapnHold) TapnHold->gameObject()->SetActive(false);
    CloseTyrePopUp();
  }
  m_goHeld = held;
}

// Tests isOpen first because Smaller also switches the small frame on, which must not happen for a
// pop-up that is already closed.
void UIManager::CloseTyrePopUp() {
  if (TyrePopUpObj)
    if (auto* frame = TyrePopUpObj->GetComponent<TyreButtonHandler>(); frame && frame->isOpen()) frame->Smaller();
}

// Works in three passes: show the empty key slots, hide the complete icons, then show one complete
// icon per collected key. With KeyCounter 3 and KeyIndex 1 there are three slots and the first is
// filled. The minimums keep a short list from being overrun.
void UIManager::KeySetter() {
  int32_t n = std::min<int32_t>(KeyCounter, int32_t(KeysEmpty.size()));
  for (int32_t i = 0; i < n; ++i) SetObjectActive(KeysEmpty[size_t(i)], true);
  // Without a car hub the KeyIndex already held stays in use.
  if (CarManager* car = CarManager::Instance()) KeyIndex = car->KeyIndex;
  int32_t m = std::min<int32_t>(KeyCounter, int32_t(KeysComplete.size()));
  for (int32_t i = 0; i < m; ++i) SetObjectActive(KeysComplete[size_t(i)], false);
  for (int32_t i = 0; i < KeyIndex && i < int32_t(KeysComplete.size()); ++i) SetObjectActive(KeysComplete[size_t(i)], true);
}

// Assembles a ready-made car by pressing the HUD's own buttons: first the platforms, then each
// tyre of the recipe, which is moved to its slot. The "carbuilt" key marks the work as claimed, so
// while it is set a reload does not do it twice.
engine::Routine UIManager::TyreButtonSizeSetter() {
  co_await engine::WaitForFixedUpdate();
  // A fresh attempt first removes the last attempt's build (the camera's start-up, a few steps in), "carbuilt"
  // with it; claiming the recipe before that would leave the key unset, and the next retry would assemble the
  // recipe again on top of the rebuilt car.
  co_await engine::WaitWhile([] {
    const CameraFollower* cam = CameraFollower::Main();
    return cam && cam->IsInvoking("Starter");
  });
  {
    // The braces keep this car pointer from being used after the wait below, when it may no longer
    // be valid.
    CarManager* car = CarManager::Instance();
    std::string key = PrefKey(&PrefsManager::carbuilt, "carbuilt");
    if (!car || !car->_CarBuilt || PlayerPrefs::GetInt(key) != 0) co_return;
    PlayerPrefs::SetInt(key, 1);
  }
  co_await engine::WaitForSeconds(1.1f);

  // The recipe is read again after every wait: the car may be gone (scene reload).
  CarManager* car = CarManager::Instance();
  if (!car || !car->_CarBuilt) co_return;
  int32_t platforms = car->_CarBuilt->_BuiltPlatforms;
  // The list is copied because the loop waits between tyres, and the object that owns the recipe
  // may be destroyed meanwhile.
  std::vector<BuiltTyre> tyres = car->_CarBuilt->_BuiltTyres;
  for (int32_t p = 0; p < platforms; ++p)
    if (PlatformButton) PlatformButton->Press();

  for (size_t i = 0; i < tyres.size(); ++i) {
    const BuiltTyre& b = tyres[i];
    size_t size = size_t(b._Size);
    if (size < TyreSizeButtons.size() && TyreSizeButtons[size]._Button) TyreSizeButtons[size]._Button->Press();
    car = CarManager::Instance();
    if (!car) co_return;
    // Press i is taken to have produced ActiveTyres[i]. A recipe position below 0 or past the last
    // slot leaves the tyre where the hub put it.
    if (i < car->ActiveTyres.size() && b._Position >= 0 && size_t(b._Position) < car->TyrePositions.size()) {
      if (auto& tyre = car->ActiveTyres[i]) {
        tyre->TargetTyrePos = car->TyrePositions[size_t(b._Position)];
        tyre->TouchUpFunc(false);
      }
    }
    co_await engine::WaitForSeconds(0.125f);
  }
}

void UIManager::goBtnEnabler() {
  if (goButtonHolder) goButtonHolder->SetEnabled(true);
}

void UIManager::FadeBlackCross() {
  // Fades the cover to transparent; its object stays active.
  if (FadeBlack) engine::DOFade(FadeBlack.Get(), 0, 0.25f).SetUpdate(true);
}

void UIManager::LevelNumInputer() {
  // In test mode the label shows TestLevelNum from the start, and this later gives the level
  // manager the same number.
  if (LevelManager* lm = LevelManager::Instance()) lm->LevelNum = TestLevelNum;
}

// ---- part buttons ----

void UIManager::PlatformAdd() {
  if (CarManager* car = CarManager::Instance()) car->PlatformAdder(0.2f);
  // The button is locked for 0.3 s so that a quick double tap adds one platform.
  // ButtonInteractableEnabler unlocks it and then has the hub check the limit, which may lock or
  // hide it again.
  if (PlatformButton) PlatformButton->SetInteractable(false);
  StartCoroutine(ButtonInteractableEnabler(PlatformButton, 0.3f));
}

void UIManager::WeightAdd() {
  if (CarManager* car = CarManager::Instance()) car->WeightAdder();
  if (WeightButton) WeightButton->SetInteractable(false);
  StartCoroutine(ButtonInteractableEnabler(WeightButton, 0.3f));
}

void UIManager::TyreAdd() {
  if (CarManager* car = CarManager::Instance()) car->TyreAdder();
  // The button is not locked here. The routine is still needed for its limit check half a second
  // later.
  StartCoroutine(ButtonInteractableEnabler(TyreButton, 0.5f));
}

// Adds a tyre of a given kind for the pop-up. TyreAdder has to run first: only then does
// TyreAdderBool1 tell whether to go on. If it is false the method stops, because the last tyre in
// the list would belong to an earlier press and must not change its kind.
void UIManager::TyreSetter(int index, tyreEnumSize TES, tyreEnumDesign TED) {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  car->TyreAdder();
  if (!TyreAdderBool1) return;
  StartCoroutine(ButtonInteractableEnabler(TyreButton, 0.5f));
  // Cleared at once, so one raise of the flag lets one tyre through.
  TyreAdderBool1 = false;
  if (car->ActiveTyres.empty()) return;
  // The newest tyre is expected at the end of the list.
  if (auto& tyre = car->ActiveTyres.back()) {
    tyre->gameObject()->SetActive(true);
    tyre->TyreSetter(index);
    tyre->TyreEnumDesign = TED;
    tyre->TyreEnumSize = TES;
  }
}

// The form content can call with a single number. It does not test TyreAdderBool1, and it leaves
// setting TyreEnumDesign and TyreEnumSize to the tyre's own TyreSetter.
void UIManager::TyreSetter(int index) {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  car->TyreAdder();
  StartCoroutine(ButtonInteractableEnabler(TyreButton, 0.5f));
  if (car->ActiveTyres.empty()) return;
  if (auto& tyre = car->ActiveTyres.back()) {
    tyre->TyreSetter(index);
    tyre->gameObject()->SetActive(true);
  }
}

// Runs the tyre button's delayed limit check without adding a tyre.
void UIManager::RoutineCaller() { StartCoroutine(ButtonInteractableEnabler(TyreButton, 0.5f)); }

// Takes a Ref because the button may be destroyed during the wait; the routine then ends without a
// limit check.
engine::Routine UIManager::ButtonInteractableEnabler(Ref<engine::Button> B, float duration) {
  co_await engine::WaitForSeconds(duration);
  engine::Button* b = B.Get();
  if (!b) co_return;
  b->SetInteractable(true);
  CarManager* car = CarManager::Instance();
  if (!car) co_return;
  // The part is recognised from the name of the button's first content handler: "TyreAdd" contains
  // "Tyre", so the tyre limit is checked. Renaming a handler can therefore switch its check off. A
  // name with none of the three words only gets its button back.
  std::string handler = b->onClick.GetPersistentMethodName(0);
  if (handler.find("Tyre") != std::string::npos)
    car->LimitChecker(CarManager::Limiter::Tyre);
  else if (handler.find("Platform") != std::string::npos)
    car->LimitChecker(CarManager::Limiter::Platform);
  else if (handler.find("Weight") != std::string::npos)
    car->LimitChecker(CarManager::Limiter::Weight);
}

// ---- show and hide rules ----

void UIManager::ButtonOnLimitDisabler(limitType Type, float /*duration*/) {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  bool hidden = false;
  switch (Type) {
    case limitType::Weight:
      // A limit below 1 never hides the button here; a limit of 0 is dealt with at level start by
      // ButtonHideChecker.
      if (car->WeightLimit >= 1 && int32_t(car->ActiveWeights.size()) == car->WeightLimit && WeightButton) {
        WeightButton->gameObject()->SetActive(false);
        hidden = true;
      }
      break;
    case limitType::Platform:
      // The limit counts one platform more than the list holds, hence the + 1: a limit of 3 is
      // reached with 2 entries.
      if (car->PlatformLimit >= 1 && int32_t(car->ActivePlatforms.size()) + 1 == car->PlatformLimit && PlatformButton) {
        PlatformButton->gameObject()->SetActive(false);
        hidden = true;
      }
      break;
    case limitType::Tyre:
      if (car->TyreLimit >= 1 && int32_t(car->ActiveTyres.size()) == car->TyreLimit && TyreButton) {
        TyreButton->gameObject()->SetActive(false);
        // Remembers the limit in force when the button went away. ButtonOnLimitEnabler compares
        // against it: hidden at 4, a later limit of 6 brings the button back.
        m_tyreLimitAtHide = car->TyreLimit;
        // The pop-up goes together with the button that opens and closes it.
        CloseTyrePopUp();
        hidden = true;
      }
      break;
  }
  if (hidden) StartCoroutine(Tweener());
}

// The tyre case of ButtonOnLimitDisabler without an argument, registered for calls by name. A
// change to the rule has to be made in both.
void UIManager::ButtonOnLimitDisablerTyre() {
  CarManager* car = CarManager::Instance();
  if (!car || !TyreButton) return;
  if (car->TyreLimit >= 1 && int32_t(car->ActiveTyres.size()) == car->TyreLimit) {
    TyreButton->gameObject()->SetActive(false);
    m_tyreLimitAtHide = car->TyreLimit;
    CloseTyrePopUp();
    StartCoroutine(Tweener());
  }
}

void UIManager::ShowButton(engine::Button* b) {
  if (!b) return;
  engine::Transform* t = b->transform();
  // The scale is zeroed before the object is switched on, so the button grows from nothing and is
  // not seen at full size first.
  t->SetLocalScale(engine::Vec3(0, 0, 0));
  b->gameObject()->SetActive(true);
  engine::DOScale(t, 1.0f, 0.2f);
  StartCoroutine(Tweener2());
}

// Counterpart of ButtonOnLimitDisabler: a button returns only while there is room below the limit.
// With a platform limit of 3, one list entry shows it and two do not.
void UIManager::ButtonOnLimitEnabler(limitType Type) {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  switch (Type) {
    case limitType::Weight:
      if (car->WeightLimit >= 1 && int32_t(car->ActiveWeights.size()) < car->WeightLimit)
        ShowButton(WeightButton.Get());
      break;
    case limitType::Platform:
      if (car->PlatformLimit >= 1 && int32_t(car->ActivePlatforms.size()) + 1 < car->PlatformLimit)
        ShowButton(PlatformButton.Get());
      break;
    case limitType::Tyre:
      if (car->TyreLimit >= 1 && int32_t(car->ActiveTyres.size()) < car->TyreLimit) {
        // Outside tutorial levels tyres come from the pop-up's per-size buttons, so a deletion leaves the tyre
        // button as it is; but the button is also what opens the pop-up, so a limit raised past the one it hid at
        // (a checkpoint) brings it back.
        const bool limitRose = TyreButton && !TyreButton->gameObject()->activeSelf() && m_tyreLimitAtHide >= 0 &&
                               car->TyreLimit > m_tyreLimitAtHide;
        if (isTutorialLevel || limitRose) {
          // Forgets the old limit, so the same rise does not bring the button back a second time;
          // the next hide records a new one.
          m_tyreLimitAtHide = -1;
          ShowButton(TyreButton.Get());
        } else {
          // The tyre button stays as it is and only the strip is measured again.
          StartCoroutine(Tweener2());
        }
      }
      break;
  }
}

// Hides the buttons of parts the level does not offer. For weights and tyres that is a limit of 0;
// for platforms it is 1, because the limit includes the platform that is not in the hub's list.
void UIManager::ButtonHideChecker() {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  // Takes one cell off the strip right away, stopping at 0: 930 becomes 620. The delayed Tweener
  // then sets the width from the visible buttons, so the two steps do not add up.
  auto narrow = [this] {
    if (ButtonsBG)
      ButtonsBG->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                           std::max(0.0f, ButtonsBG->rect().width - kCellWidth));
  };
  if (car->WeightLimit == 0) {
    SetObjectActive(WeightButton, false);
    StartCoroutine(Tweener());
  }
  if (car->PlatformLimit == 1) {
    SetObjectActive(PlatformButton, false);
    StartCoroutine(Tweener());
    narrow();
  }
  if (car->TyreLimit == 0) {
    SetObjectActive(TyreButton, false);
    StartCoroutine(Tweener());
    narrow();
  }
}

// ---- strip layout ----

engine::Routine UIManager::Tweener() {
  // The wait lets the callers finish switching buttons, so SetBgSize counts their final state.
  co_await engine::WaitForSeconds(0.1f);
  SetBgSize();
}

// Takes the same steps as Tweener, so a new delay belongs in both.
engine::Routine UIManager::Tweener2() {
  co_await engine::WaitForSeconds(0.1f);
  SetBgSize();
}

// Sizes the strip from the buttons that are switched on: 3 give a width of 930 with 60 of padding
// on each side, and none give 0 for both.
void UIManager::SetBgSize() {
  int active = 0;
  for (const auto& b : gamePlayBtns)
    if (ObjectActive(b)) ++active;
  if (ButtonsBG) {
    ButtonsBG->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, kCellWidth * float(active));
    if (auto* group = ButtonsBG->gameObject()->GetComponent<engine::HorizontalLayoutGroup>()) {
      int margin = active >= 1 ? kStripMargin : 0;
      group->padding.left = margin;
      group->padding.right = margin;
    }
  }
  // From four buttons on the strip can scroll, so it goes back to its start. ButtonsBGArrowChecker
  // uses the same threshold of 4.
  if (active >= 4) Invoke("horizontalNormalizedPositionResetter", 0.04f);
  Invoke("ButtonsBGArrowBoolSetter", 0.2f);
}

void UIManager::ScrollStripTo(float position) {
  if (!_ScrollRect) return;
  // The arrows are checked again where the scroll ends: a hidden strip (the camera intro) sends no scroll events.
  Ref<UIManager> self(this);
  // The callback holds a Ref, so a scroll that ends after the HUD is gone does nothing. Passing
  // true makes the arrow check run even during its pause.
  engine::DOHorizontalNormalizedPos(_ScrollRect.Get(), position, 0.2f).OnComplete([self] {
    if (UIManager* ui = self.Get()) ui->ButtonsBGArrowChecker(true);
  });
}

void UIManager::horizontalNormalizedPositionResetter() { ScrollStripTo(0); }

void UIManager::horizontalNormalizedPositionDecreaser() {
  // A step of 1 is the whole scroll range: from the right end at 1 the target is 0.
  if (_ScrollRect) ScrollStripTo(_ScrollRect->horizontalNormalizedPosition() - 1);
  // Cleared first, or the check on the next line could be skipped. That check sees the position
  // before the scroll; the one at the end of the scroll corrects the arrows.
  ButtonsBGArrowClicked = false;
  ButtonsBGArrowChecker(false);
}

void UIManager::horizontalNormalizedPositionIncreaser() {
  // From the left end at 0 the target is 1; otherwise this works like the step the other way.
  if (_ScrollRect) ScrollStripTo(_ScrollRect->horizontalNormalizedPosition() + 1);
  ButtonsBGArrowClicked = false;
  ButtonsBGArrowChecker(false);
}

void UIManager::ButtonsBGArrowBoolSetter() { ButtonsBGArrowClicked = false; }

// Chooses the arrow for the current scroll position. ButtonsBGArrowClicked acts as a pause: after
// a check it turns further calls away until it is cleared, at the latest half a second later,
// which keeps a stream of scroll events cheap. With checker true the pause is ignored.
void UIManager::ButtonsBGArrowChecker(bool checker) {
  if (checker) ButtonsBGArrowClicked = false;
  // Reset before the pause is tested, so the count reads 0 after a call that was turned away.
  NumOfBtnsEnabled = 0;
  if (ButtonsBGArrowClicked) return;
  ButtonsBGArrowClicked = true;
  Invoke("ButtonsBGArrowBoolSetter", 0.5f);
  for (const auto& b : gamePlayBtns)
    if (ObjectActive(b)) ++NumOfBtnsEnabled;
  // With fewer than four buttons the arrows are left as they are.
  if (NumOfBtnsEnabled < 4 || !_ScrollRect) return;
  // The position now, not where a running scroll tween will end.
  float p = _ScrollRect->horizontalNormalizedPosition();
  // Between 0.4 and 0.6 neither branch runs, so the arrows do not flicker near the middle: 0.39
  // shows the right one, 0.5 changes nothing and 0.6 shows the left one.
  if (p < 0.4f) {
    SetObjectActive(ButtonsBGArrowRight, true);
    SetObjectActive(ButtonsBGArrowLeft, false);
  } else if (p >= 0.6f) {
    SetObjectActive(ButtonsBGArrowRight, false);
    SetObjectActive(ButtonsBGArrowLeft, true);
  }
}

// ---- other controls ----

void UIManager::ObjDeleter() {
  if (CarManager* car = CarManager::Instance()) car->ObjDeleter(true);
}

void UIManager::MeshSwitcher() {
  if (CarManager* car = CarManager::Instance()) car->MeshSwitcher();
}

// Shows the icon whose index equals the car's current kind and hides the others, so each image
// list must follow the order of its enum. A kind past the end of a list hides all its icons.
void UIManager::ThingsSetter() {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  for (size_t i = 0; i < TyreImages.size(); ++i)
    SetObjectActive(TyreImages[i], int(i) == int(car->TyreType));
  for (size_t i = 0; i < PlatformImages.size(); ++i)
    SetObjectActive(PlatformImages[i], int(i) == int(car->PlatformType));
  for (size_t i = 0; i < WeightImages.size(); ++i)
    if (WeightImages[i]) SetObjectActive(WeightImages[i], int(i) == int(car->WeightType));
}

// Shrinks the strip and the delete button to nothing but leaves them active, so their buttons
// still count in SetBgSize and UIelementScaleIncreaser only has to scale them up. The hold hint is
// also switched off, and the Increaser does not bring it back.
void UIManager::UIelementScaleDecreaser() {
  CloseTyrePopUp();
  if (ButtonsBG) engine::DOScale(ButtonsBG->transform(), 0.0f, 0.2f);
  if (deleteBtn) engine::DOScale(deleteBtn->transform(), 0.0f, 0.2f);
  if (TapnHold) {
    engine::DOScale(TapnHold.Get(), 0.0f, 0.3f);
    TapnHold->gameObject()->SetActive(false);
  }
}

void UIManager::UIelementScaleIncreaser() {
  // The rearrangement area asks on every step the car is inside it; once the car has driven out of the area it
  // stopped in, the build is over there and the controls stay away for the rest of the drive.
  if (CarManager* car = CarManager::Instance(); car && car->IsCarExitFromRearrangement && car->OutsideRearrangementArea)
    return;
  // Repeated calls do no harm to the look: a strip already at full size is scaled to the size it
  // has.
  if (ButtonsBG) engine::DOScale(ButtonsBG->transform(), 1.0f, 0.2f);
  if (deleteBtn) engine::DOScale(deleteBtn->transform(), 1.0f, 0.2f);
  if (CarManager* car = CarManager::Instance()) car->CarUnSetBool = false;
}

// The camera controls go through the hub's MainCam, so without a car or a camera they do nothing.
void UIManager::ZoomToggle() {
  if (CarManager* car = CarManager::Instance(); car && car->MainCam) car->MainCam->ZoomToggle();
}

void UIManager::ZoomSlide() {
  if (CarManager* car = CarManager::Instance(); car && car->MainCam) car->MainCam->ZoomSlide();
}

void UIManager::MoveBack(float speed) {
  if (CarManager* car = CarManager::Instance(); car && car->MainCam) car->MainCam->MoveBack(speed);
}

void UIManager::ScreenTapZoomInButtonEnabler() {
  if (ScreenTapZoomIn)
    ScreenTapZoomIn->gameObject()->SetActive(true);
  else
    spdlog::info("Reference Missing ScreenTapZoomIn!");
}

void UIManager::TogleInventory() {
  // Only opens the inventory; a second press calls OpenInventory again and does not close it.
  if (InventoryUIManager* inv = InventoryUIManager::Instance()) inv->OpenInventory();
}

void UIManager::MapEnabler() {
  // The level being played is destroyed before the map appears. The search includes inactive
  // managers, so a level held by a hidden one goes too.
  for (LevelManager2* lm2 : engine::FindObjectsOfType<LevelManager2>(true))
    if (lm2->currentLevel) engine::Destroy(lm2->currentLevel.Get());
  // The map is hidden while a level is played, so it is looked for among inactive objects too.
  if (LevelSelection* map = engine::FindObjectOfType<LevelSelection>(true)) map->gameObject()->SetActive(true);
}

// Reloads the active scene by its own name, so state that must survive has to be in the store or
// on an object that outlives the scene.
void UIManager::Restart() {
  CarManager* car = CarManager::Instance();
  // Written before the load so the new scene can read it. A multi-gap level keeps the zoom value
  // it has stored.
  if (!car || !car->MultiGapLevel) PlayerPrefs::SetInt("CameraZoom", 1);
  if (engine::Scene* s = engine::SceneManager::GetActiveScene()) engine::SceneManager::LoadScene(s->name());
}

void UIManager::SwapButtonChecker() {
  if (!SwapButton) return;
  CarManager* car = CarManager::Instance();
  engine::GameObject* swap = SwapButton->gameObject();
  bool show = car && car->isUsingSwapButton;
  // Compared before SetActive; afterwards the old state would be lost and the strip could not tell
  // whether it needs a new layout.
  bool changed = swap->activeSelf() != show;
  swap->SetActive(show);
  // A swap button in the strip changes its width; the strip is laid out for the buttons the prefab shows.
  bool inStrip = std::any_of(gamePlayBtns.begin(), gamePlayBtns.end(),
                             [&](const Ref<engine::Button>& b) { return b == SwapButton; });
  if (changed && inStrip) StartCoroutine(Tweener());
}

void UIManager::HideButtons() {
  for (const auto& o : ToHide) SetObjectActive(o, false);
}

void UIManager::ButtonClicked() { PlaySound(SoundType::ButtonClick); }

// ---- test and designer aids ----

void UIManager::SetGravity(float g) { engine::Physics::SetGravity(engine::Vec3(0, 1, 0) * g); }

// Weakens gravity in steps of 0.5 towards -4. The bound is tested before the step: -4.5 becomes
// -4, and from there further presses change nothing.
void UIManager::GravityIncrease() {
  if (GravityModifier >= -4) return;
  GravityModifier += 0.5f;
  if (GravityText) GravityText->SetText(GravityLabel(GravityModifier, true));
  // Stored so that Awake applies the same value at the next level start.
  PlayerPrefs::SetFloat("GravityModifier", GravityModifier);
  SetGravity(GravityModifier);
}

// Strengthens gravity down to -6. A value already below that, such as -9.81, is left alone here,
// though GravityIncrease can still raise it.
void UIManager::GravityDecrease() {
  if (GravityModifier <= -6) return;
  GravityModifier -= 0.5f;
  if (GravityText) GravityText->SetText(GravityLabel(GravityModifier, true));
  PlayerPrefs::SetFloat("GravityModifier", GravityModifier);
  SetGravity(GravityModifier);
}

// Puts an empty marker object at the car's centre of mass. Each call creates another one, and
// without a Rigidbody it stays at the position it was created with.
void UIManager::CentreOfMasser() {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  engine::GameObject* marker = engine::GameObject::Create("CentreofMasser");
  // Parented first, because the centre of mass is given in the body's local space and is set as a
  // local position below.
  marker->transform()->SetParent(car->transform(), false);
  if (auto* body = car->gameObject()->GetComponent<engine::Rigidbody>())
    marker->transform()->SetLocalPosition(body->centerOfMass());
  spdlog::info("CentreOfMasser Here");
}

// The finish and the rearrangement push are the drive's; they are reached by name so these aids work with
// whichever car the level has (a missing method is logged).
void UIManager::FinishCaller() {
  if (CarManager* car = CarManager::Instance()) engine::ContentCall{car->gameObject(), "Finish2", {}}.Invoke();
}

void UIManager::AddForceOnBody() {
  if (CarManager* car = CarManager::Instance())
    engine::ContentCall{car->gameObject(), "addForceOnPlatform", {}}.Invoke();
}

// Start sets the flag back to false, so the choice lasts until the next level start.
void UIManager::AsyncTypeEnabler() { isAsyncLoadType = true; }
void UIManager::AsyncTypeDisabler() { isAsyncLoadType = false; }
// The three setters keep the destroy and disable flags from both being true. They only record the
// choice; EnvironmentHandler carries it out.
void UIManager::EnvironmentBoolDestroy() {
  toDestroyEnv = true;
  toDisableEnv = false;
}
void UIManager::EnvironmentBoolDisable() {
  toDestroyEnv = false;
  toDisableEnv = true;
}
void UIManager::EnvironmentBoolNormal() {
  toDestroyEnv = false;
  toDisableEnv = false;
}

void UIManager::EnvironmentHandler() {
  // The flags are read from the current instance, which need not be the object this was called on.
  UIManager* ui = Instance();
  EnviroManager* env = EnviroManager::Instance();
  if (!ui || !env) return;
  // The stored number counts from 1: 3 selects environments[2], and 0 gives -1, which the next
  // line turns away.
  int e = PlayerPrefs::GetInt(PrefKey(&PrefsManager::enviroNum, "EnviroNum")) - 1;
  if (e < 0 || e >= int(env->environments.size()) || !env->environments[size_t(e)]) return;
  engine::GameObject* o = env->environments[size_t(e)].Get();
  if (ui->toDisableEnv) o->SetActive(false);
  if (ui->toDestroyEnv) engine::Destroy(o);
}

// Shows the menu background and logo, with the logo fading in only after the background has
// finished its one-second growth. Without a background the logo fades in at once.
void UIManager::MainMenuAnimateEnabler() {
  if (MainMenuBG_New) MainMenuBG_New->gameObject()->SetActive(true);
  if (Logo_New) Logo_New->gameObject()->SetActive(true);
  if (!MainMenuBG_New) {
    if (Logo_New) engine::DOFade(Logo_New.Get(), 1, 0.5f);
    return;
  }
  // The callback gets its own Ref to the logo and does not touch the HUD, so either may be
  // destroyed before the growth ends.
  Ref<engine::Image> logo = Logo_New;
  engine::DOScale(MainMenuBG_New.Get(), 1.0f, 1.0f).OnComplete([logo] {
    if (engine::Image* l = logo.Get()) engine::DOFade(l, 1, 0.5f);
  });
}

// ---- reflection ----

bool engine::FieldCodec<UIManager::sizeTyre>::Read(UIManager::sizeTyre& v, const nlohmann::json& j,
                                                   FieldReadContext& ctx) {
  // Reads one entry of TyreSizeButtons. A value that is not an object is refused as a whole; a
  // member that is absent keeps the value v already has.
  if (!j.is_object()) {
    ctx.Error("expected a sizeTyre object, got " + j.dump());
    return false;
  }
  // In the lines below the codec call stands before && ok, so it still runs after an earlier
  // failure and one pass can report all the bad members.
  bool ok = true;
  for (auto& [k, x] : j.items()) {
    if (k == "_Button")
      ok = FieldCodec<Ref<engine::Button>>::Read(v._Button, x, ctx) && ok;
    else if (k == "_DotsText")
      ok = FieldCodec<Ref<engine::Text>>::Read(v._DotsText, x, ctx) && ok;
    else {
      // An unknown name makes the read fail, so a misspelt member is noticed and not silently
      // dropped.
      ctx.Error("unknown member \"" + k + "\" of sizeTyre");
      ok = false;
    }
  }
  return ok;
}

// Uses the same two keys as Read; renaming one means changing both functions.
nlohmann::json engine::FieldCodec<UIManager::sizeTyre>::Write(const UIManager::sizeTyre& v) {
  return {{"_Button", FieldCodec<Ref<engine::Button>>::Write(v._Button)},
          {"_DotsText", FieldCodec<Ref<engine::Text>>::Write(v._DotsText)}};
}

// The strings are separate from the C++ names beside them: a member can be renamed freely while
// its string stays the same for the content that uses it.
GAPCAR_REFLECT(UIManager, engine::Behaviour) {
  t.Field("Logo_New", &UIManager::Logo_New);
  t.Field("MainMenuBG_New", &UIManager::MainMenuBG_New);
  t.Field("SwapButton", &UIManager::SwapButton);
  t.Field("GravityText", &UIManager::GravityText);
  t.Field("isAsyncLoadType", &UIManager::isAsyncLoadType);
  t.Field("toDestroyEnv", &UIManager::toDestroyEnv);
  t.Field("toDisableEnv", &UIManager::toDisableEnv);
  t.Field("TyrePopUpObj", &UIManager::TyrePopUpObj);
  t.Field("LevelCompletePanel", &UIManager::LevelCompletePanel);
  t.Field("LevelFailPanel", &UIManager::LevelFailPanel);
  t.Field("TapnHold", &UIManager::TapnHold);
  t.Field("MapButton", &UIManager::MapButton);
  t.Field("PlatformButton", &UIManager::PlatformButton);
  t.Field("TyreButton", &UIManager::TyreButton);
  t.Field("WeightButton", &UIManager::WeightButton);
  t.Field("PlatformButtonText", &UIManager::PlatformButtonText);
  t.Field("TyreButtonText", &UIManager::TyreButtonText);
  t.Field("WeightButtonText", &UIManager::WeightButtonText);
  t.Field("ZoomButton", &UIManager::ZoomButton);
  t.Field("InventoryBtn", &UIManager::InventoryBtn);
  t.Field("LevelNum", &UIManager::LevelNum);
  t.Field("Onetime", &UIManager::Onetime);
  t.Field("ToHide", &UIManager::ToHide);
  t.Field("TestVideo", &UIManager::TestVideo);
  t.Field("TestLevelNum", &UIManager::TestLevelNum);
  t.Field("ButtonsBG", &UIManager::ButtonsBG);
  t.Field("FadeBlack", &UIManager::FadeBlack);
  t.Field("deleteBtn", &UIManager::deleteBtn);
  t.Field("chestWithKey", &UIManager::chestWithKey);
  t.Field("chestOpened", &UIManager::chestOpened);
  t.Field("continueSprite", &UIManager::continueSprite);
  t.Field("openSprite", &UIManager::openSprite);
  t.Field("goldenKey", &UIManager::goldenKey);
  t.Field("tyreSprites", &UIManager::tyreSprites);
  t.Field("bodySprites", &UIManager::bodySprites);
  t.Field("weightSprites", &UIManager::weightSprites);
  t.Field("isTutorialLevel", &UIManager::isTutorialLevel);
  t.Field("Skip", &UIManager::Skip);
  t.Field("TyreImages", &UIManager::TyreImages);
  t.Field("PlatformImages", &UIManager::PlatformImages);
  t.Field("WeightImages", &UIManager::WeightImages);
  t.Field("EverythingElse", &UIManager::EverythingElse);
  t.Field("ExceptZoom", &UIManager::ExceptZoom);
  t.Field("ZoomSlider", &UIManager::ZoomSlider);
  t.Field("goButtonHolder", &UIManager::goButtonHolder);
  t.Field("Taskbar", &UIManager::Taskbar);
  t.Field("KeysEmpty", &UIManager::KeysEmpty);
  t.Field("KeysComplete", &UIManager::KeysComplete);
  t.Field("KeyIndex", &UIManager::KeyIndex);
  t.Field("KeyImg", &UIManager::KeyImg);
  t.Field("ScreenTapZoomIn", &UIManager::ScreenTapZoomIn);
  t.Field("ScreenTapBool", &UIManager::ScreenTapBool);
  t.Field("KeyCounter", &UIManager::KeyCounter);
  t.Field("LevelWin", &UIManager::LevelWin);
  t.Field("levelfailed", &UIManager::levelfailed);
  t.Field("levelTutorailBoolForGameWin", &UIManager::levelTutorailBoolForGameWin);
  t.Field("gamePlayBtns", &UIManager::gamePlayBtns);
  t.Field("gameGiftPannel", &UIManager::gameGiftPannel);
  t.Field("totalCashInGameplay", &UIManager::totalCashInGameplay);
  t.Field("_ScrollRect", &UIManager::_ScrollRect);
  t.Field("TyreAddButtons", &UIManager::TyreAddButtons);
  t.Field("GravityModifier", &UIManager::GravityModifier);
  t.Field("TyreAdderBool1", &UIManager::TyreAdderBool1);
  t.Field("TyreAdderBool2", &UIManager::TyreAdderBool2);
  t.Field("NumOfBtnsEnabled", &UIManager::NumOfBtnsEnabled);
  t.Field("ButtonsBGArrowRight", &UIManager::ButtonsBGArrowRight);
  t.Field("ButtonsBGArrowLeft", &UIManager::ButtonsBGArrowLeft);
  t.Field("TyreSizeButtons", &UIManager::TyreSizeButtons);
  t.Field("cashAmount", &UIManager::cashAmount);
  t.Field("once", &UIManager::once);
  t.Field("ButtonsBGArrowClicked", &UIManager::ButtonsBGArrowClicked);

  t.Method("PlatformAdd", &UIManager::PlatformAdd);
  t.Method("WeightAdd", &UIManager::WeightAdd);
  t.Method("TyreAdd", &UIManager::TyreAdd);
  // The cast picks the one-argument overload; without it the address of TyreSetter would be
  // ambiguous.
  t.Method("TyreSetter", static_cast<void (UIManager::*)(int)>(&UIManager::TyreSetter));
  t.Method("RoutineCaller", &UIManager::RoutineCaller);
  t.Method("ObjDeleter", &UIManager::ObjDeleter);
  t.Method("MeshSwitcher", &UIManager::MeshSwitcher);
  t.Method("ZoomToggle", &UIManager::ZoomToggle);
  t.Method("ZoomSlide", &UIManager::ZoomSlide);
  t.Method("TogleInventory", &UIManager::TogleInventory);
  t.Method("Restart", &UIManager::Restart);
  t.Method("horizontalNormalizedPositionDecreaser", &UIManager::horizontalNormalizedPositionDecreaser);
  t.Method("horizontalNormalizedPositionIncreaser", &UIManager::horizontalNormalizedPositionIncreaser);
  t.Method("ButtonsBGArrowChecker", &UIManager::ButtonsBGArrowChecker);
  t.Method("ButtonOnLimitDisablerTyre", &UIManager::ButtonOnLimitDisablerTyre);
  t.Method("ButtonHideChecker", &UIManager::ButtonHideChecker);
  t.Method("UIelementScaleDecreaser", &UIManager::UIelementScaleDecreaser);
  t.Method("UIelementScaleIncreaser", &UIManager::UIelementScaleIncreaser);
  t.Method("ThingsSetter", &UIManager::ThingsSetter);
  t.Method("ScreenTapZoomInButtonEnabler", &UIManager::ScreenTapZoomInButtonEnabler);
  t.Method("MoveBack", &UIManager::MoveBack);
  t.Method("SwapButtonChecker", &UIManager::SwapButtonChecker);
  t.Method("HideButtons", &UIManager::HideButtons);
  t.Method("ButtonClicked", &UIManager::ButtonClicked);
  t.Method("LevelFailPanelEnabler", &UIManager::LevelFailPanelEnabler);
  t.Method("LevelCompletePanelEnabler", &UIManager::LevelCompletePanelEnabler);
  t.Method("PlayCashAnim", &UIManager::PlayCashAnim);
  t.Method("GravityIncrease", &UIManager::GravityIncrease);
  t.Method("GravityDecrease", &UIManager::GravityDecrease);
  t.Method("CentreOfMasser", &UIManager::CentreOfMasser);
  t.Method("FinishCaller", &UIManager::FinishCaller);
  t.Method("AddForceOnBody", &UIManager::AddForceOnBody);
  t.Method("AsyncTypeEnabler", &UIManager::AsyncTypeEnabler);
  t.Method("AsyncTypeDisabler", &UIManager::AsyncTypeDisabler);
  t.Method("EnvironmentHandler", &UIManager::EnvironmentHandler);
  t.Method("EnvironmentBoolDestroy", &UIManager::EnvironmentBoolDestroy);
  t.Method("EnvironmentBoolDisable", &UIManager::EnvironmentBoolDisable);
  t.Method("EnvironmentBoolNormal", &UIManager::EnvironmentBoolNormal);
  t.Method("MainMenuAnimateEnabler", &UIManager::MainMenuAnimateEnabler);
  t.Method("KeySetter", &UIManager::KeySetter);
  // This name and the ones after it are passed to Invoke as strings in Start, SetBgSize and
  // ButtonsBGArrowChecker, so a rename has to be made in both places.
  t.Method("goBtnEnabler", &UIManager::goBtnEnabler);
  t.Method("FadeBlackCross", &UIManager::FadeBlackCross);
  t.Method("LevelNumInputer", &UIManager::LevelNumInputer);
  t.Method("horizontalNormalizedPositionResetter", &UIManager::horizontalNormalizedPositionResetter);
  t.Method("ButtonsBGArrowBoolSetter", &UIManager::ButtonsBGArrowBoolSetter);
}
