/*
 * Teaches the player to delete a medium tyre, add a replacement and drag it into a slot before
 * pressing Go. StartTutorial makes sure such a tyre exists and starts a chain of steps:
 * MoveHandToTyreToDelete, MoveHandToDeleteBtn once the tyre is picked up, MoveHandOnTyreButton on
 * the delete click, then MoveHandOnTyreToMove and HandSwipingOnTyre on the tyre button click. A
 * finished drag leads to MoveHandOnTap, and the Go press to Finisher. m_step and m_swiping hold
 * the routines that a repeated start or a second replacement has to stop, and Finisher2 gives the
 * controls back after the first completed task.
 */
#include "game/tutorial/Tutorial5.h"

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyreHighlight.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/ButtonGlowEffect.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(Tutorial5, engine::Behaviour) {
  t.Field("Hand", &Tutorial5::Hand);
  t.Field("PlatformButton", &Tutorial5::PlatformButton);
  t.Field("TyreButton", &Tutorial5::TyreButton);
  t.Field("TyreButtonParent", &Tutorial5::TyreButtonParent);
  t.Field("TyreButtonMid", &Tutorial5::TyreButtonMid);
  t.Field("MediumTyreAddButton", &Tutorial5::MediumTyreAddButton);
  t.Field("TyrePosition", &Tutorial5::TyrePosition);
  t.Field("TyreToDelete", &Tutorial5::TyreToDelete);
  t.Field("TyreToMove", &Tutorial5::TyreToMove);
  t.Field("swipeTireAtLast1", &Tutorial5::swipeTireAtLast1);
  t.Field("index1", &Tutorial5::index1);
  t.Method("StartTutorial", &Tutorial5::StartTutorial);
  t.Method("TyreToDeleteCalculator", &Tutorial5::TyreToDeleteCalculator);
  t.Method("MoveHandOnTyreToMove", &Tutorial5::MoveHandOnTyreToMove);
  t.Method("DeleteBtnInteractableDisabler", &Tutorial5::DeleteBtnInteractableDisabler);
}

namespace {

constexpr const char* kWho = "Tutorial5";
constexpr int kPulseId = 121;

engine::Button* DeleteButton() {
  UIManager* hud = UIManager::Instance();
  return hud && hud->deleteBtn ? hud->deleteBtn->GetComponent<engine::Button>() : nullptr;
}

/// The image on a button's parent takes the touches meant for the cell around the button.
void ParentCatchesTouches(engine::Button* b, bool on) {
  if (!b) return;
  if (engine::Transform* parent = b->transform()->parent())
    if (auto* img = parent->gameObject()->GetComponent<engine::Image>()) img->raycastTarget = on;
}

// A tyre counts as picked up while its capsule collider is a trigger. A tyre that no longer exists
// counts too, so a wait on this ends after a deletion; an existing one without a collider does
// not.
bool PickedUp(const engine::Ref<Tyre>& tyre) {
  const Tyre* t = tyre.Get();
  const engine::CapsuleCollider* c = t ? t->capCol.Get() : nullptr;
  return !t || (c && c->isTrigger());
}

void ShowHighlight(::TyrePosition* slot, bool shown) {
  if (slot)
    if (TyreHighlight* h = slot->TyreHighlight.Get()) h->gameObject()->SetActive(shown);
}


/// The hand points up from below a target, or (turned about its fingertip) down onto the build strip at the
/// bottom of the screen, so it never covers what it points at.
void AimHand(engine::Transform* hand, bool down) {
  if (hand) hand->SetLocalEulerAngles({0, 0, down ? 180.0f : 0.0f});
}

/// Turns the hand about its fingertip to point back along `offset`, the shift of its fingertip from the control:
/// beside a control, it points at it.
void AimHandFrom(engine::Transform* hand, engine::Vec2 offset) {
  if (hand) hand->SetLocalEulerAngles({0, 0, std::atan2(offset.x, offset.y) * 180.0f / float(M_PI)});
}

}  // namespace

bool Tutorial5::isTutorialComplete() const { return tutorial::IsComplete(tutorial_keys::kTutorial5); }

void Tutorial5::StartTutorial() {
  if (isTutorialComplete()) return;
  CarManager* hub = CarManager::Instance();
  UIManager* hud = UIManager::Instance();
  if (!hub || !hud) return;
  // Set before the press below and taken back if no medium tyre turns up, so a lesson that cannot
  // run leaves the flag off.
  hub->MediumTyreNotToShowButton2 = true;
  // TyreToDeleteCalculator reads the car on the next line, so the press only helps if it has added
  // the tyre by the time it returns.
  if (!MediumTyreExists() && MediumTyreAddButton) MediumTyreAddButton->Press();
  TyreToDeleteCalculator();
  if (!TyreToDelete) {
    spdlog::error("{}: Tutorial5 found no medium tyre on the car to delete (MediumTyreAddButton {})",
                  gameObject()->Path(), MediumTyreAddButton ? "added none" : "is not set");
    hub->MediumTyreNotToShowButton2 = false;
    return;
  }
  TyreDisabler();
  if (m_step) StopCoroutine(m_step);
  m_step = StartCoroutine(MoveHandToTyreToDelete());
  tutorial::HideObject(hud->goButtonHolder.Get(), true);
  tutorial::HideObject(hud->TapnHold.Get(), true);
}

bool Tutorial5::MediumTyreExists() const {
  const CarManager* hub = CarManager::Instance();
  if (!hub) return false;
  for (const engine::Ref<Tyre>& t : hub->ActiveTyres)
    if (t && t->TyreEnumSize == tyreEnumSize::medium) return true;
  return false;
}

void Tutorial5::TyreToDeleteCalculator() {
  // Cleared first so a restart does not keep a tyre from the last run. The loop has no break, so
  // the last medium tyre wins: with medium tyres at index 0 and 2 it picks the one at 2.
  TyreToDelete = nullptr;
  if (CarManager* hub = CarManager::Instance())
    for (const engine::Ref<Tyre>& t : hub->ActiveTyres)
      if (t && t->TyreEnumSize == tyreEnumSize::medium) TyreToDelete = t;
}

// Locks the rest of the car; TyreToDelete and, when it is set, TyreToMove are left out.
void Tutorial5::TyreDisabler() {
  if (CarManager* hub = CarManager::Instance())
    for (const engine::Ref<Tyre>& t : hub->ActiveTyres)
      if (t && t != TyreToDelete && (!TyreToMove || t != TyreToMove)) tutorial::LockTyre(t.Get(), true);
}

// Undoes TyreDisabler for the whole car and also switches the capsule colliders on, whatever state
// they were left in.
void Tutorial5::TyreEnabler() {
  if (CarManager* hub = CarManager::Instance())
    for (const engine::Ref<Tyre>& t : hub->ActiveTyres) {
      if (!t) continue;
      tutorial::LockTyre(t.Get(), false);
      if (engine::CapsuleCollider* c = t->capCol.Get()) c->SetEnabled(true);
    }
}

void Tutorial5::DeleteBtnInteractableDisabler() { tutorial::LockButton(DeleteButton(), true); }

engine::Routine Tutorial5::MoveHandToTyreToDelete() {
  if (ButtonGlowEffect* g = PlatformButton.Get()) tutorial::LockButton(g->GetComponent<engine::Button>(), true);
  tutorial::LockButton(TyreButton.Get(), true);
  // A locked button alone is not enough: the image on its parent would go on taking touches for
  // the cell.
  ParentCatchesTouches(TyreButton.Get(), false);
  DeleteBtnInteractableDisabler();
  engine::Ref<UIManager> hud = UIManager::Instance();
  // Also ends when the HUD is gone, as the flag could then never turn true.
  co_await engine::WaitUntil([hud] { return !hud || hud->ScreenTapBool; });
  co_await engine::WaitForSeconds(0.3f);
  tutorial::ShowHand(Hand.Get(), true);
  AimHand(Hand.Get(), false);
  co_await engine::WaitForSeconds(0.3f);
  // Read only after the waits, because the tyre may have been removed in the meantime; without it
  // the chain stops here.
  Tyre* tyre = TyreToDelete.Get();
  if (!tyre) co_return;
  tutorial::MoveHandToWorld(Hand.Get(), tyre->transform()->position(), 0, {.duration = 0.3f}, kWho);
  Tweener = tutorial::StartOutlinePulse(tyre, kPulseId);
  // Hands m_step on to the next routine, so StopCoroutine in StartTutorial hits the step that is
  // really running.
  m_step = StartCoroutine(MoveHandToDeleteBtn());
}

engine::Routine Tutorial5::MoveHandToDeleteBtn() {
  engine::Ref<Tyre> tyre = TyreToDelete;
  co_await engine::WaitUntil([tyre] { return PickedUp(tyre); });
  engine::Button* del = DeleteButton();
  constexpr engine::Vec2 kBesideDelete{120, -50};
  AimHandFrom(Hand.Get(), kBesideDelete);
  tutorial::MoveHandTo(Hand.Get(), del ? del->transform() : nullptr, kBesideDelete, {.duration = 0.3f, .delay = 0.3f},
                       kWho);
  // This step can run again after a restart, but one listener is enough; a second would start
  // MoveHandOnTyreButton twice per click.
  if (del && !m_deleteHooked) {
    m_deleteHooked = true;
    engine::Ref<Tutorial5> self = this;
    del->onClick.AddListener([self] {
      Tutorial5* s = self.Get();
      if (s && !s->isTutorialComplete()) s->m_step = s->StartCoroutine(s->MoveHandOnTyreButton());
    });
  }
  // Delete stayed locked until now, so it cannot be pressed before the tyre is picked up.
  tutorial::LockButton(del, false);
  tutorial::StopOutlinePulse(tyre.Get(), kPulseId);
}

engine::Routine Tutorial5::MoveHandOnTyreButton() {
  tutorial::Glow(TyreButtonParent, true);
  // One deletion is all the lesson needs, so the button closes again as soon as it has been used.
  DeleteBtnInteractableDisabler();
  // The other tyre button is closed so that the replacement comes from TyreButton, whose click
  // drives the next step.
  tutorial::LockButton(TyreButtonMid.Get(), true);
  ParentCatchesTouches(TyreButtonMid.Get(), false);
  tutorial::LockButton(TyreButton.Get(), false);
  if (engine::Button* b = TyreButton.Get(); b && !m_tyreButtonHooked) {
    m_tyreButtonHooked = true;
    engine::Ref<Tutorial5> self = this;
    b->onClick.AddListener([self] {
      if (Tutorial5* s = self.Get()) s->MoveHandOnTyreToMove();
    });
  }
  // The replacement comes from the pop-up: the hand must not point at a closed one.
  if (UIManager* hud = UIManager::Instance())
    if (TyrePopUp* popup = hud->TyrePopUpObj.Get())
      if (auto* handler = popup->GetComponent<TyreButtonHandler>(); handler && !handler->isOpen()) {
        handler->Bigger();
        handler->ScaleSetter();
      }
  co_await engine::WaitForSeconds(0.3f);
  // Just under the button: the hand points at it without hiding it.
  AimHand(Hand.Get(), false);
  tutorial::MoveHandTo(Hand.Get(), TyreButton ? TyreButton->transform() : nullptr, {0, -85},
                       {.duration = 0.3f, .delay = 0.3f}, kWho);
}

void Tutorial5::MoveHandOnTyreToMove() {
  if (isTutorialComplete()) return;
  // Takes the last entry of ActiveTyres, so the tyre added by this click has to be in the list
  // already.
  TyreMoveCalculator();
  Tyre* tyre = TyreToMove.Get();
  if (!tyre) return;
  tutorial::MoveHandToWorld(Hand.Get(), tyre->transform()->position(), 0, {.duration = 0.4f, .delay = 0.3f}, kWho);
  // A second replacement takes the lesson over: one demonstration at a time.
  if (m_swiping) StopCoroutine(m_swiping);
  m_swiping = StartCoroutine(HandSwipingOnTyre());
}

void Tutorial5::TyreMoveCalculator() {
  CarManager* hub = CarManager::Instance();
  TyreToMove = hub && !hub->ActiveTyres.empty() ? hub->ActiveTyres.back() : engine::Ref<Tyre>{};
}

// Picks the slot just before the first inactive or null one: with slots 0 to 7 active and 8 off,
// that is slot 7. If slot 0 is already off, it searches from the end for the last active slot.
// When every slot is active, or none is, TyrePosition keeps the value it had.
void Tutorial5::TyrePositionCalculator() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  const auto& slots = hub->TyrePositions;
  auto active = [&](size_t n) { return slots[n] && slots[n]->gameObject()->activeInHierarchy(); };
  for (size_t n = 0; n < slots.size(); ++n) {
    if (active(n)) continue;
    if (n > 0) {
      TyrePosition = slots[n - 1];
      return;
    }
    // No slot before the first: the body's own slots are off, so take the last slot the car does show.
    for (size_t k = slots.size(); k-- > 0;)
      if (active(k)) {
        TyrePosition = slots[k];
        return;
      }
    return;
  }
}

engine::Routine Tutorial5::HandSwipingOnTyre() {
  TyrePositionCalculator();
  co_await engine::WaitForSeconds(0.1f);
  if (!TyrePosition) {
    spdlog::error("{}: Tutorial5 has no slot to teach (TyrePosition is empty and the car shows no slot)",
                  gameObject()->Path());
    co_return;
  }
  engine::Ref<Tutorial5> self = this;
  // The leading :: is needed because the member TyrePosition hides the type of the same name in
  // here.
  engine::Ref<::TyrePosition> slot = TyrePosition;
  tutorial::DragDemo demo;
  demo.hand = Hand;
  demo.tyre = TyreToMove;
  demo.slot = slot;
  demo.slotLower = 0;
  demo.tyreLower = 0;
  demo.who = kWho;
  demo.keepGoing = [self] { return self && self->swipeTireAtLast1; };
  demo.onPickUp = [self, slot] {
    ShowHighlight(slot.Get(), true);
    if (Tutorial5* s = self.Get()) s->swipeTireAtLast1 = true;
  };
  demo.onPlacement = [self, slot] {
    ShowHighlight(slot.Get(), false);
    if (Tutorial5* s = self.Get()) {
      s->swipeTireAtLast1 = false;
      s->MoveHandOnTap();
    }
  };
  co_await tutorial::DragDemonstration(std::move(demo));
}

void Tutorial5::MoveHandOnTap() {
  UIManager* hud = UIManager::Instance();
  if (!hud) return;
  AimHand(Hand.Get(), true);
  tutorial::MoveHandTo(Hand.Get(), hud->TapnHold.Get(), {0, 50}, {.duration = 0.6f, .delay = 0.2f}, kWho);
  // Hooked before Go is shown and unlocked, so its first press already reaches Finisher.
  EventAdder();
  tutorial::HideObject(hud->goButtonHolder.Get(), false);
  tutorial::HideObject(hud->TapnHold.Get(), false);
  if (GoButtonHolder* go = hud->goButtonHolder.Get())
    if (auto* b = go->GetComponent<engine::Button>()) tutorial::LockButton(b, false);
}

void Tutorial5::EventAdder() {
  engine::Ref<Tutorial5> self = this;
  tutorial::AddGoPressHook(
      [self](const tutorial::GoEntry& entry) {
        if (Tutorial5* s = self.Get()) s->Finisher(entry);
      },
      kWho);
}

void Tutorial5::Finisher(const tutorial::GoEntry& entry) {
  tutorial::ClearGoEntry(entry);
  if (UIManager* hud = UIManager::Instance()) tutorial::HideObject(hud->TapnHold.Get(), true);
  // index1 is a reflected field and the car may have fewer tyres than it assumes, so it is
  // checked: with 2 tyres only 0 and 1 pass.
  if (CarManager* hub = CarManager::Instance(); hub && index1 >= 0 && index1 < int(hub->ActiveTyres.size()))
    tutorial::OutlineOff(hub->ActiveTyres[size_t(index1)].Get());
  tutorial::LockButton(TyreButtonMid.Get(), false);
  ParentCatchesTouches(TyreButtonMid.Get(), true);
  // Completion turns the delete and tyre button listeners into no-ops, as both check it before
  // acting.
  TutorialComplete();
  StartCoroutine(Finisher2());
}

void Tutorial5::TutorialComplete() {
  tutorial::ShowHand(Hand.Get(), false);
  tutorial::MarkComplete(tutorial_keys::kTutorial5);
}

engine::Routine Tutorial5::Finisher2() {
  engine::Ref<UIManager> hud = UIManager::Instance();
  co_await engine::WaitUntil([hud] {
    const Taskbar* bar = hud ? hud->Taskbar.Get() : nullptr;
    return !hud || (bar && bar->TaskCompleteCount >= 1);
  });
  // Fetched after the wait, so a HUD that has gone in the meantime gives null here.
  engine::Button* del = DeleteButton();
  tutorial::LockButton(del, false);
  tutorial::LockButton(TyreButton.Get(), false);
  ParentCatchesTouches(TyreButton.Get(), true);
  tutorial::LockButton(TyreButtonMid.Get(), false);
  if (del) del->onClick.RemoveAllListeners();
  tutorial::Glow(TyreButtonParent, false);
  tutorial::LockTyreSlots(false);
  tutorial::LockWeightSlots(false);
  TyreEnabler();
}
