/*
 * Drives one guided lesson in which a pointing hand leads the player from the tyre button to a
 * pop-up, through one drag, to Go. Starter holds back until the car has a tyre and the build view
 * is up; startTutorial then locks what the lesson does not need. From there each player action
 * calls the next step: MoveToTyrePopupObj, Swiper, GoButtonActivator once the drag has ended in
 * the slot, and Finisher on the Go press. SwiperCanBeCalled gates the drag step, SwipeAreaBool
 * keeps the demonstration running, and the completion flag turns later calls of the first three
 * steps into no-ops.
 */
#include "game/tutorial/Tutorial.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CarManager.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/ButtonGlowEffect.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(Tutorial, engine::Behaviour) {
  t.Field("TyreButtonTarget", &Tutorial::TyreButtonTarget);
  t.Field("TapnHoldTarget", &Tutorial::TapnHoldTarget);
  t.Field("TyrePopupTarget", &Tutorial::TyrePopupTarget);
  t.Field("Hand", &Tutorial::Hand);
  t.Field("GoBtn", &Tutorial::GoBtn);
  t.Field("DeleteBtn", &Tutorial::DeleteBtn);
  t.Field("TyreBtn", &Tutorial::TyreBtn);
  t.Field("PlatformBtn", &Tutorial::PlatformBtn);
  t.Field("WeightBtn", &Tutorial::WeightBtn);
  t.Field("SwipeAreaBool", &Tutorial::SwipeAreaBool);
  t.Field("SwiperCanBeCalled", &Tutorial::SwiperCanBeCalled);
  t.Method("MoveToTyrePopupObj", &Tutorial::MoveToTyrePopupObj);
  t.Method("Swiper", &Tutorial::Swiper);
  t.Method("GoButtonActivator", &Tutorial::GoButtonActivator);
  t.Method("TutorialComplete", &Tutorial::TutorialComplete);
  // The string has to match the one Awake passes to Invoke.
  t.Method("StopEffect", &Tutorial::StopEffect);
}

namespace {

constexpr const char* kWho = "Tutorial";
constexpr float kLowered = 0.5f;
/// The first locked slot and the one after the last.
constexpr int kLockedFrom = 1, kLockedTo = 6;

// Looks for a UIManager on the tutorial's own object first and falls back to the singleton; the
// result is null when neither exists, so callers test it.
UIManager* Hud(const Tutorial& t) {
  if (auto* hud = t.GetComponent<UIManager>()) return hud;
  return UIManager::Instance();
}

}  // namespace

engine::Transform* Tutorial::HandTransform() const { return Hand ? Hand->transform() : nullptr; }

bool Tutorial::isTutorialComplete() const { return tutorial::IsComplete(tutorial_keys::kTutorial); }

void Tutorial::TutorialComplete() { tutorial::MarkComplete(tutorial_keys::kTutorial); }

void Tutorial::Awake() {
  if (isTutorialComplete()) {
    tutorial::Glow(PlatformBtn, false);
    tutorial::Glow(TyreBtn, false);
    // TyreBtn is replaced from the hub further down in this method, after the two calls above. By
    // the time this delayed call fires, a glow found on the hub is the one switched off.
    Invoke("StopEffect", 2.0f);
  } else {
    // The lesson needs the level's given car (its recipe) on every attempt before Go, also after a restart,
    // which keeps the recipe's claim and would leave an empty car with too few slots.
    const PrefsManager* prefs = PrefsManager::Instance();
    const std::string key = prefs ? prefs->carbuilt : std::string("carbuilt");
    if (engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::DeleteKey(key);
  }
  if (UIManager* hud = Hud(*this)) {
    if (engine::GameObject* del = hud->deleteBtn.Get()) DeleteBtn = del->GetComponent<engine::Button>();
    if (engine::Button* tyre = hud->TyreButton.Get()) TyreBtn = tyre->GetComponent<ButtonGlowEffect>();
  }
}

void Tutorial::Start() {
  if (!isTutorialComplete()) StartCoroutine(Starter());
}

void Tutorial::StopEffect() { tutorial::Glow(TyreBtn, false); }

engine::Routine Tutorial::Starter() {
  // Also waits for the build view, as the other lessons do: during the camera's opening move the hand would point
  // at controls the player cannot use yet, and the first touch would only skip the move.
  co_await engine::WaitUntil([] {
    // startTutorial works on tyre 0, so an empty list has to hold it back too.
    CarManager* hub = CarManager::Instance();
    UIManager* hud = UIManager::Instance();
    return hub && !hub->ActiveTyres.empty() && hud && hud->ScreenTapBool;
  });
  startTutorial();
}

void Tutorial::TyrePositionsDisabler() {
  // Runs over slots 1 to 5: the upper bound is exclusive, which leaves slot 6 open as the drag's
  // target. Slot 0 is not touched either.
  for (int n = kLockedFrom; n < kLockedTo; ++n) tutorial::LockTyreSlot(tutorial::SlotAt(n), true);
}

void Tutorial::startTutorial() {
  UIManager* hud = Hud(*this);
  if (hud) hud->ButtonClicked();
  Tyre* first = tutorial::TyreAt(0);
  tutorial::OutlineOff(first);
  // Tyre 0 is fixed in place because the drag step is about the tyre the player adds, not this
  // one.
  tutorial::LockTyre(first, true);
  TyrePositionsDisabler();
  tutorial::ShowHand(HandTransform(), true);
  tutorial::MoveHandTo(HandTransform(), TyreButtonTarget.Get(), {0, 0}, {.duration = 0.7f, .delay = 0.5f}, kWho);
  tutorial::LockButton(GoBtn.Get(), true);
  if (hud) {
    tutorial::HideObject(hud->goButtonHolder.Get(), true);
    if (engine::Transform* hint = hud->TapnHold.Get()) tutorial::HideObject(hint->gameObject(), true);
  }
  tutorial::LockButton(DeleteBtn.Get(), true);
  tutorial::Glow(TyreBtn, true);
  SwiperCanBeCalled = true;
}

void Tutorial::MoveToTyrePopupObj() {
  if (isTutorialComplete()) return;
  tutorial::Glow(TyreBtn, false);
  tutorial::MoveHandTo(HandTransform(), TyrePopupTarget.Get(), {0, -0.9f}, {.duration = 0.6f}, kWho);
  SwiperCanBeCalled = true;
}

void Tutorial::Swiper() {
  if (isTutorialComplete() || !SwiperCanBeCalled) return;
  Tyre* second = tutorial::TyreAt(1);
  // A press that added no tyre (its quota was used up) leaves the step waiting for one that does.
  if (!second) return;
  // Closes the gate before the drag begins, so a repeated call does not start a second pulse and
  // demonstration while it stays shut.
  SwiperCanBeCalled = false;
  // Has to be true before Swiping runs, because the demonstration's keepGoing reads it.
  SwipeAreaBool = true;
  tutorial::MoveHandToWorld(HandTransform(), second->transform()->position(), kLowered, {.duration = 0.6f}, kWho);
  Tween1 = tutorial::StartOutlinePulse(second, kPulseId);
  StartCoroutine(Swiping());
}

engine::Routine Tutorial::Swiping() {
  // The callbacks below run later, during the drag, so they hold Refs rather than raw pointers to
  // objects that may be destroyed by then.
  engine::Ref<Tyre> tyre(tutorial::TyreAt(1));
  engine::Ref<TyrePosition> slot(tutorial::SlotAt(kTargetSlot));
  if (!slot) {
    spdlog::warn("Tutorial: the car has no slot {} to drag tyre 1 into", kTargetSlot);
    co_return;
  }
  engine::Ref<Tutorial> self(this);
  tutorial::DragDemo demo;
  demo.hand = engine::Ref<engine::Transform>(HandTransform());
  demo.tyre = tyre;
  demo.slot = slot;
  demo.slotLower = kLowered;
  demo.tyreLower = kLowered;
  demo.who = kWho;
  demo.keepGoing = [self] {
    Tutorial* t = self.Get();
    return t && t->SwipeAreaBool;
  };
  demo.onPickUp = [tyre, slot] {
    tutorial::StopOutlinePulse(tyre.Get(), kPulseId);
    tutorial::ShowSlotHighlight(slot.Get(), true);
  };
  demo.onPlacement = [self, tyre, slot] {
    Tutorial* t = self.Get();
    if (!t) return;
    // Makes keepGoing false first; the tyre is then locked so it cannot be pulled out of the slot
    // again.
    t->SwipeAreaBool = false;
    tutorial::LockTyre(tyre.Get(), true);
    tutorial::OutlineOff(tyre.Get());
    tutorial::ShowSlotHighlight(slot.Get(), false);
    t->GoButtonActivator();
  };
  co_await tutorial::DragDemonstration(std::move(demo));
}

void Tutorial::GoButtonActivator() {
  if (isTutorialComplete()) return;
  if (UIManager* hud = Hud(*this)) {
    if (engine::Transform* hint = hud->TapnHold.Get()) tutorial::HideObject(hint->gameObject(), false);
    tutorial::HideObject(hud->goButtonHolder.Get(), false);
  }
  // Hooked while Go is still locked, so no press can get through without reaching Finisher.
  EventAdder();
  tutorial::LockButton(GoBtn.Get(), false);
  tutorial::MoveHandTo(HandTransform(), TapnHoldTarget.Get(), {0, 0}, {.duration = 0.75f}, kWho);
}

void Tutorial::EventAdder() {
  engine::Ref<Tutorial> self(this);
  tutorial::AddGoPressHook(
      [self](const tutorial::GoEntry& entry) {
        if (Tutorial* t = self.Get()) t->Finisher(entry);
      },
      kWho);
}

// Leaves the locks on Delete, the tyres and the slots in place; only the hint and the hand go
// away.
void Tutorial::Finisher(const tutorial::GoEntry& entry) {
  if (UIManager* hud = Hud(*this))
    if (engine::Transform* hint = hud->TapnHold.Get()) tutorial::HideObject(hint->gameObject(), true);
  tutorial::ShowHand(HandTransform(), false);
  tutorial::ClearGoEntry(entry);
  TutorialComplete();
}
