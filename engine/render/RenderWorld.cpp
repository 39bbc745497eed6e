/*
 * Advances animators and particles in the Tweens phase, samples trails in Render, and at the end
 * of the frame clears the 2D draw list and tidies the component lists. Get finds the current
 * engine's world through a one-entry cache, which the destructor must empty when it holds that
 * world.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
// Lookup cache: components ask for the world on every enable, and GetSystem walks the system list.
Engine* g_cachedEngine = nullptr;
RenderWorld* g_cachedWorld = nullptr;
}  // namespace

GAPCAR_REGISTER_SYSTEM(RenderWorld);

RenderWorld::RenderWorld(Engine& engine) : m_engine(engine) {}

RenderWorld::~RenderWorld() {
  // Otherwise a later engine allocated at the same address would match the cache and be handed a
  // dead world.
  if (g_cachedWorld == this) {
    g_cachedWorld = nullptr;
    g_cachedEngine = nullptr;
  }
}

RenderWorld* RenderWorld::Get() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (e != g_cachedEngine || !g_cachedWorld) {
    g_cachedWorld = e->GetSystem<RenderWorld>();
    // A failed lookup is not kept, so the next call searches again.
    g_cachedEngine = g_cachedWorld ? e : nullptr;
  }
  return g_cachedWorld;
}

void RenderWorld::Run(FramePhase phase) {
  if (phase == FramePhase::Tweens) {
    float dt = m_engine.deltaTime();
    animators.ForEach([&](Animator* a) {
      if (a->IsActiveAndEnabled()) a->Step(dt);
    });
    particleSystems.ForEach([&](ParticleSystem* p) {
      if (p->IsActiveAndEnabled()) p->Simulate(dt);
    });
  } else if (phase == FramePhase::Render) {
    double now = m_engine.time();
    trails.ForEach([&](TrailRenderer* t) {
      if (t->IsActiveAndEnabled()) t->Sample(now);
    });
  } else if (phase == FramePhase::EndOfFrame) {
    Draw2D::Clear();
    // True for one frame in 64 (64, 128, ...). Dead entries can wait, since ForEach skips them.
    if ((m_engine.frameCount() & 63) == 0) {
      cameras.Compact();
      renderers.Compact();
      lights.Compact();
      settings.Compact();
      particleSystems.Compact();
      trails.Compact();
      animators.Compact();
    }
  }
}

}  // namespace engine
