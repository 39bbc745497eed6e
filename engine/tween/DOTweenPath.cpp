/*
 * Builds a path tween from the component's fields and keeps its handle in m_tween, which the play,
 * pause, restart, rewind, complete and kill calls all drive. Awake makes the first tween, and
 * DOPlay and DORestart make a new one whenever the handle is no longer active. Create is where the
 * waypoints and settings are handed over and where the three content events are hooked up.
 */
#include "engine/tween/DOTweenPath.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace engine {

void DOTweenPath::Create(bool andPlay) {
  // The old tween goes first, so that two tweens never drive the same transform at once.
  m_tween.Kill();
  if (wps.empty()) {
    spdlog::error("{}: DOTweenPath has no waypoints; it does nothing", gameObject()->Path());
    m_tween = {};
    return;
  }
  Tween t = isLocal ? DOLocalPath(transform(), wps, duration, pathType, orientToPath)
                    : DOPath(transform(), wps, duration, pathType, orientToPath);
  t.SetDelay(delay)
      ->SetEase(easeType)
      ->SetLoops(loops, loopType)
      ->SetUpdate(updateType, isIndependentUpdate)
      ->SetAutoKill(autoKill)
      ->SetRelative(relative)
      ->SetLink(this);
  if (!id.empty()) t.SetId(id);
  // The callbacks reach the component through a Ref and do nothing when Get returns null; a raw
  // this could dangle if one ran after the component was gone.
  Ref<DOTweenPath> self(this);
  t.OnStart([self] {
    if (auto* p = self.Get()) p->onStart.Invoke();
  });
  t.OnStepComplete([self] {
    if (auto* p = self.Get()) p->onStepComplete.Invoke();
  });
  t.OnComplete([self] {
    if (auto* p = self.Get()) p->onComplete.Invoke();
  });
  // With autoPlay off, the tween still exists but is paused, so a later DOPlay resumes it instead
  // of building another.
  if (!andPlay) t.Pause();
  m_tween = t;
}

void DOTweenPath::DOPlay() {
  // With autoKill on, a finished run is no longer active, so playing again goes through Create.
  if (!m_tween.IsActive())
    Create(true);
  else
    m_tween.Play();
}
void DOTweenPath::DOPause() { m_tween.Pause(); }
void DOTweenPath::DORestart() {
  if (!m_tween.IsActive())
    Create(true);
  else
    m_tween.Restart();
}
void DOTweenPath::DORewind() { m_tween.Rewind(); }
void DOTweenPath::DOComplete() { m_tween.Complete(); }
void DOTweenPath::DOKill() { m_tween.Kill(); }

void DOTweenPath::Awake() { Create(autoPlay); }
void DOTweenPath::OnDestroy() { m_tween.Kill(); }

GAPCAR_REFLECT(engine::DOTweenPath, engine::Behaviour) {
  t.Field("wps", &DOTweenPath::wps);
  t.Field("duration", &DOTweenPath::duration);
  t.Field("delay", &DOTweenPath::delay);
  t.Field("easeType", &DOTweenPath::easeType);
  t.Field("pathType", &DOTweenPath::pathType);
  t.Field("loops", &DOTweenPath::loops);
  t.Field("loopType", &DOTweenPath::loopType);
  t.Field("id", &DOTweenPath::id);
  t.Field("isLocal", &DOTweenPath::isLocal);
  t.Field("relative", &DOTweenPath::relative);
  t.Field("orientToPath", &DOTweenPath::orientToPath);
  t.Field("isIndependentUpdate", &DOTweenPath::isIndependentUpdate);
  t.Field("updateType", &DOTweenPath::updateType);
  t.Field("autoPlay", &DOTweenPath::autoPlay);
  t.Field("autoKill", &DOTweenPath::autoKill);
  t.Field("onStart", &DOTweenPath::onStart);
  t.Field("onStepComplete", &DOTweenPath::onStepComplete);
  t.Field("onComplete", &DOTweenPath::onComplete);
  t.Method("DOPlay", &DOTweenPath::DOPlay);
  t.Method("DOPause", &DOTweenPath::DOPause);
  t.Method("DORestart", &DOTweenPath::DORestart);
  t.Method("DORewind", &DOTweenPath::DORewind);
  t.Method("DOComplete", &DOTweenPath::DOComplete);
  t.Method("DOKill", &DOTweenPath::DOKill);
}

}  // namespace engine
