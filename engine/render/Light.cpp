/*
 * Keeps enabled lights and render settings listed in the RenderWorld, and picks the ones in force
 * from those lists. OnEnable adds the component and OnDisable removes it; Main and Active search
 * the lists afresh on each call, so a change of intensity or enabled state shows at the next call.
 * Without a RenderWorld, registering does nothing and the searches give nullptr, which Current
 * turns into a shared set of default values.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

GAPCAR_REFLECT(engine::Light, engine::Behaviour) {
  t.Field("type", &Light::type);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("shadowDistance", &Light::shadowDistance);
  t.Field("shadowBias", &Light::shadowBias);
  t.Field("shadowNormalBias", &Light::shadowNormalBias);
  t.DisallowMultiple();
}

GAPCAR_REFLECT(engine::RenderSettings, engine::Behaviour) {
  t.Field("ambientSkyColor", &RenderSettings::ambientSkyColor);
  t.Field("ambientEquatorColor", &RenderSettings::ambientEquatorColor);
  t.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
  t.Field("ambientIntensity", &RenderSettings::ambientIntensity);
  t.Field("skyTopColor", &RenderSettings::skyTopColor);
  t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
  t.Field("skyBottomColor", &RenderSettings::skyBottomColor);
  t.Field("sunGlow", &RenderSettings::sunGlow);
  t.Field("fog", &RenderSettings::fog);
  t.Field("fogColor", &RenderSettings::fogColor);
  t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
  t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
  t.DisallowMultiple();
}

Vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->lights.Add(this);
}
void Light::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->lights.Remove(this);
}

Light* Light::Main() {
  auto* w = RenderWorld::Get();
  if (!w) return nullptr;
  Light* best = nullptr;
  w->lights.ForEach([&](Light* l) {
    // The comparison is strict, so the light met first wins a tie: intensities 1, 2, 2 give the
    // second light. A lone light of intensity 0 is still chosen, because an empty best accepts it.
    if (l->IsActiveAndEnabled() && (!best || l->intensity > best->intensity)) best = l;
  });
  return best;
}

void RenderSettings::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->settings.Add(this);
}
void RenderSettings::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->settings.Remove(this);
}

RenderSettings* RenderSettings::Active() {
  auto* w = RenderWorld::Get();
  if (!w) return nullptr;
  RenderSettings* found = nullptr;
  w->settings.ForEach([&](RenderSettings* s) {
    // ForEach goes on after a match, so the test on found keeps the first one from being replaced.
    if (!found && s->IsActiveAndEnabled()) found = s;
  });
  return found;
}

const RenderSettings& RenderSettings::Current() {
  // This refers to the live component, so callers must not keep the reference past that
  // component's life.
  if (RenderSettings* s = Active()) return *s;
  // Never destroyed: objects unregister from the object table, which may be gone at exit.
  static const RenderSettings* defaults = new RenderSettings();
  return *defaults;
}

}  // namespace engine
