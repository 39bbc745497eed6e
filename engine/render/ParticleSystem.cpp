/*
 * Simulates particle effects on the CPU and works out each particle's current size and colour.
 * Play resets the emission clock, burst counters and random state; Simulate then moves and ages
 * the live particles before it emits new ones through Emit and EmitOne. Stop ends emission but can
 * leave particles to live out their time, while OnDisable drops them at once. Randomness comes
 * from one seeded stream, so the order in which values are drawn is part of how an effect looks.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
// A fixed hash (std::hash differs between standard libraries), so an effect looks the same on every platform.
uint32_t Fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  // The unsigned char keeps bytes above 127 from being sign-extended where plain char is signed,
  // which would change the hash.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}
}  // namespace

bool FieldCodec<MinMax>::Read(MinMax& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_number()) {
    v = MinMax(j.get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    v = MinMax(j[0].get<float>(), j[1].get<float>());
    return true;
  }
  ctx.Error("expected a number or [min, max], got " + j.dump());
  return false;
}

nlohmann::json FieldCodec<MinMax>::Write(const MinMax& v) {
  // Equal ends are written as one number, so [2, 2] comes back out as 2.
  if (v.min == v.max) return v.min;
  return {v.min, v.max};
}

bool FieldCodec<ParticleBurst>::Read(ParticleBurst& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected a burst {\"time\", \"count\", \"cycles\", \"interval\"}, got " + j.dump());
    return false;
  }
  // Each Read stands before "&& ok", so it still runs after an earlier failure and later keys get
  // their errors reported too.
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "time") ok = FieldCodec<float>::Read(v.time, *it, ctx) && ok;
    else if (k == "count") ok = FieldCodec<MinMax>::Read(v.count, *it, ctx) && ok;
    else if (k == "cycles") ok = FieldCodec<int>::Read(v.cycles, *it, ctx) && ok;
    else if (k == "interval") ok = FieldCodec<float>::Read(v.interval, *it, ctx) && ok;
    else { ctx.Error("unknown burst key \"" + k + "\""); ok = false; }
  }
  return ok;
}

nlohmann::json FieldCodec<ParticleBurst>::Write(const ParticleBurst& v) {
  return {{"time", v.time}, {"count", FieldCodec<MinMax>::Write(v.count)}, {"cycles", v.cycles}, {"interval", v.interval}};
}

GAPCAR_REFLECT(engine::ParticleSystem, engine::Behaviour) {
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startDelay", &ParticleSystem::startDelay);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startRotation", &ParticleSystem::startRotation);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("startColors", &ParticleSystem::startColors);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("bursts", &ParticleSystem::bursts);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("shapeAngle", &ParticleSystem::shapeAngle);
  t.Field("shapeRadius", &ParticleSystem::shapeRadius);
  t.Field("shapeBoxSize", &ParticleSystem::shapeBoxSize);
  t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  t.Field("velocityOverLifetime", &ParticleSystem::velocityOverLifetime);
  t.Field("drag", &ParticleSystem::drag);
  t.Field("rotationOverLifetime", &ParticleSystem::rotationOverLifetime);
  t.Field("material", &ParticleSystem::material);
  t.Field("renderShape", &ParticleSystem::renderShape);
  t.Field("flutter", &ParticleSystem::flutter);
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("Pause", &ParticleSystem::Pause);
  t.Method("Clear", &ParticleSystem::Clear);
  t.Method("Emit", &ParticleSystem::Emit);
}

namespace {

// Spreads the keys evenly over 0 to 1 and blends between neighbours. With 3 keys, t = 0.75 gives x
// = 1.5, so i = 1 and the result is halfway between the second and third. At t = 1, x is 2 but i
// is held at 1, which gives the last key without reading past the end. No keys means a neutral
// factor of 1.
float EvaluateKeys(const std::vector<float>& keys, float t) {
  if (keys.empty()) return 1.0f;
  if (keys.size() == 1) return keys[0];
  float x = Clamp01(t) * float(keys.size() - 1);
  size_t i = std::min(size_t(x), keys.size() - 2);
  return Lerp(keys[i], keys[i + 1], x - float(i));
}

Color EvaluateKeys(const std::vector<Color>& keys, float t) {
  if (keys.empty()) return Color::White();
  if (keys.size() == 1) return keys[0];
  float x = Clamp01(t) * float(keys.size() - 1);
  size_t i = std::min(size_t(x), keys.size() - 2);
  return Lerp(keys[i], keys[i + 1], x - float(i));
}

}  // namespace

// The division relies on EmitOne, which never gives a lifetime below 0.001.
float ParticleSizeAt(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
  return p.size * EvaluateKeys(ps.sizeOverLifetime, p.age / p.lifetime);
}

Color ParticleColorAt(const ParticleSystem& ps, const ParticleSystem::Particle& p) {
  Color g = EvaluateKeys(ps.colorOverLifetime, p.age / p.lifetime);
  return {p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a};
}

const Material& ParticleSystem::drawMaterial() const {
  if (material) return *material;
  // Resolved once, on the first draw without a material. If the lookup fails, a plain Material
  // takes its place, so there is always something to refer to.
  static const MaterialPtr fallback = [] {
    MaterialPtr m = MaterialLibrary::Find("Particle");
    return m ? m : std::make_shared<Material>();
  }();
  return *fallback;
}

void ParticleSystem::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->particleSystems.Add(this);
  // OnDisable has cleared the playing and paused flags, so switching the object back on starts the
  // effect from the beginning.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->particleSystems.Remove(this);
  // An inactive system neither draws nor keeps its particles, as engines do.
  m_playing = false;
  m_paused = false;
  m_particles.clear();
}

// Resumes a paused system where it was, ignores the call while it is still emitting, and otherwise
// restarts the clock. A restart leaves living particles alone, so they overlap with the new ones.
void ParticleSystem::Play() {
  if (m_paused) {
    m_paused = false;
    return;
  }
  if (m_playing && isEmitting()) return;
  m_playing = true;
  m_time = 0;
  m_delayLeft = startDelay;
  m_emitCarry = 0;
  m_burstDone.assign(bursts.size(), 0);
  // A nonzero randomSeed repeats the same sequence at each restart; with 0, the play count makes
  // each one differ.
  uint32_t seed = randomSeed;
  if (seed == 0) {
    // Deterministic per object and play, so headless runs repeat exactly.
    seed = Fnv1a(gameObject() ? gameObject()->Path() : std::string()) ^ (++m_playCount * 2654435761u);
  }
  // xorshift stays at 0 once there.
  m_rng = seed != 0 ? seed : 0x9e3779b9u;
}

// Without clear, living particles go on moving and ageing, because Simulate handles them before it
// looks at m_playing. Resetting m_paused matters here, since a paused system would leave them
// frozen.
void ParticleSystem::Stop(bool clear) {
  m_playing = false;
  m_paused = false;
  if (clear) m_particles.clear();
}

void ParticleSystem::Pause() {
  if (m_playing) m_paused = true;
}

void ParticleSystem::Clear() { m_particles.clear(); }

// Works whether or not the system is playing; a count of zero or less does nothing.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the limit the particle is dropped, not queued, and no random numbers are drawn for it.
  if (int(m_particles.size()) >= maxParticles) return;
  Vec3 pos, dir{0, 0, 1};
  switch (shape) {
    case Shape::Cone: {
      // The square root spreads points evenly over the disc instead of crowding its centre. The
      // tilt grows with rho: with shapeAngle 30, a particle starting halfway out leans 15 degrees
      // and one at the rim the full 30.
      float rho = std::sqrt(Random01()), phi = Random01() * 2 * kPi;
      float theta = shapeAngle * kDeg2Rad * rho;
      pos = {std::cos(phi) * rho * shapeRadius, std::sin(phi) * rho * shapeRadius, 0};
      dir = {std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)};
      break;
    }
    case Shape::Sphere:
    case Shape::Hemisphere: {
      // An even spread of z over -1 to 1, with a matching ring radius, gives directions spread
      // evenly over the sphere. The cube root below does the same for the volume, and the
      // hemisphere folds negative z upwards.
      float z = Random01() * 2 - 1, phi = Random01() * 2 * kPi;
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(phi), r * std::sin(phi), shape == Shape::Hemisphere ? std::fabs(z) : z};
      pos = dir * (shapeRadius * std::cbrt(Random01()));
      break;
    }
    case Shape::Box:
      // Only the position varies; dir keeps its initial +Z, so a box emits in one direction.
      pos = {(Random01() - 0.5f) * shapeBoxSize.x, (Random01() - 0.5f) * shapeBoxSize.y, (Random01() - 0.5f) * shapeBoxSize.z};
      break;
  }
  Particle p;
  // The order of these draws fixes which random number goes to which property. Adding or moving
  // one changes the look of effects with a set seed.
  p.lifetime = std::max(startLifetime.Evaluate(Random01()), 1e-3f);
  float speed = startSpeed.Evaluate(Random01());
  p.size = startSize.Evaluate(Random01());
  p.rotation = startRotation.Evaluate(Random01());
  p.angularVelocity = rotationOverLifetime.Evaluate(Random01());
  p.seed = Random01();
  // The particle's own seed picks the colour: with 3 colours, 0.5 gives 1.5 and so index 1. The
  // min keeps a seed of 1 inside the list.
  p.color = startColors.empty() ? startColor : startColors[std::min(size_t(p.seed * float(startColors.size())), startColors.size() - 1)];
  // World particles are transformed once, at birth, so they stay behind when the emitter moves.
  // Local ones keep emitter coordinates.
  if (simulationSpace == SimulationSpace::World) {
    const Transform* t = transform();
    p.position = t->TransformPoint(pos);
    p.velocity = t->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (m_paused || dt <= 0) return;
  const Transform* t = transform();
  // This default holds unless the project's physics.gravity is an array of three.
  Vec3 gravity{0, -9.81f, 0};
  if (Engine* e = Engine::Current()) {
    const auto& raw = e->project().raw;
    if (raw.contains("physics") && raw["physics"].contains("gravity") && raw["physics"]["gravity"].is_array() &&
        raw["physics"]["gravity"].size() == 3)
      gravity = {raw["physics"]["gravity"][0].get<float>(), raw["physics"]["gravity"][1].get<float>(),
                 raw["physics"]["gravity"][2].get<float>()};
  }
  // Gravity and drift are given along world axes, so a local simulation must turn them into the
  // emitter's frame.
  Vec3 accel = gravity * gravityModifier, drift = velocityOverLifetime;
  if (simulationSpace == SimulationSpace::Local) {
    accel = t->InverseTransformDirection(accel);
    drift = t->InverseTransformDirection(drift);
  }
  // Drag takes a share of the speed: drag 2 over 0.1 s keeps 0.8. The floor at 0 stops a long step
  // from reversing the motion.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Fills the gap with the last particle and does not advance i, so the moved one is still
      // updated in this step. The order of particles is not kept.
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    p.velocity = (p.velocity + accel * dt) * keep;
    // Drift is added to the movement and not to the stored velocity, so it neither builds up nor
    // is slowed by drag.
    p.position += (p.velocity + drift) * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }

  if (!m_playing) return;
  if (m_delayLeft > 0) {
    m_delayLeft -= dt;
    if (m_delayLeft > 0) return;
    // The part of the step left after the delay goes to emission: a delay of 0.05 with a step of
    // 0.08 leaves 0.03.
    dt = -m_delayLeft;
    m_delayLeft = 0;
  }
  float start = m_time, end = m_time + dt;
  if (loop || start < duration) {
    float emitEnd = loop ? end : std::min(end, duration);
    // Carries fractions of a particle between steps: at a rate of 10 and 60 steps a second, each
    // adds about 0.17, so one appears every sixth step.
    m_emitCarry += std::max(0.0f, rateOverTime.Evaluate(Random01())) * (emitEnd - start);
    // The epsilon keeps 60 frames of 10/60 from summing to 9.9999 particles.
    int n = int(std::floor(m_emitCarry + 1e-4f));
    m_emitCarry -= float(n);
    Emit(n);
    // m_burstDone got its size in Play, so the second bound leaves out bursts added since then.
    for (size_t b = 0; b < bursts.size() && b < m_burstDone.size(); ++b) {
      const ParticleBurst& burst = bursts[b];
      int cycles = std::max(burst.cycles, 1);
      while (m_burstDone[b] < cycles) {
        // A burst at 0.5 with 3 cycles and interval 0.2 fires at 0.5, 0.7 and 0.9, and a long step
        // can fire several at once. One due exactly at end waits for the next step. There is no
        // lower bound, so a burst at 0 still fires after the clock wraps to 0.02.
        float at = burst.time + float(m_burstDone[b]) * std::max(burst.interval, 0.0f);
        if (at >= end || (!loop && at > duration)) break;
        Emit(int(std::lround(burst.count.Evaluate(Random01()))));
        ++m_burstDone[b];
      }
    }
  }
  m_time = end;
  if (m_time >= duration) {
    if (loop) {
      // Keeps the overshoot, so loops do not drift: 1.02 with a duration of 1 goes on from 0.02.
      // The floor avoids a division by zero.
      m_time = std::fmod(m_time, std::max(duration, 1e-3f));
      m_burstDone.assign(bursts.size(), 0);
    } else if (m_particles.empty()) {
      // A one-shot system counts as playing until its last particle has died, not just until
      // emission ends.
      m_playing = false;
    }
  }
}

}  // namespace engine
