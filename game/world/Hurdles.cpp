/*
 * Runs a hurdle's tween list and its response to the car. Starter launches one TweenRoutine per
 * entry; each waits out its first delay, builds a looping sequence through Loop and later raises
 * the entry's OnComplete. m_pendingStarts and m_sequences together tell IsPlaying whether a run is
 * under way, which is what blocks a second start. OnCollisionEnter can act as a button, as a touch
 * failer or as both, in that order.
 */
#include "game/world/Hurdles.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Handheld.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"

GAPCAR_REFLECT(Hurdles, engine::Behaviour) {
  t.Field("PlayOnCall", &Hurdles::PlayOnCall);
  t.Field("isButton", &Hurdles::isButton);
  t.Field("CarStopper", &Hurdles::CarStopper);
  t.Field("TouchFailer", &Hurdles::TouchFailer);
  t.Field("isReverseForce", &Hurdles::isReverseForce);
  t.Field("isPendulum", &Hurdles::isPendulum);
  t.Field("_Tweens", &Hurdles::_Tweens);
  t.Field("_ConnectedHurdles", &Hurdles::_ConnectedHurdles);
  t.Field("_MeshRenderer", &Hurdles::_MeshRenderer);
  t.Field("GreenMaterial", &Hurdles::GreenMaterial);
  t.Method("Starter", &Hurdles::Starter);
  t.Method("ConnectedStarters", &Hurdles::ConnectedStarters);
}

namespace {

constexpr float kPush = 7500.0f;
constexpr float kRearmSeconds = 0.25f;
constexpr float kFallDelay = 0.5f;

}  // namespace

void Hurdles::Start() {
  if (!PlayOnCall) Starter();
}

// Routines end with the object (not with the component alone); the delays they were waiting out end with them.
void Hurdles::OnDisable() {
  if (!gameObject()->activeInHierarchy()) m_pendingStarts = 0;
}

bool Hurdles::IsPlaying() const {
  // During delayFirstTime no sequence exists yet; without this count the hurdle would look idle
  // and a second Starter would launch the list twice.
  if (m_pendingStarts > 0) return true;
  for (const engine::Sequence& s : m_sequences)
    if (s.IsActive()) return true;
  return false;
}

void Hurdles::Starter() {
  if (IsPlaying()) return;
  // Past the guard the list holds only handles of sequences that are no longer active.
  m_sequences.clear();
  for (size_t i = 0; i < _Tweens.size(); ++i) {
    // An inactive hurdle refuses the routine: nothing is then pending, and a later start still plays.
    if (StartCoroutine(TweenRoutine(i))) ++m_pendingStarts;
  }
}

void Hurdles::ConnectedStarters() {
  // Each connected hurdle applies its own IsPlaying guard, so those already moving are left alone.
  for (const engine::Ref<Hurdles>& h : _ConnectedHurdles)
    if (Hurdles* hurdle = h.Get()) hurdle->Starter();
}

engine::Routine Hurdles::TweenRoutine(size_t index) {
  if (_Tweens[index].delayFirstTime > 0) co_await engine::WaitForSeconds(_Tweens[index].delayFirstTime);
  // From here the sequence built below takes over from the count in keeping IsPlaying true.
  --m_pendingStarts;
  // The entry is looked up by index after each wait instead of keeping a reference across it,
  // which would dangle if the vector reallocated meanwhile.
  const ::_Tweens& entry = _Tweens[index];
  switch (entry._TweenType) {
    case ::_TweenType::localMove: Tween_localMove(entry); break;
    case ::_TweenType::localRotate: Tween_localRotate(entry); break;
    case ::_TweenType::localScale: Tween_localScale(entry); break;
  }
  // This wait leaves out delay1. With delayFirstTime 1, delay1 0.5 and _duration 2, the event
  // comes 3 s after the start, while the first motion ends at 3.5 s. It is raised once per start,
  // not once per loop.
  co_await engine::WaitForSeconds(_Tweens[index]._duration);
  _Tweens[index].OnComplete.Invoke();
}

void Hurdles::Loop(engine::Tween tween, const ::_Tweens& t) {
  engine::Sequence s = engine::DOTween::Sequence();
  // Both delays are part of the loop: delay1 0.5, _duration 2 and delay2 1 make each pass 3.5 s
  // long.
  s.Append(tween.SetDelay(t.delay1).SetEase(t._EaseType)).AppendInterval(t.delay2);
  // A collider it moves must meet the car on the same step at every frame rate.
  s.SetLoops(t.LoopCount, t._LoopType).SetUpdate(engine::UpdateType::Fixed).SetTarget(this);
  m_sequences.push_back(s);
}

void Hurdles::Tween_localMove(const ::_Tweens& t) { Loop(engine::DOLocalMove(transform(), t._value, t._duration), t); }

void Hurdles::Tween_localRotate(const ::_Tweens& t) {
  Loop(engine::DOLocalRotate(transform(), t._value, t._duration, engine::RotateMode::Fast), t);
}

void Hurdles::Tween_localScale(const ::_Tweens& t) { Loop(engine::DOScale(transform(), t._value, t._duration), t); }

void Hurdles::OnCollisionEnter(const engine::Collision& c) {
  CarManager* hub = CarManager::Instance();
  if (!hub || c.gameObject != hub->gameObject()) return;
  if (isButton) {
    if (engine::Renderer* r = _MeshRenderer.Get(); r && GreenMaterial) r->SetMaterial(GreenMaterial);
    CarStopper = false;
    Starter();
  }
  if (!TouchFailer) return;
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(SoundType::Hit)) a->Play();
  // Disarmed at once, so that further contacts of the same hit do not repeat the sound, the push
  // and the fall.
  TouchFailer = false;
  StartCoroutine(Rearm());
  if (engine::Camera* cam = engine::Camera::main())
    if (engine::Transform* rig = cam->transform()->parent())
      engine::DOShakePosition(rig, 0.5f, 0.5f, 10, 90.0f, false, true);
  hub->isNotFreezingPosZ = true;
  hub->RigidbodyConstraintDisabler();
  const float nz = c.contactCount() > 0 ? c.contacts[0].normal.z : 0.0f;
  // A pendulum pushes with full force and takes only the direction from the normal: nz 0.2 gives
  // -7500, nz 0 or below gives +7500. Other hurdles scale the force by nz: -0.5 gives +3750, or
  // -3750 with isReverseForce. With no contact point nz is 0, so only a pendulum still pushes.
  const float s = isPendulum ? (nz > 0 ? -kPush : kPush) : (isReverseForce ? kPush : -kPush) * nz;
  if (engine::Rigidbody* body = hub->Body()) body->AddRelativeForce(engine::Vec3{0, 0, 1} * s);
  engine::Handheld::Vibrate();
  // The fall is delayed so that the push can move the car first.
  hub->Invoke("Falling", kFallDelay);
}

// Started only from a hit on an armed hurdle, so it never arms one that was set harmless.
engine::Routine Hurdles::Rearm() {
  co_await engine::WaitForSeconds(kRearmSeconds);
  TouchFailer = true;
}
