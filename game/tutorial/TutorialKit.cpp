/*
 * Moves the tutorial hand, locks and unlocks build controls, pulses tyre outlines and runs the
 * drag lesson. Both kinds of hand move go through one tween helper, which reads its aim again on
 * each update and tags the tween with the hand, so that a newer move or a hide can kill it. The
 * drag routine chains such moves and waits on a small shared state that their callbacks set.
 * Tyres, slots and the Go holder are found through the CarManager and UIManager instances, and the
 * lock helpers skip a null part.
 */
#include "game/tutorial/TutorialKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Outline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyreHighlight.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/ButtonGlowEffect.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"

namespace tutorial {

using engine::Vec2;
using engine::Vec3;

bool IsComplete(const char* key) { return engine::PlayerPrefs::GetInt(key) == 1; }

void MarkComplete(const char* key) { engine::PlayerPrefs::SetInt(key, 1); }

namespace {

// Asks the root canvas and falls back to 1 for a hand without a canvas, so that offsets then count
// as pixels. At a scale of 1.5 an offset of -200 units becomes -300 pixels.
float CanvasScaleOf(const engine::Transform* hand) {
  const engine::RectTransform* rect = engine::RectTransform::Of(hand->gameObject());
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (canvas) canvas = canvas->rootCanvas();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

/// The aim is read on every update: a target that moves meanwhile (a strip laid out again, a camera move) is
/// still where the hand ends.
engine::Tween StartMove(engine::Transform* hand, std::function<Vec2()> aim, const HandMove& move) {
  // The old move goes before the new one exists, so its onEnd runs now and cannot be taken for the
  // end of the new move.
  engine::DOKill(hand);
  engine::Ref<engine::Transform> ref(hand);
  // The start point is shared by the two lambdas below, because OnStart may replace it after the
  // update lambda has captured it.
  auto from = std::make_shared<Vec3>(hand->position());
  engine::Tween t = engine::DOVirtual::Float(0, 1, move.duration, [ref, aim, from](float k) {
    engine::Transform* h = ref.Get();
    if (!h) return;
    const Vec2 to = aim();
    // The aim takes its z from the start point, so the hand keeps its depth. From x = 100 to x =
    // 300, k = 0.5 gives 200.
    h->SetPosition(*from + (Vec3{to.x, to.y, from->z} - *from) * k);
  });
  // DOKill(hand) finds the tween by this target; without it two moves could pull at the same hand.
  t.SetTarget(hand);
  // A delayed move starts later than it is created. Reading the position again here avoids a jump
  // back to where the hand was at creation.
  t.OnStart([ref, from] {
    if (engine::Transform* h = ref.Get()) *from = h->position();
  });
  if (move.ease != engine::Ease::Unset) t.SetEase(move.ease);
  if (move.delay > 0) t.SetDelay(move.delay);
  // Tied to the kill and not to completion, so that a move cut short reports its end too.
  if (move.onEnd) t.OnKill(move.onEnd);
  return t;
}

}  // namespace

engine::Tween MoveHandTo(engine::Transform* hand, const engine::Transform* target, Vec2 canvasOffset,
                         const HandMove& move, const char* who) {
  if (!hand || !target) {
    spdlog::warn("{}: a hand move without {}", who, hand ? "a target" : "a hand");
    return {};
  }
  engine::Ref<engine::Transform> handRef(hand), targetRef(const_cast<engine::Transform*>(target));
  auto aim = [handRef, targetRef, canvasOffset]() -> Vec2 {
    const engine::Transform* t = targetRef.Get();
    const engine::Transform* h = handRef.Get();
    // With the target gone the aim is the hand's own position, so the hand is not drawn to the
    // screen origin.
    if (!t || !h) return h ? Vec2{h->position().x, h->position().y} : Vec2{};
    const Vec3 p = t->position();
    const float scale = CanvasScaleOf(h);
    return {p.x + canvasOffset.x * scale, p.y + canvasOffset.y * scale};
  };
  engine::Tween t = StartMove(hand, aim, move);
  // Resting on the control: the hand stays on it if the strip is laid out again, until the next move. It keeps to
  // the place of the target's parent (the button), not the target: a glowing button's zoom scales its children, and
  // a hand aimed some way off it would bob with the glow and never be seen at rest.
  t.OnComplete([handRef, targetRef, aim] {
    engine::Transform* h = handRef.Get();
    const engine::Transform* target = targetRef.Get();
    if (!h || !target) return;
    engine::Transform* holder = target->parent() ? target->parent() : const_cast<engine::Transform*>(target);
    engine::Ref<engine::Transform> placeRef(holder);
    const Vec2 to = aim();
    const Vec3 place = holder->position();
    const float scale = CanvasScaleOf(h);
    // With a target 30 pixels above its parent, a scale of 1.5 and an offset of -200, this is (30
    // - 300) / 1.5 = -180 units from the parent.
    const Vec2 offset = Vec2{to.x - place.x, to.y - place.y} / scale;  // canvas units: a resized screen keeps it
    // An endless loop used as a call per update; its value is ignored. It carries the hand as
    // target, so the next move or ShowHand(hand, false) ends it.
    engine::DOVirtual::Float(0, 1, 1, [handRef, placeRef, offset](float) {
      engine::Transform* x = handRef.Get();
      const engine::Transform* p = placeRef.Get();
      if (!x || !p) return;
      const Vec2 at = Vec2{p->position().x, p->position().y} + offset * CanvasScaleOf(x);
      x->SetPosition({at.x, at.y, x->position().z});
    }).SetLoops(-1).SetTarget(h);
  });
  return t;
}

Vec2 HandScreenPointOf(Vec3 world, float lowerBy) {
  const engine::Camera* cam = engine::Camera::main();
  // Without a main camera the answer is (0, 0), so callers that need a real point check for the
  // camera first, as MoveHandToWorld does.
  if (!cam) return {};
  Vec3 s = cam->WorldToScreenPoint(world - Vec3{0, lowerBy, 0});
  return {s.x, s.y};
}

engine::Tween MoveHandToWorld(engine::Transform* hand, Vec3 world, float lowerBy, const HandMove& move,
                              const char* who) {
  if (!hand || !engine::Camera::main()) {
    spdlog::warn("{}: a hand move to a 3D point without {}", who, hand ? "a main camera" : "a hand");
    return {};
  }
  // The world point is fixed at the call while the camera is read on each update: the hand allows
  // for a camera move but not for a moving object. Unlike MoveHandTo, it does not keep following
  // after arrival.
  return StartMove(hand, [world, lowerBy] { return HandScreenPointOf(world, lowerBy); }, move);
}

void ShowHand(engine::Transform* hand, bool shown) {
  if (!hand) return;
  // This also runs the move's onEnd and stops the resting loop, which would otherwise go on
  // placing a hidden hand. Showing the hand leaves a running move alone.
  if (!shown) engine::DOKill(hand);
  hand->gameObject()->SetActive(shown);
}

void LockTyre(Tyre* tyre, bool locked) {
  if (tyre) tyre->SetEnabled(!locked);
}

void LockTyreSlot(TyrePosition* slot, bool locked) {
  if (!slot) return;
  if (auto* box = slot->GetComponent<engine::BoxCollider>()) box->SetEnabled(!locked);
}

void LockWeightSlot(WeightPosition* slot, bool locked) {
  if (!slot) return;
  if (auto* box = slot->GetComponent<engine::BoxCollider>()) box->SetEnabled(!locked);
}

void LockButton(engine::Selectable* button, bool locked) {
  if (button) button->SetInteractable(!locked);
}

void ShowSlotHighlight(TyrePosition* slot, bool shown) {
  if (TyreHighlight* h = slot ? slot->TyreHighlight.Get() : nullptr) h->gameObject()->SetActive(shown);
}

void HideObject(engine::GameObject* go, bool hidden) {
  if (go) go->SetActive(!hidden);
}

engine::Tween StartOutlinePulse(Tyre* tyre, int id) {
  engine::Outline* outline = tyre ? tyre->GetComponent<engine::Outline>() : nullptr;
  if (!outline) return {};
  if (CarManager* car = CarManager::Instance()) car->ObjSelected(outline);
  else outline->SetEnabled(true);
  // The yoyo swings between the starting width and 10, so a pulse started at width 6 would never
  // shrink to nothing.
  outline->OutlineWidth = 0;
  return engine::DOOutlineWidth(outline, 10.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo).SetId(id);
}

void StopOutlinePulse(Tyre* tyre, int id) {
  // Killed before the width is set, since a live pulse would overwrite the 6 on its next update.
  // The pulse stops even when the tyre is null.
  engine::DOTween::Kill(id);
  if (engine::Outline* outline = tyre ? tyre->GetComponent<engine::Outline>() : nullptr) outline->OutlineWidth = 6;
}

void OutlineOff(Tyre* tyre) {
  if (engine::Outline* outline = tyre ? tyre->GetComponent<engine::Outline>() : nullptr) outline->SetEnabled(false);
}

bool AddGoPressHook(std::function<void(const GoEntry&)> finisher, const char* who) {
  UIManager* hud = UIManager::Instance();
  GoButtonHolder* holder = hud ? hud->goButtonHolder.Get() : nullptr;
  if (!holder) {
    spdlog::warn("{}: no Go holder on the HUD for the Go press hook", who);
    return false;
  }
  auto* trigger = holder->gameObject()->AddComponent<engine::EventTrigger>();
  GoEntry entry = trigger->AddEntry(engine::EventTriggerType::PointerDown);
  // The entry owns its callback, so a strong pointer captured in the listener would form a cycle
  // and keep the entry alive.
  std::weak_ptr<engine::EventTrigger::Entry> weak = entry;
  entry->callback.AddListener([weak, finisher = std::move(finisher)](engine::PointerEventData&) {
    GoEntry e = weak.lock();
    if (!e) return;
    // Cleared before the call, so the finisher runs once even if it presses Go itself.
    auto keep = finisher;
    // Removing the listeners can destroy this lambda along with its captured finisher, so from
    // here on only the locals e and keep are used.
    ClearGoEntry(e);
    keep(e);
  });
  return true;
}

void ClearGoEntry(const GoEntry& entry) {
  if (entry) entry->callback.RemoveAllListeners();
}

namespace {

/// Shared between the routine and the hand moves' callbacks, which may outlive it.
struct CycleState {
  bool CycleComplete = false;
  // True once the move back to the tyre has handed over to the swipe to the slot, so that the end
  // of the first does not end the cycle.
  bool chained = false;
};

void MoveToSlot(const DragDemo& d, const std::shared_ptr<CycleState>& state) {
  TyrePosition* slot = d.slot.Get();
  HandMove m{0.6f, engine::Ease::OutBounce, 0, [state] { state->CycleComplete = true; }};
  // A move that could not start never calls onEnd, so the flag is set by hand; otherwise the
  // routine would wait forever.
  if (!slot || !MoveHandToWorld(d.hand.Get(), slot->transform()->position(), d.slotLower, m, d.who))
    state->CycleComplete = true;
}

}  // namespace

engine::Routine DragDemonstration(DragDemo d) {
  // A destroyed tyre ends this wait too, and the check after it then ends the routine before
  // onPickUp runs.
  co_await engine::WaitUntil([tyre = d.tyre] {
    const Tyre* t = tyre.Get();
    const engine::CapsuleCollider* cap = t ? t->capCol.Get() : nullptr;
    return !t || (cap && cap->isTrigger());
  });
  if (!d.tyre || !d.slot) co_return;
  if (d.onPickUp) d.onPickUp();
  // The first cycle only swipes to the slot and takes 0.6 s. Later cycles return to the tyre
  // first, which makes 0.6 + 0.6 = 1.2 s.
  bool ignoredFirstTime = false;
  for (;;) {
    Tyre* tyre = d.tyre.Get();
    if (!tyre || !d.slot) co_return;
    // Checked only between cycles, so a placement made in the middle of a swipe is noticed when
    // that swipe ends.
    if (tyre->currentTyrePos.Get() == d.slot.Get()) {
      if (d.onPlacement) d.onPlacement();
      co_return;
    }
    // A fresh state per cycle: a late callback of an earlier cycle's move cannot end this one.
    auto state = std::make_shared<CycleState>();
    if (!ignoredFirstTime) {
      ignoredFirstTime = true;
      MoveToSlot(d, state);
    } else {
      HandMove back{0.6f, engine::Ease::OutSine, 0, {}};
      // The swipe back to the slot follows only a move that reached the tyre; a newer move ends the cycle.
      back.onEnd = [state] {
        if (!state->chained) state->CycleComplete = true;
      };
      engine::Tween t = MoveHandToWorld(d.hand.Get(), tyre->transform()->position(), d.tyreLower, back, d.who);
      if (!t) {
        state->CycleComplete = true;
      } else {
        t.OnComplete([d, state] {
          if (d.keepGoing && d.keepGoing()) {
            // Must be set before MoveToSlot, whose new move kills this tween and so runs
            // back.onEnd. In the other order that callback would end the cycle while the swipe is
            // still running.
            state->chained = true;
            MoveToSlot(d, state);
          }
        });
      }
    }
    auto cycleEnded = [state] { return state->CycleComplete; };  // named: see WaitUntil
    co_await engine::WaitUntil(cycleEnded);
  }
}

}  // namespace tutorial

namespace tutorial {

Tyre* TyreAt(int n) {
  const CarManager* hub = CarManager::Instance();
  return hub && n >= 0 && n < int(hub->ActiveTyres.size()) ? hub->ActiveTyres[size_t(n)].Get() : nullptr;
}

TyrePosition* SlotAt(int n) {
  const CarManager* hub = CarManager::Instance();
  return hub && n >= 0 && n < int(hub->TyrePositions.size()) ? hub->TyrePositions[size_t(n)].Get() : nullptr;
}

// The default of -1 matches no index, so every slot is switched.
void LockTyreSlots(bool locked, int except) {
  if (const CarManager* hub = CarManager::Instance())
    for (size_t i = 0; i < hub->TyrePositions.size(); ++i)
      if (int(i) != except) LockTyreSlot(hub->TyrePositions[i].Get(), locked);
}

void LockWeightSlots(bool locked) {
  if (const CarManager* hub = CarManager::Instance())
    for (const engine::Ref<WeightPosition>& w : hub->WeightPositions) LockWeightSlot(w.Get(), locked);
}

// Reaches only the tyres mounted at the moment of the call; one added later keeps its own state
// until it is locked itself.
void LockTyres(bool locked) {
  if (const CarManager* hub = CarManager::Instance())
    for (const engine::Ref<Tyre>& t : hub->ActiveTyres) LockTyre(t.Get(), locked);
}

void Glow(const engine::Ref<ButtonGlowEffect>& glow, bool on) {
  if (ButtonGlowEffect* g = glow.Get()) on ? g->StartEffect() : g->StopEffect();
}

}  // namespace tutorial
