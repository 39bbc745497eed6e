/*
 * Walks the player through a fixed build by hooking its own steps onto the build buttons' clicks.
 * Starter waits for the build view, then Step1 adds the listeners and locks the controls whose
 * turn has not come. Each click or finished drag leads to the next step and moves the hand:
 * MoveHandOnPlatform, Swiper with the drags Swiping and Swiping2, MoveHandOnWeight, MoveHandOnTap
 * and, on the Go press, Finisher. TargetIndex is shared by the button steps and advances with each
 * NextTarget call, so their order matters. Finisher2 lifts the remaining locks after the first
 * completed task.
 */
#include "game/tutorial/Tutorial2.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/ui/ButtonGlowEffect.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/Taskbar.h"
#include "game/ui/UIManager.h"

using engine::Ref;

namespace {

constexpr int kPulseTyre1 = 120;
constexpr int kPulseTyre0 = 121;
constexpr int kSlotForTyre1 = 11;
constexpr int kSlotForTyre0 = 9;
constexpr float kLowered = 0.9f;
// Below the Go control, so the finger never covers it.
constexpr float kBelowGo = 100;
constexpr const char* kWho = "Tutorial2";

// The fields refer to the glow, while locks and click listeners need the Button on the same
// object. Null when the glow is unset or its object has no Button.
engine::Button* ButtonOf(const Ref<ButtonGlowEffect>& glow) {
  return glow ? glow->GetComponent<engine::Button>() : nullptr;
}

void ShowTapnHold(bool shown) {
  if (UIManager* hud = UIManager::Instance(); hud && hud->TapnHold) hud->TapnHold->gameObject()->SetActive(shown);
}

void ShowGoHolder(bool shown) {
  if (UIManager* hud = UIManager::Instance()) tutorial::HideObject(hud->goButtonHolder.Get(), !shown);
}

}  // namespace

bool Tutorial2::isTutorialComplete() const { return tutorial::IsComplete(tutorial_keys::kTutorial2); }

void Tutorial2::TutorialComplete() {
  // Tyre slots open again right at the Go press, while Delete, the weight slots and the tyres wait
  // for Finisher2.
  tutorial::LockTyreSlots(false);
  tutorial::MarkComplete(tutorial_keys::kTutorial2);
}

void Tutorial2::Start() { StartCoroutine(Starter()); }

engine::Routine Tutorial2::Starter() {
  co_await engine::WaitUntil([] {
    UIManager* hud = UIManager::Instance();
    return hud && hud->ScreenTapBool;
  });
  Step1();
}

engine::Transform* Tutorial2::HandTransform() const { return Hand ? Hand->transform() : nullptr; }

engine::Transform* Tutorial2::NextTarget() {
  if (TargetsForHand.empty()) return nullptr;
  const int last = int(TargetsForHand.size()) - 1;
  // The index is clamped before use because it is a reflected field and may hold a value outside
  // the list. With four stops, successive calls from 0 return stops 0, 1, 2, 3 and then 3 again.
  const int n = std::clamp(TargetIndex, 0, last);
  TargetIndex = std::min(TargetIndex + 1, last);
  return TargetsForHand[size_t(n)].Get();
}

void Tutorial2::MoveHandToStop(engine::Transform* stop, float canvasDown) {
  // The build strip lies along the bottom edge: its buttons are pointed at from above, turned about the
  // fingertip; the Go control and the tyres from below.
  const bool fromAbove = canvasDown == 0 && !TargetsForHand.empty() && stop != TargetsForHand.back().Get();
  AimHand(fromAbove);
  tutorial::MoveHandTo(HandTransform(), stop, {0, -canvasDown}, tutorial::HandMove{0.7f}, kWho);
}

void Tutorial2::AimHand(bool fromAbove) {
  if (engine::Transform* hand = HandTransform()) hand->SetLocalEulerAngles({0, 0, fromAbove ? 180.0f : 0.0f});
}

void Tutorial2::MoveHandToTyre(int n) {
  // An earlier button stop may have left the hand turned by 180 degrees.
  AimHand(false);
  if (Tyre* t = tutorial::TyreAt(n))
    tutorial::MoveHandToWorld(HandTransform(), t->transform()->position(), kLowered, tutorial::HandMove{0.6f}, kWho);
}

void Tutorial2::LockGo(bool locked) {
  engine::GameObject* go = GoBtn.Get();
  if (!go) return;
  // The Go control is a press-and-hold, not a button: switched off it ignores presses, and it greys like one.
  if (auto* holder = go->GetComponent<GoButtonHolder>()) holder->SetEnabled(!locked);
  if (auto* image = go->GetComponent<engine::Image>())
    image->color = locked ? engine::Color{0.6f, 0.6f, 0.6f, 1} : engine::Color::White();
}

void Tutorial2::Step1() {
  if (isTutorialComplete()) return;
  UIManager* hud = UIManager::Instance();
  CarManager* hub = CarManager::Instance();
  if (!hud || !hub) return;
  // The drags need slot 11: on a shorter car the tutorial would lock the build for good, so it stays off.
  if (int(hub->TyrePositions.size()) <= kSlotForTyre1) {
    spdlog::error("{}: Tutorial2 needs a car with at least {} tyre slots, this one has {}", gameObject()->Path(),
                  kSlotForTyre1 + 1, hub->TyrePositions.size());
    return;
  }
  tutorial::ShowHand(HandTransform(), true);
  ShowTapnHold(false);
  ShowGoHolder(false);
  Ref<Tutorial2> self(this);
  // This class does not remove the listeners afterwards. The Ref covers a destroyed tutorial, and
  // each bound step returns at once when the tutorial is complete.
  auto bind = [&](const Ref<ButtonGlowEffect>& glow, void (Tutorial2::*step)()) {
    if (engine::Button* b = ButtonOf(glow))
      b->onClick.AddListener([self, step] {
        if (Tutorial2* t = self.Get()) (t->*step)();
      });
  };
  bind(TyreBtn, &Tutorial2::MoveHandOnPlatform);
  bind(PlatformBtn, &Tutorial2::Swiper);
  bind(WeightBtn, &Tutorial2::MoveHandOnTap);
  tutorial::LockButton(ButtonOf(WeightBtn), true);
  tutorial::LockButton(ButtonOf(PlatformBtn), true);
  // Slot 11 is passed along because the first drag ends there; slot 9 gets its own unlock in
  // Swiping2.
  tutorial::LockTyreSlots(true, kSlotForTyre1);
  MoveHandToStop(NextTarget());
  LockGo(true);
  tutorial::LockButton(DeleteBtn.Get(), true);
  tutorial::Glow(TyreBtn, true);
}

void Tutorial2::MoveHandOnPlatform() {
  if (isTutorialComplete()) return;
  tutorial::LockButton(ButtonOf(PlatformBtn), false);
  MoveHandToStop(NextTarget());
  tutorial::Glow(TyreBtn, false);
  tutorial::Glow(PlatformBtn, true);
}

void Tutorial2::Swiper() {
  if (isTutorialComplete()) return;
  tutorial::LockTyre(tutorial::TyreAt(0), true);
  MoveHandToTyre(1);
  tutorial::StartOutlinePulse(tutorial::TyreAt(1), kPulseTyre1);
  // Set before the routine starts, since its keepGoing reads the flag.
  swipeTireAtLast1 = true;
  tutorial::Glow(PlatformBtn, false);
  StartCoroutine(Swiping());
}

engine::Routine Tutorial2::Swiping() {
  Ref<Tutorial2> self(this);
  tutorial::DragDemo d;
  d.hand = HandTransform();
  d.tyre = tutorial::TyreAt(1);
  d.slot = tutorial::SlotAt(kSlotForTyre1);
  d.slotLower = d.tyreLower = kLowered;
  d.keepGoing = [self] { return self && self->swipeTireAtLast1; };
  // Copies the Refs out of d, which is moved away at the end of this routine.
  d.onPickUp = [tyre = d.tyre, slot = d.slot] {
    tutorial::StopOutlinePulse(tyre.Get(), kPulseTyre1);
    tutorial::ShowSlotHighlight(slot.Get(), true);
  };
  d.onPlacement = [self, tyre = d.tyre] {
    Tutorial2* t = self.Get();
    if (!t) return;
    t->swipeTireAtLast1 = false;
    tutorial::LockTyre(tyre.Get(), true);
    // The second drag runs as a routine of its own on the tutorial, not nested in this callback.
    t->StartCoroutine(t->Swiping2());
  };
  d.who = kWho;
  co_await tutorial::DragDemonstration(std::move(d));
}

engine::Routine Tutorial2::Swiping2() {
  Ref<Tutorial2> self(this);
  tutorial::LockTyre(tutorial::TyreAt(1), true);
  // Tyre 1 now rests in slot 11 and stays put, while tyre 0 becomes the one to move.
  tutorial::LockTyre(tutorial::TyreAt(0), false);
  MoveHandToTyre(0);
  tutorial::StartOutlinePulse(tutorial::TyreAt(0), kPulseTyre0);
  tutorial::DragDemo d;
  d.hand = HandTransform();
  d.tyre = tutorial::TyreAt(0);
  d.slot = tutorial::SlotAt(kSlotForTyre0);
  d.slotLower = d.tyreLower = kLowered;
  d.keepGoing = [self] { return self && self->swipeTireAtLast2; };
  d.onPickUp = [self, tyre = d.tyre, slot = d.slot] {
    tutorial::StopOutlinePulse(tyre.Get(), kPulseTyre0);
    tutorial::OutlineOff(tyre.Get());
    if (self) self->swipeTireAtLast2 = true;
    tutorial::ShowSlotHighlight(slot.Get(), true);
    // Slot 9 opens only once tyre 0 is in hand.
    tutorial::LockTyreSlot(slot.Get(), false);
  };
  d.onPlacement = [self, tyre = d.tyre] {
    Tutorial2* t = self.Get();
    if (!t) return;
    t->swipeTireAtLast2 = false;
    tutorial::LockTyre(tyre.Get(), true);
    // No button click leads to the weight step: the second placement calls it directly.
    t->MoveHandOnWeight();
  };
  d.who = kWho;
  co_await tutorial::DragDemonstration(std::move(d));
}

void Tutorial2::MoveHandOnWeight() {
  if (isTutorialComplete()) return;
  tutorial::LockButton(ButtonOf(WeightBtn), false);
  tutorial::LockWeightSlots(true);
  tutorial::Glow(PlatformBtn, false);
  tutorial::Glow(WeightBtn, true);
  MoveHandToStop(NextTarget());
}

void Tutorial2::MoveHandOnTap() {
  if (isTutorialComplete()) return;
  tutorial::Glow(WeightBtn, false);
  // Hooks Go while it is still locked, so the first press that counts reaches Finisher.
  EventAdder();
  ShowGoHolder(true);
  ShowTapnHold(true);
  LockGo(false);
  // Reads the stop without advancing: after three NextTarget calls from 0, TargetIndex is already
  // 3, the Go area in a list of four.
  if (!TargetsForHand.empty())
    MoveHandToStop(TargetsForHand[size_t(std::clamp(TargetIndex, 0, int(TargetsForHand.size()) - 1))].Get(),
                   kBelowGo);
}

void Tutorial2::GoButtonActivator() {
  tutorial::Glow(WeightBtn, false);
  ShowTapnHold(true);
  LockGo(false);
}

void Tutorial2::EventAdder() {
  // A second weight click must not hook Go twice.
  if (m_hooked) return;
  Ref<Tutorial2> self(this);
  // Keeps the call's result, so when it is false a later weight click may try again.
  m_hooked = tutorial::AddGoPressHook(
      [self](const tutorial::GoEntry& entry) {
        if (Tutorial2* t = self.Get()) t->Finisher(entry);
      },
      kWho);
}

void Tutorial2::Finisher(const tutorial::GoEntry& entry) {
  ShowTapnHold(false);
  tutorial::ShowHand(HandTransform(), false);
  tutorial::ClearGoEntry(entry);
  tutorial::OutlineOff(tutorial::TyreAt(index1));
  TutorialComplete();
  StartCoroutine(Finisher2());
}

engine::Routine Tutorial2::Finisher2() {
  Ref<Tutorial2> self(this);
  co_await engine::WaitUntil([] {
    UIManager* hud = UIManager::Instance();
    return hud && hud->Taskbar && hud->Taskbar->TaskCompleteCount > 0;
  });
  // The wait can span a long stretch of driving, in which the tutorial may be destroyed.
  if (!self) co_return;
  tutorial::LockButton(DeleteBtn.Get(), false);
  tutorial::LockTyreSlots(false);
  tutorial::LockWeightSlots(false);
  tutorial::LockTyres(false);
}

GAPCAR_REFLECT(Tutorial2, engine::Behaviour) {
  t.Field("TargetsForHand", &Tutorial2::TargetsForHand);
  t.Field("TargetIndex", &Tutorial2::TargetIndex);
  t.Field("Hand", &Tutorial2::Hand);
  t.Field("GoBtn", &Tutorial2::GoBtn);
  t.Field("DeleteBtn", &Tutorial2::DeleteBtn);
  t.Field("TyreBtn", &Tutorial2::TyreBtn);
  t.Field("PlatformBtn", &Tutorial2::PlatformBtn);
  t.Field("WeightBtn", &Tutorial2::WeightBtn);
  t.Field("swipeTireAtLast1", &Tutorial2::swipeTireAtLast1);
  t.Field("swipeTireAtLast2", &Tutorial2::swipeTireAtLast2);
  t.Field("index1", &Tutorial2::index1);
  t.Method("MoveHandOnPlatform", &Tutorial2::MoveHandOnPlatform);
  t.Method("MoveHandOnWeight", &Tutorial2::MoveHandOnWeight);
  t.Method("MoveHandOnTap", &Tutorial2::MoveHandOnTap);
  t.Method("Swiper", &Tutorial2::Swiper);
  t.Method("GoButtonActivator", &Tutorial2::GoButtonActivator);
  t.Method("TutorialComplete", &Tutorial2::TutorialComplete);
}
