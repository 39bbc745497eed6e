#pragma once
/// The physics system: one Bullet world for the loaded scenes, stepped once per fixed step.
///
/// Each fixed step, after FixedUpdate:
///  1. colliders, bodies and joints changed since the last step are brought up to date (compound shapes,
///     mass frames, transforms moved by code);
///  2. one simulation step of fixedDeltaTime (no sub-steps, no interpolation);
///  3. dynamic bodies write their placement back to their transforms;
///  4. joints over their break limits break;
///  5. trigger overlaps and contacts are compared with the previous step's;
///  6. events are dispatched: OnJointBreak; exits of colliders that went since the last step; trigger exits,
///     enters and stays; then contact exits, enters and stays. Each goes to the collider's object and to its
///     body's object (once when they are the same), first for the side registered earlier.
///
/// Callback contract: events are collected before any is sent, so a callback may destroy, deactivate,
/// re-parent or add objects, colliders, bodies and joints, and set velocities or forces. What it changes takes
/// effect at the next step; pending events of a collider disabled meanwhile are skipped and its exits follow
/// after the next step. Events go to components of active objects only (disabled behaviours included). The
/// pointers in a Collision are valid during the call only.
///
/// Exits are also sent when either side is disabled, deactivated or destroyed; for a destroyed collider they
/// are sent while it is being destroyed, so the other side still sees it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class Joint;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The running engine's world, or nullptr. Held in a static set by the world itself (one engine at a time).
  static PhysicsWorld* Current();

  int Order() const override { return -100; }
  void Run(FramePhase phase) override;

  /// One physics step of `dt` seconds with its events (what each fixed step runs).
  void Step(float dt);
  /// Brings pending collider, body and joint changes and code-moved transforms into the simulation now.
  void SyncTransforms();
  /// Takes everything out of the simulation and puts it back into a new one, in an order fixed by the scene's
  /// hierarchy: what follows then depends only on the poses, velocities and shapes at this moment, not on how many
  /// steps ran before or in what order parts came and went (the broadphase tree, its pair order, the compounds'
  /// child order and the solver's warm starts all start afresh). Contacts go on as they were, without new events.
  void Restart();

  Vec3 gravity() const;
  void SetGravity(Vec3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const;
  bool queriesHitTriggers() const { return m_queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }

  PhysicMaterialPtr FindMaterial(const std::string& name) const;
  void AddMaterial(PhysicMaterialPtr m);

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
               RaycastHit* hit);
  void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                  std::vector<RaycastHit>& out);

  /// Counts for tests and tools.
  struct Stats {
    int bodies = 0;
    int staticColliders = 0;
    int triggers = 0;
    int joints = 0;
    int contactPairs = 0;
    int triggerPairs = 0;
    /// Ray queries answered since the world was made.
    uint64_t raycasts = 0;
    /// Steps run, the wall time they took and Bullet's own share of it (its simulation step), since the world
    /// was made: what the engine adds around Bullet is the difference.
    uint64_t steps = 0;
    double stepSeconds = 0;
    double bulletSeconds = 0;
    /// Wall time the ray queries took.
    double querySeconds = 0;
  };
  Stats stats() const;

  /// The Bullet world behind this one, for benchmarks that step Bullet alone on the same bodies. Read only.
  btDiscreteDynamicsWorld* bulletWorld() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  physics_detail::WorldImpl& impl() { return *m_impl; }

  std::unique_ptr<physics_detail::WorldImpl> m_impl;
  bool m_queriesHitTriggers = true;
};

}  // namespace engine
