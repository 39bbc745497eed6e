/*
 * Turns press and release events into car movement, motor sounds, smoke and camera damping.
 * OnPointerDown and PointerUpFunc set PointerDownBool, and Update reads it each frame to write the
 * hub's MoveBool once GoBool is set. The first press goes through hub->Go and the motor start
 * sound; later presses go straight to the running sound. The once flags keep per-frame code from
 * repeating its one-time effects.
 */
#include "game/ui/GoButtonHolder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Outline.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/UIManager.h"

using engine::Ref;

GAPCAR_REFLECT(GoButtonHolder, engine::Behaviour) {
  t.Field("PointerDownBool", &GoButtonHolder::PointerDownBool);
  t.Field("ReArrangementAreaBool", &GoButtonHolder::ReArrangementAreaBool);
  t.Field("onceDone2", &GoButtonHolder::onceDone2);
  t.Field("onceDone3", &GoButtonHolder::onceDone3);
  t.Field("firstTime", &GoButtonHolder::firstTime);
  t.Method("PointerUpFunc", &GoButtonHolder::PointerUpFunc);
  t.Method("PointerDownDisabler", &GoButtonHolder::PointerDownDisabler);
  t.Method("ButtonBGHider", &GoButtonHolder::ButtonBGHider);
  t.Method("MotorStarted", &GoButtonHolder::MotorStarted);
  t.Method("MotorRunningPlay", &GoButtonHolder::MotorRunningPlay);
}

namespace {

engine::AudioSource* Sound(SoundType t) {
  SoundsManager* s = SoundsManager::Instance();
  return s ? s->Sound(t) : nullptr;
}

void Play(SoundType t) {
  if (engine::AudioSource* a = Sound(t)) a->Play();
}

void Stop(SoundType t) {
  if (engine::AudioSource* a = Sound(t)) a->Stop();
}

// Called every held frame while a tyre touches the ground, so it starts the effect only if it is
// not already emitting.
void ShowSmoke(const Ref<engine::ParticleSystem>& smoke) {
  engine::ParticleSystem* ps = smoke.Get();
  if (!ps) return;
  if (!ps->gameObject()->activeSelf()) ps->gameObject()->SetActive(true);
  if (!ps->isEmitting()) ps->Play();
}

// Works over several frames: the first call stops emission, and a later one deactivates the object
// when the last particle is gone. Deactivating at once would cut off the visible smoke.
void HideSmoke(const Ref<engine::ParticleSystem>& smoke) {
  engine::ParticleSystem* ps = smoke.Get();
  if (!ps || !ps->gameObject()->activeSelf()) return;
  if (ps->isEmitting()) ps->Stop();
  if (ps->particleCount() == 0) ps->gameObject()->SetActive(false);
}

}  // namespace

void GoButtonHolder::OnPointerDown(engine::PointerEventData&) {
  if (!enabled()) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  hub->TyrePosCalculator(false);
  for (const Ref<engine::ParticleSystem>* smoke : {&hub->ParticleEffectSmokeLeft, &hub->ParticleEffectSmokeRight})
    if (engine::ParticleSystem* ps = smoke->Get()) ps->gameObject()->SetActive(false);
  if (firstTime) {
    Stop(SoundType::MotorHold);
    Play(SoundType::MotorRunning);
  } else {
    // Later presses take the other branch, so the drive is started once.
    firstTime = true;
    hub->Go();
    MotorStarted();
  }
  if (engine::Outline* outline = hub->currentOutlinedObj.Get()) outline->SetEnabled(false);
  PointerDownBool = true;
}

void GoButtonHolder::OnPointerUp(engine::PointerEventData&) {
  if (!enabled()) return;
  PointerUpFunc();
}

void GoButtonHolder::PointerUpFunc() {
  if (CarManager* hub = CarManager::Instance()) hub->TyrePosCalculatorBool = false;
  PointerDownBool = false;
  // A release during the start sound must cancel the pending call, or the running sound would
  // begin with the control up.
  CancelInvoke("MotorRunningPlay");
  Stop(SoundType::MotorStarted);
  Stop(SoundType::MotorRunning);
  Play(SoundType::MotorHold);
}

void GoButtonHolder::OnDisable() {
  CarManager* hub = CarManager::Instance();
  if (!hub || !hub->MainCam) return;
  PointerUpFunc();
  // Update no longer runs on a disabled component, so the emission is stopped here directly.
  for (const Ref<engine::ParticleSystem>* smoke : {&hub->ParticleEffectSmokeLeft, &hub->ParticleEffectSmokeRight})
    if (engine::ParticleSystem* ps = smoke->Get()) ps->Stop();
}

void GoButtonHolder::MotorStarted() {
  Play(SoundType::MotorStarted);
  engine::AudioSource* start = Sound(SoundType::MotorStarted);
  // A 2 s start clip delays the running sound by 2 s; a missing source or clip gives a delay of 0.
  const float length = start && start->clip ? start->clip->length() : 0.0f;
  Invoke("MotorRunningPlay", length);
}

void GoButtonHolder::MotorRunningPlay() { Play(SoundType::MotorRunning); }

void GoButtonHolder::PointerDownDisabler() {
  if (CarManager* hub = CarManager::Instance()) hub->MoveBool = false;
  PointerDownBool = false;
}

void GoButtonHolder::ButtonBGHider() {
  if (UIManager* hud = UIManager::Instance())
    if (hud->ButtonsBG) hud->ButtonsBG->gameObject()->SetActive(false);
}

void GoButtonHolder::Update() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  // Before the drive starts, the control moves nothing and leftover smoke is cleared.
  if (!hub->GoBool) {
    HideSmoke(hub->ParticleEffectSmokeLeft);
    HideSmoke(hub->ParticleEffectSmokeRight);
    return;
  }
  if (ReArrangementAreaBool) {
    // Rearms the strip shrink for the next drive-off.
    m_stripShrunk = false;
    return;
  }
  UIManager* hud = UIManager::Instance();
  CameraFollower* cam = hub->MainCam.Get();
  if (PointerDownBool) {
    onceDone2 = false;
    if (hub->TyreTouchingGround) {
      ShowSmoke(hub->ParticleEffectSmokeLeft);
      ShowSmoke(hub->ParticleEffectSmokeRight);
    }
    hub->MoveBool = true;
    // Inside a rearrangement area the car still moves, but the strip and camera offset steps below
    // are skipped.
    if (!hub->OutsideRearrangementArea) {
      if (cam) cam->Damping = 100;
      return;
    }
    if (cam) cam->Damping = 30;
    engine::Transform* car = hub->transform();
    const float x = car->localPosition().x;
    if (x > 0.6f && hud && !m_stripShrunk) {
      // Once per drive-off: the shrink tweens would otherwise restart every frame.
      m_stripShrunk = true;
      hud->UIelementScaleDecreaser();
    }
    // The camera offset changes once, past x = 0.3, and the strip shrinks past 0.6: at x = 0.5 the
    // first has happened and the second has not.
    if (x > 0.3f) {
      if (!onceDone3) {
        onceDone3 = true;
        if (cam) {
          cam->Damping = 30;
          cam->OffsetDecreaser2();
        }
      }
      return;
    }
    // Near the start of its positioner the car gets damping 100, replacing the 30 set above.
    if (cam && car->parent() == hub->CarPositioner.Get() && x < 0.3f) cam->Damping = 100;
    return;
  }
  CancelInvoke("ButtonBGHider");
  // The hint's scale tween starts in the first released frame; a held frame clears the flag for
  // the next release.
  if (!onceDone2) {
    onceDone2 = true;
    if (hud)
      if (engine::Transform* hint = hud->TapnHold.Get()) {
        hint->gameObject()->SetActive(true);
        engine::DOScale(hint, 1.0f, 0.3f);
      }
  }
  // A release normally stops the car, but it keeps moving for as long as the hub reports that it
  // is rolling into a rearrangement area.
  hub->MoveBool = hub->RollingIntoRearrangement();
  HideSmoke(hub->ParticleEffectSmokeRight);
  HideSmoke(hub->ParticleEffectSmokeLeft);
}
