/*
 * Runs a lesson in which the player taps the platform button, adds tyres up to the car's limit,
 * drags the last one into a fixed slot and presses Go. Enabling the component starts it unless its
 * key is already complete. A routine waits for the HUD's screen tap; after that, button listeners,
 * delayed calls by name and the callbacks of the shared drag demonstration lead from one step to
 * the next. Pressing Go unlocks the tyres, slots and HUD buttons and records completion.
 */
#include "game/tutorial/Tutorial_Level_2.h"

#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyreHighlight.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/ButtonGlowEffect.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(Tutorial_Level_2, engine::Behaviour) {
  t.Field("Hand", &Tutorial_Level_2::Hand);
  t.Field("Target1", &Tutorial_Level_2::Target1);
  t.Field("Target2", &Tutorial_Level_2::Target2);
  t.Field("Target3", &Tutorial_Level_2::Target3);
  t.Field("PlatformButton", &Tutorial_Level_2::PlatformButton);
  t.Field("TyreButton", &Tutorial_Level_2::TyreButton);
  t.Field("swipeTireAtLast1", &Tutorial_Level_2::swipeTireAtLast1);
  t.Field("index1", &Tutorial_Level_2::index1);
  t.Method("Swiper", &Tutorial_Level_2::Swiper);
  t.Method("MoveHandOnTap", &Tutorial_Level_2::MoveHandOnTap);
  t.Method("TutorialComplete", &Tutorial_Level_2::TutorialComplete);
  t.Method("HideTarget3", &Tutorial_Level_2::HideTarget3);
  // Invoke calls this method and TyreDisabler by name, so the strings registered here and those
  // passed to Invoke must stay the same.
  t.Method("MoveHandOnTyre", &Tutorial_Level_2::MoveHandOnTyre);
  t.Method("TyreDisabler", &Tutorial_Level_2::TyreDisabler);
}

namespace {

constexpr const char* kWho = "Tutorial_Level_2";
// Starting and stopping the pulse must use the same id, since the stop finds the tween by id
// alone.
constexpr int kPulseId = 12;
// In reference canvas units, where negative is down; the hand move scales it to pixels.
constexpr float kBelowTarget = -200;
// In world units, unlike the canvas offset above. Swiper also uses it to aim the hand's first move
// at the tyre.
constexpr float kSlotLowered = 1.4f;
constexpr float kTyreLowered = 0.9f;

engine::Button* ButtonOf(const engine::Ref<ButtonGlowEffect>& glow) {
  return glow ? glow->GetComponent<engine::Button>() : nullptr;
}

engine::Button* DeleteButton(UIManager& hud) {
  return hud.deleteBtn ? hud.deleteBtn->GetComponent<engine::Button>() : nullptr;
}


/// The hand points up from below a target, or (turned about its fingertip) down onto the build strip at the
/// bottom of the screen, so it never covers what it points at.
void AimHand(engine::Transform* hand, bool down) {
  if (hand) hand->SetLocalEulerAngles({0, 0, down ? 180.0f : 0.0f});
}

/// The build strip runs along the bottom of the screen: its buttons are pointed at from above.
bool InStrip(const engine::Component* c) {
  UIManager* hud = UIManager::Instance();
  const engine::Transform* strip = hud && hud->ButtonsBG ? hud->ButtonsBG->transform() : nullptr;
  // The walk starts at the component itself, so the strip's own object counts as inside. Without a
  // HUD or a strip the answer is false and the hand points up.
  for (const engine::Transform* t = c ? c->transform() : nullptr; t && strip; t = t->parent())
    if (t == strip) return true;
  return false;
}

}  // namespace

void Tutorial_Level_2::Awake() {
  // Only a player who has finished the lesson gets the glows switched off here; otherwise the
  // steps control them.
  if (!isTutorialComplete()) return;
  tutorial::Glow(PlatformButton, false);
  tutorial::Glow(TyreButton, false);
}

void Tutorial_Level_2::OnEnable() {
  if (isTutorialComplete()) return;
  CarManager* hub = CarManager::Instance();
  UIManager* hud = UIManager::Instance();
  if (!hub || !hud) return;
  // The lesson ends in slot 11: a car without it would leave the player locked out of every control.
  if (int(hub->TyrePositions.size()) <= kTargetSlot) {
    spdlog::error("{}: Tutorial_Level_2 needs a car with at least {} tyre slots, this one has {}",
                  gameObject()->Path(), kTargetSlot + 1, hub->TyrePositions.size());
    // The skipped lesson would have shown and freed Go at its end, so this early exit has to do
    // it. No completion is recorded, and the check runs again on the next enable.
    if (GoButtonHolder* go = hud->goButtonHolder.Get()) {
      tutorial::HideObject(go, false);
      if (auto* b = go->GetComponent<engine::Button>()) tutorial::LockButton(b, false);
    }
    return;
  }
  // Both buttons stay locked while the routine waits for the tap. Step1 frees the platform button,
  // and MoveHandOnTyre later frees the tyre button.
  tutorial::LockButton(ButtonOf(TyreButton), true);
  tutorial::LockButton(ButtonOf(PlatformButton), true);
  tutorial::HideObject(hud->goButtonHolder.Get(), true);
  // Enabling again replaces the earlier wait, so that two routines cannot both run Step1.
  if (m_routine) StopCoroutine(m_routine);
  m_routine = StartCoroutine(Step1Starter());
}

engine::Routine Tutorial_Level_2::Step1Starter() {
  engine::Ref<UIManager> hud = UIManager::Instance();
  // A destroyed HUD ends the wait as well; Step1 looks the HUD up again before it uses it.
  co_await engine::WaitUntil([hud] { return !hud || hud->ScreenTapBool; });
  Step1();
}

void Tutorial_Level_2::Step1() {
  CarManager* hub = CarManager::Instance();
  UIManager* hud = UIManager::Instance();
  if (!hub || !hud) return;
  // Closes the empty slots other than the target, so the dragged tyre cannot land in the wrong
  // one. The target and the occupied slots are left open.
  for (size_t n = 0; n < hub->TyrePositions.size(); ++n)
    if (TyrePosition* slot = hub->TyrePositions[n].Get())
      tutorial::LockTyreSlot(slot, int(n) != kTargetSlot && !slot->isPositionOccupied);
  // Fixes the tyres already mounted, so that the lesson's drag can only be done with one added
  // later.
  tutorial::LockTyres(true);

  tutorial::LockButton(ButtonOf(PlatformButton), false);
  tutorial::Glow(PlatformButton, true);
  HideTarget3();
  // Step1 runs again if the component is enabled again before completion; the flag keeps one click
  // from starting the next step twice.
  if (engine::Button* b = ButtonOf(PlatformButton); b && !m_platformHooked) {
    // The button may outlive this component, so the listener holds a Ref and does nothing once the
    // component is gone.
    engine::Ref<Tutorial_Level_2> self = this;
    m_platformHooked = true;
    b->onClick.AddListener([self] {
      if (Tutorial_Level_2* s = self.Get()) s->Invoke("MoveHandOnTyre", 0.15f);
    });
  }
  engine::Transform* hand = Hand ? Hand->transform() : nullptr;
  tutorial::ShowHand(hand, true);
  AimHand(hand, InStrip(ButtonOf(PlatformButton)));
  tutorial::MoveHandTo(hand, Target1.Get(), {0, kBelowTarget}, {.duration = 0.7f}, kWho);
  // Delete, inventory and zoom stay locked until Finisher, while Go and TapnHold stay hidden until
  // MoveHandOnTap.
  tutorial::LockButton(DeleteButton(*hud), true);
  tutorial::HideObject(hud->goButtonHolder.Get(), true);
  tutorial::HideObject(hud->TapnHold.Get(), true);
  tutorial::LockButton(hud->InventoryBtn.Get(), true);
  tutorial::LockButton(hud->ZoomButton.Get(), true);
}

void Tutorial_Level_2::MoveHandOnTyre() {
  if (isTutorialComplete()) return;
  // A second platform click (a level with room for more) must not hook the tyre button twice.
  if (m_tyreHooked) return;
  m_tyreHooked = true;
  tutorial::LockButton(ButtonOf(TyreButton), false);
  // Where tyres come from the pop-up, the taught tyre button is one of its buttons: show it.
  if (engine::Button* b = ButtonOf(TyreButton); b && !b->gameObject()->activeInHierarchy())
    if (UIManager* hud = UIManager::Instance())
      if (TyrePopUp* popup = hud->TyrePopUpObj.Get())
        if (auto* handler = popup->GetComponent<TyreButtonHandler>(); handler && !handler->isOpen()) {
          handler->Bigger();
          handler->ScaleSetter();
        }
  tutorial::Glow(PlatformButton, false);
  tutorial::Glow(TyreButton, true);
  AimHand(Hand ? Hand->transform() : nullptr, InStrip(ButtonOf(TyreButton)));
  tutorial::MoveHandTo(Hand ? Hand->transform() : nullptr, Target2.Get(), {0, kBelowTarget}, {.duration = 0.7f}, kWho);
  if (engine::Button* b = ButtonOf(TyreButton)) {
    engine::Ref<Tutorial_Level_2> self = this;
    // Stays hooked across clicks, because Swiper has to count the tyres after each one until the
    // limit is reached.
    b->onClick.AddListener([self] {
      if (Tutorial_Level_2* s = self.Get()) s->Swiper();
    });
  }
}

void Tutorial_Level_2::Swiper() {
  if (isTutorialComplete()) return;
  CarManager* hub = CarManager::Instance();
  UIManager* hud = UIManager::Instance();
  if (!hub || !hud || hub->ActiveTyres.empty()) return;
  const int count = int(hub->ActiveTyres.size());
  // With a TyreLimit of 4, a click that brings the car to 3 tyres only switches off the newest
  // outline and schedules its lock; the click that brings it to 4 goes on to the drag.
  if (count != hub->TyreLimit) {
    Invoke("TyreDisabler", 0.3f);
    tutorial::OutlineOff(hub->ActiveTyres.back().Get());
    return;
  }
  tutorial::HideObject(hud->ButtonsBG.Get(), true);
  // With the listeners gone and the strip hidden, the button cannot call Swiper again during the
  // drag.
  if (engine::Button* b = ButtonOf(TyreButton)) b->onClick.RemoveAllListeners();
  // Set before the drag demonstration starts, since its keepGoing reads this flag to decide
  // whether to repeat the swipe to the slot.
  swipeTireAtLast1 = true;
  tutorial::Glow(TyreButton, false);
  // With 4 tyres this is 3, the last one. Swiping drags this tyre, and Finisher unlocks the tyres
  // up to it.
  index1 = count - 1;
  Tyre* tyre = tutorial::TyreAt(index1);
  Tweener = tutorial::StartOutlinePulse(tyre, kPulseId);
  // The hand now points at a tyre in the scene and not at the strip, so it is turned upright
  // again.
  AimHand(Hand ? Hand->transform() : nullptr, false);
  if (tyre)
    tutorial::MoveHandToWorld(Hand ? Hand->transform() : nullptr, tyre->transform()->position(), kSlotLowered,
                              {.duration = 0.6f}, kWho);
  if (m_swiping) StopCoroutine(m_swiping);
  m_swiping = StartCoroutine(Swiping());
}

void Tutorial_Level_2::TyreDisabler() {
  // Runs after a delay, so the car and its tyre list are checked afresh.
  if (CarManager* hub = CarManager::Instance(); hub && !hub->ActiveTyres.empty())
    tutorial::LockTyre(hub->ActiveTyres.back().Get(), true);
}

engine::Routine Tutorial_Level_2::Swiping() {
  CarManager* hub = CarManager::Instance();
  if (!hub) co_return;
  engine::Ref<Tutorial_Level_2> self = this;
  engine::Ref<Tyre> tyre = tutorial::TyreAt(index1);
  // Indexed without a range check: OnEnable has refused to start the lesson on a car that lacks
  // this slot.
  engine::Ref<TyrePosition> slot = hub->TyrePositions[size_t(kTargetSlot)];
  tutorial::DragDemo demo;
  demo.hand = Hand ? Hand->transform() : nullptr;
  demo.tyre = tyre;
  demo.slot = slot;
  demo.slotLower = kSlotLowered;
  demo.tyreLower = kTyreLowered;
  demo.who = kWho;
  demo.keepGoing = [self] { return self && self->swipeTireAtLast1; };
  demo.onPickUp = [tyre, slot] {
    // The pulse draws the eye to the tyre only until it is picked up; from then on the slot's
    // marker shows where to go.
    tutorial::StopOutlinePulse(tyre.Get(), kPulseId);
    if (TyrePosition* s = slot.Get())
      if (TyreHighlight* h = s->TyreHighlight.Get()) h->gameObject()->SetActive(true);
    // The tyre is in hand on the build view; nothing simulates it before Go.
    if (Tyre* t = tyre.Get()) engine::DOScale(t->transform(), engine::Vec3{1, 1, 1}, 0.1f);
  };
  demo.onPlacement = [self] {
    // The tyre just placed is locked as well, so it cannot be pulled out again before Go is
    // pressed.
    if (CarManager* h = CarManager::Instance())
      for (const engine::Ref<Tyre>& t : h->ActiveTyres)
        if (t && t->enabled()) tutorial::LockTyre(t.Get(), true);
    if (Tutorial_Level_2* s = self.Get()) {
      // Cleared first, so that no further swipe to the slot is chained while the hand moves on to
      // its last target.
      s->swipeTireAtLast1 = false;
      s->MoveHandOnTap();
    }
  };
  co_await tutorial::DragDemonstration(std::move(demo));
}

void Tutorial_Level_2::MoveHandOnTap() {
  UIManager* hud = UIManager::Instance();
  if (!hud) return;
  tutorial::HideObject(hud->TapnHold.Get(), false);
  tutorial::HideObject(hud->goButtonHolder.Get(), false);
  // The area made Go non-interactable as it started the tutorial; the lesson ends on a Go that works.
  if (GoButtonHolder* go = hud->goButtonHolder.Get())
    if (auto* b = go->GetComponent<engine::Button>()) tutorial::LockButton(b, false);
  AimHand(Hand ? Hand->transform() : nullptr, false);
  // Step1 hid Target3, but the hand needs only the position of its transform.
  tutorial::MoveHandTo(Hand ? Hand->transform() : nullptr, Target3.Get(), {0, kBelowTarget}, {.duration = 0.7f}, kWho);
  // Hooked only after the tyre is in place, so an earlier press cannot finish the lesson.
  EventAdder();
}

void Tutorial_Level_2::EventAdder() {
  engine::Ref<Tutorial_Level_2> self = this;
  tutorial::AddGoPressHook(
      [self](const tutorial::GoEntry& entry) {
        if (Tutorial_Level_2* s = self.Get()) s->Finisher(entry);
      },
      kWho);
}

void Tutorial_Level_2::Finisher(const tutorial::GoEntry& entry) {
  // The press hook has already cleared the entry; clearing it again does nothing, and covers a
  // direct call.
  tutorial::ClearGoEntry(entry);
  CarManager* hub = CarManager::Instance();
  UIManager* hud = UIManager::Instance();
  if (hud) tutorial::HideObject(hud->TapnHold.Get(), true);
  tutorial::ShowHand(Hand ? Hand->transform() : nullptr, false);
  if (hub) {
    tutorial::LockTyreSlots(false);
    // Covers the tyres counted when the limit was reached. If one has gone since, TyreAt gives
    // null and LockTyre skips it.
    for (int n = 0; n <= index1; ++n) tutorial::LockTyre(tutorial::TyreAt(n), false);
    tutorial::OutlineOff(tutorial::TyreAt(index1));
  }
  // Controls the lesson greyed out would otherwise stay grey for the rest of the level.
  if (hud) {
    tutorial::LockButton(DeleteButton(*hud), false);
    tutorial::LockButton(hud->InventoryBtn.Get(), false);
    tutorial::LockButton(hud->ZoomButton.Get(), false);
  }
  // From this write on, isTutorialComplete is true and enabling the component again starts
  // nothing.
  TutorialComplete();
}

bool Tutorial_Level_2::isTutorialComplete() const { return tutorial::IsComplete(tutorial_keys::kTutorialLevel2); }

void Tutorial_Level_2::TutorialComplete() { tutorial::MarkComplete(tutorial_keys::kTutorialLevel2); }

// An empty Target3 is passed on as a null object, which HideObject skips.
void Tutorial_Level_2::HideTarget3() { tutorial::HideObject(Target3.Get() ? Target3->gameObject() : nullptr, true); }
