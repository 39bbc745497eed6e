/*
 * Turns fields set in content into one live tween and steers it afterwards. Build picks the tween
 * from animationType and adds timing, callbacks and link; CreateTween stores the result in
 * m_tween, and the play, pause, rewind and kill calls work on that handle. Build copies end value,
 * duration and the like into the tween, so a later change to them shows only after a rebuild such
 * as RecreateTween. The reflection block at the end exposes the fields and controls by name.
 */
#include "engine/tween/DOTweenAnimation.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenTargets.h"

namespace engine {

// Returns an inactive Tween for None, for a missing component and when the shortcut yields no
// active tween, so m_tween can still be inactive after CreateTween.
Tween DOTweenAnimation::Build() {
  GameObject* go = target.Get() ? target.Get() : gameObject();
  Transform* tr = go->transform();
  // m_reported stays set for the component's lifetime: after the first report, later builds return
  // the inactive tween without logging, even with another animationType or target.
  auto missing = [&](const char* what) {
    if (!m_reported)
      spdlog::error("{}: DOTweenAnimation {} needs {} on \"{}\"; it does nothing", gameObject()->Path(),
                    EnumToString(animationType), what, go->Path());
    m_reported = true;
    return Tween{};
  };
  using A = AnimationType;
  Tween t;
  // Cleared for punches and shakes, where endValueV3 is an offset or a strength and not a value to
  // reach; isFrom and isRelative are then ignored.
  bool valueTween = true;
  switch (animationType) {
    case A::None:
      return {};
    case A::Move:
      t = DOMove(tr, endValueV3, duration, snapping);
      break;
    case A::LocalMove:
      t = DOLocalMove(tr, endValueV3, duration, snapping);
      break;
    case A::Rotate:
      t = DORotate(tr, endValueV3, duration, rotateMode);
      break;
    case A::LocalRotate:
      t = DOLocalRotate(tr, endValueV3, duration, rotateMode);
      break;
    case A::Scale:
      t = DOScale(tr, useFloatForScale ? Vec3{endValueFloat, endValueFloat, endValueFloat} : endValueV3, duration);
      break;
    case A::Color:
    case A::Fade: {
      Component* owner = nullptr;
      const TweenColorProperty* p = TweenTargets::FindColor(go, &owner);
      if (!p) return missing("a component with a colour");
      // The lambdas outlive this call, so they copy both pointers. SetTarget(owner) below ends the
      // tween with the component, which keeps them from using a dead owner.
      auto get = [p, owner] { return p->get(owner); };
      auto set = [p, owner](engine::Color c) { p->set(owner, c); };
      t = animationType == A::Color ? DOTween::To(get, set, endValueColor, duration)
                                    : DOTween::ToAlpha(get, set, endValueFloat, duration);
      t.SetTarget(owner);
      break;
    }
    case A::FillAmount:
    case A::Float: {
      // FillAmount is a Float tween with a fixed property name; `property` is ignored for it.
      std::string name = animationType == A::FillAmount ? "fillAmount" : property;
      Component* owner = nullptr;
      const TweenFloatProperty* p = TweenTargets::FindFloat(go, name, &owner);
      if (!p) return missing(("a component with the number property \"" + name + "\"").c_str());
      t = DOTween::To([p, owner] { return p->get(owner); }, [p, owner](float v) { p->set(owner, v); }, endValueFloat,
                      duration);
      t.SetTarget(owner);
      break;
    }
    case A::PunchPosition:
      t = DOPunchPosition(tr, endValueV3, duration, vibrato, elasticity, snapping);
      valueTween = false;
      break;
    case A::PunchRotation:
      t = DOPunchRotation(tr, endValueV3, duration, vibrato, elasticity);
      valueTween = false;
      break;
    case A::PunchScale:
      t = DOPunchScale(tr, endValueV3, duration, vibrato, elasticity);
      valueTween = false;
      break;
    case A::ShakePosition:
      t = DOShakePosition(tr, duration, endValueV3, vibrato, randomness, snapping, fadeOut);
      valueTween = false;
      break;
    case A::ShakeRotation:
      t = DOShakeRotation(tr, duration, endValueV3, vibrato, randomness, fadeOut);
      valueTween = false;
      break;
    case A::ShakeScale:
      t = DOShakeScale(tr, duration, endValueV3, vibrato, randomness, fadeOut);
      valueTween = false;
      break;
  }
  if (!t.IsActive()) return {};
  t.SetDelay(delay)
      ->SetEase(easeType)
      ->SetLoops(loops, loopType)
      ->SetUpdate(updateType, isIndependentUpdate)
      ->SetAutoKill(autoKill)
      ->SetLink(this);
  if (!id.empty()) t.SetId(id);
  // The callbacks look the component up on each call instead of holding `this`, so one that fires
  // after it is gone does nothing. Events are read at that moment, so listeners changed after
  // Build still count.
  Ref<DOTweenAnimation> self(this);
  t.OnStart([self] {
    if (auto* a = self.Get()) a->onStart.Invoke();
  });
  t.OnStepComplete([self] {
    if (auto* a = self.Get()) a->onStepComplete.Invoke();
  });
  t.OnComplete([self] {
    if (auto* a = self.Get()) a->onComplete.Invoke();
  });
  if (valueTween) {
    // With both flags set, From(true) carries the relative flag and SetRelative is not called.
    if (isFrom)
      t.From(isRelative);
    else if (isRelative)
      t.SetRelative();
  }
  return t;
}

// A live tween that is kept is left entirely as it was: andPlay neither resumes nor pauses it.
// When regenerating, the old one is killed first so that two tweens don't drive the same value.
void DOTweenAnimation::CreateTween(bool regenerateIfExists, bool andPlay) {
  if (m_tween.IsActive()) {
    if (!regenerateIfExists) return;
    m_tween.Kill();
  }
  m_tween = Build();
  if (!andPlay) m_tween.Pause();
}

// autoPlay decides, not the old tween's state: with autoPlay off, rebuilding a playing tween
// leaves the new one paused.
void DOTweenAnimation::RecreateTween() { CreateTween(true, autoPlay); }

// A rebuild here plays whatever autoPlay says. A live tween needs the explicit Play, since
// CreateTween(false, true) would return without resuming it.
void DOTweenAnimation::DOPlay() {
  if (!m_tween.IsActive())
    CreateTween(false, true);
  else
    m_tween.Play();
}
// Unlike DOPlay and DORestart, this and the other plain forwards don't build a tween when none is
// active.
void DOTweenAnimation::DOPause() { m_tween.Pause(); }
void DOTweenAnimation::DOTogglePause() { m_tween.TogglePause(); }
// A rebuilt tween reads its start value anew: after a LocalMove from y = 0 to y = 2 has finished
// and been killed, the new one starts at 2, not 0.
void DOTweenAnimation::DORestart() {
  if (!m_tween.IsActive())
    CreateTween(false, true);
  else
    m_tween.Restart();
}
void DOTweenAnimation::DORewind() { m_tween.Rewind(); }
void DOTweenAnimation::DOComplete() { m_tween.Complete(); }
void DOTweenAnimation::DOKill() { m_tween.Kill(); }

// Passing false keeps a tween that an earlier DOPlay or CreateTween call already made.
void DOTweenAnimation::Awake() { CreateTween(false, autoPlay); }
void DOTweenAnimation::OnDestroy() { m_tween.Kill(); }

// Content refers to these strings, so renaming one breaks existing data even though the code still
// compiles. m_tween and m_reported are runtime state and stay out.
GAPCAR_REFLECT(engine::DOTweenAnimation, engine::Behaviour) {
  t.Field("target", &DOTweenAnimation::target);
  t.Field("animationType", &DOTweenAnimation::animationType);
  t.Field("endValueV3", &DOTweenAnimation::endValueV3);
  t.Field("endValueFloat", &DOTweenAnimation::endValueFloat);
  t.Field("endValueColor", &DOTweenAnimation::endValueColor);
  t.Field("useFloatForScale", &DOTweenAnimation::useFloatForScale);
  t.Field("property", &DOTweenAnimation::property);
  t.Field("duration", &DOTweenAnimation::duration);
  t.Field("delay", &DOTweenAnimation::delay);
  t.Field("easeType", &DOTweenAnimation::easeType);
  t.Field("loops", &DOTweenAnimation::loops);
  t.Field("loopType", &DOTweenAnimation::loopType);
  t.Field("id", &DOTweenAnimation::id);
  t.Field("isRelative", &DOTweenAnimation::isRelative);
  t.Field("isFrom", &DOTweenAnimation::isFrom);
  t.Field("isIndependentUpdate", &DOTweenAnimation::isIndependentUpdate);
  t.Field("updateType", &DOTweenAnimation::updateType);
  t.Field("autoPlay", &DOTweenAnimation::autoPlay);
  t.Field("autoKill", &DOTweenAnimation::autoKill);
  t.Field("rotateMode", &DOTweenAnimation::rotateMode);
  t.Field("vibrato", &DOTweenAnimation::vibrato);
  t.Field("elasticity", &DOTweenAnimation::elasticity);
  t.Field("randomness", &DOTweenAnimation::randomness);
  t.Field("snapping", &DOTweenAnimation::snapping);
  t.Field("fadeOut", &DOTweenAnimation::fadeOut);
  t.Field("onStart", &DOTweenAnimation::onStart);
  t.Field("onStepComplete", &DOTweenAnimation::onStepComplete);
  t.Field("onComplete", &DOTweenAnimation::onComplete);
  // These take no arguments, so an event can call them by name; CreateTween, which has parameters,
  // is reached through RecreateTween.
  t.Method("DOPlay", &DOTweenAnimation::DOPlay);
  t.Method("DOPause", &DOTweenAnimation::DOPause);
  t.Method("DOTogglePause", &DOTweenAnimation::DOTogglePause);
  t.Method("DORestart", &DOTweenAnimation::DORestart);
  t.Method("DORewind", &DOTweenAnimation::DORewind);
  t.Method("DOComplete", &DOTweenAnimation::DOComplete);
  t.Method("DOKill", &DOTweenAnimation::DOKill);
  t.Method("RecreateTween", &DOTweenAnimation::RecreateTween);
}

}  // namespace engine
