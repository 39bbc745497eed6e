#pragma once
// Internals of the physics module shared by its sources; never included outside engine/physics.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

class MassScaleSolver;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform MakeTransform(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// What a Bullet collision object stands for (its user index).
enum ObjectTag : int { kTagStatic = 1, kTagBody = 2, kTagTrigger = 3 };
/// Marks our constraints (user constraint type) so the solver can find their joint.
constexpr int kJointConstraintType = 0x4a4e54;

/// Surfaces closer than this count as touching (the usual contact offset of game physics).
constexpr float kContactOffset = 0.01f;
/// Below this tangential speed a contact uses static friction, above it dynamic friction.
constexpr float kSlideSpeed = 0.05f;

/// The collider a contact point refers to on one side of a manifold.
Collider* ColliderAt(const btCollisionObject* o, int childIndex);
/// The collider behind a collision object wrapper (walks up to the child of a compound).
const Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w);

/// Exact overlap of two shapes (convex with convex, or convex with a triangle mesh).
bool ShapesOverlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b, const btTransform& tb);
/// Nearest point of a convex shape to a point (the point itself when inside).
btVector3 ConvexClosestPoint(const btConvexShape* shape, const btTransform& t, const btVector3& p);

/// A pair of colliders that touched (or overlapped) in a step, kept until they part.
struct PairRecord {
  Collider* a = nullptr;  // registered first
  Collider* b = nullptr;
  Handle ha, hb;
  Handle bodyA, bodyB;  // bodies at the last detection, for exits after a side went
  uint64_t key = 0;
  uint32_t lastSeen = 0;
  bool entered = false;  // first seen in the current step
  uint32_t firstContact = 0, contactCount = 0;
  Vec3 relativeVelocity;  // b's velocity minus a's
};

/// Pairs in order of first detection, with a lookup by key.
class PairTable {
 public:
  /// The record of (a, b), made when new; `isNew` tells which.
  PairRecord& Touch(Collider* a, Collider* b, uint32_t step, bool& isNew);
  /// Drops records not seen in `step`, calling `onExit` for each first.
  template <class F>
  void Sweep(uint32_t step, F&& onExit);
  /// Drops records that involve `c`, calling `onExit` for each first.
  template <class F>
  void Remove(const Collider* c, F&& onExit);
  void Clear() {
    m_records.clear();
    m_index.clear();
  }
  std::vector<PairRecord>& records() { return m_records; }
  size_t size() const { return m_records.size(); }

 private:
  void Reindex();
  std::vector<PairRecord> m_records;
  std::unordered_map<uint64_t, uint32_t> m_index;
};

template <class F>
void PairTable::Sweep(uint32_t step, F&& onExit) {
  size_t w = 0;
  bool removed = false;
  for (size_t r = 0; r < m_records.size(); ++r) {
    if (m_records[r].lastSeen != step) {
      onExit(m_records[r]);
      removed = true;
      continue;
    }
    if (w != r) m_records[w] = m_records[r];
    ++w;
  }
  if (removed) {
    m_records.resize(w);
    Reindex();
  }
}

template <class F>
void PairTable::Remove(const Collider* c, F&& onExit) {
  size_t w = 0;
  bool removed = false;
  for (size_t r = 0; r < m_records.size(); ++r) {
    if (m_records[r].a == c || m_records[r].b == c) {
      onExit(m_records[r]);
      removed = true;
      continue;
    }
    if (w != r) m_records[w] = m_records[r];
    ++w;
  }
  if (removed) {
    m_records.resize(w);
    Reindex();
  }
}

/// A static collider found by a broadphase query, with its leaf in the broadphase tree.
struct NearStatic {
  Collider* collider;
  const btDbvtNode* leaf;
};
struct NearbyRange {
  Rigidbody* body;
  uint32_t begin, end;
};

/// An event waiting to be sent.
struct PendingEvent {
  enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
  Kind kind;
  Handle a, b, bodyA, bodyB;
  uint32_t firstContact = 0, contactCount = 0;
  Vec3 relativeVelocity;
};

struct WorldImpl {
  WorldImpl(PhysicsWorld& owner, Engine& engine);
  ~WorldImpl();

  PhysicsWorld& owner;
  Engine& engine;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<MassScaleSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  /// Something was registered since the Bullet world was made.
  bool used = false;
  /// (Re)makes the Bullet world, empty, with the solver settings and gravity.
  void MakeBulletWorld();
  /// A fresh Bullet world when every object has left the current one.
  void RenewIfEmptied();
  void Restart();

  uint32_t collides[32];  // bit b of collides[a]: layers a and b collide
  Vec3 gravity{0, -9.81f, 0};
  std::map<std::string, PhysicMaterialPtr> materials;

  std::vector<Rigidbody*> bodies;  // registered, in registration order
  std::vector<Rigidbody*> writeOrder;  // bodies sorted parents first
  bool writeOrderDirty = true;
  std::vector<Collider*> colliders;  // registered
  std::vector<Collider*> statics;
  std::vector<Collider*> triggers;
  std::vector<Joint*> joints;
  std::vector<Collider*> dirtyColliders;
  std::vector<Rigidbody*> dirtyBodies;
  bool matrixChanged = false;
  uint32_t changedLayers[32] = {};  // bit b of changedLayers[a]: the rule for layers a and b changed since the last step
  bool aabbsStale = false;
  bool topologyDirty = true;
  float lastDt = 0.02f;

  uint32_t step = 0;
  uint64_t nextSerial = 1;
  uint64_t raycasts = 0;
  double stepSeconds = 0, bulletSeconds = 0, querySeconds = 0;
  PairTable contactPairs, triggerPairs;
  std::vector<ContactPoint> contactsA, contactsB;  // this step's contact points, seen from a and from b
  std::vector<PendingEvent> events;
  std::vector<PendingEvent> pendingExits;  // from colliders that went between steps
  struct Break {
    Handle joint;
    float force;
  };
  std::vector<Break> breaks;
  std::vector<Break> breaksToSend;     // scratch of Dispatch
  std::vector<PendingEvent> toSend;    // scratch of Dispatch
  std::vector<float> massShares;          // scratch of RebuildMass
  std::vector<NearStatic> nearbyStatics;  // scratch of CollectTriggers
  std::vector<NearbyRange> nearbyRanges;  // scratch of CollectTriggers: each body's part of nearbyStatics
  std::vector<uint32_t> bodyTriggers;    // scratch of CollectTriggers: indices of the triggers on bodies
  /// Raised by whatever can change a trigger overlap other than a body's motion: colliders attached or detached,
  /// a static or trigger collider posed anew, a body's children re-posed, layers and layer rules, bodies coming
  /// and going. With it unchanged and every body where it was, the last trigger pass still holds.
  uint64_t triggerInputs = 1;
  uint64_t triggerPassInputs = 0;                // triggerInputs at the last full trigger pass
  std::vector<btTransform> triggerPassPoses;  // the bodies' poses then, in the order of `bodies`
  void TriggerInputsChanged() { ++triggerInputs; }
  bool TriggerPassStillHolds() const;

  // Registration (called from the components' hooks).
  void RegisterCollider(Collider* c);
  void UnregisterCollider(Collider* c);
  void ForgetCollider(Collider* c);
  void RegisterBody(Rigidbody* b);
  void UnregisterBody(Rigidbody* b);
  void ForgetBody(Rigidbody* b);
  void RegisterJoint(Joint* j);
  void UnregisterJoint(Joint* j);
  void QueueCollider(Collider* c);
  void QueueBody(Rigidbody* b);
  void QueueSubtree(Transform* root);

  // Bringing the simulation up to date.
  /// With `deferBodyTriggers` (the step), the triggers of bodies are left for WriteBack to pose.
  void Sync(bool transforms, bool deferBodyTriggers = false);
  void ResolveCollider(Collider* c);
  Rigidbody* FindOwner(const Collider* c) const;
  void Detach(Collider* c);
  void Attach(Collider* c, Collider::Role role, Rigidbody* body, Vec3 scale);
  bool EnsureShape(Collider* c, Vec3 scale);
  void ComputeLocalPose(const Collider* c, const Rigidbody* b, Vec3& p, Quat& q) const;
  void RefreshPose(Collider* c);
  void TransformPass(bool deferBodyTriggers);
  void ApplyBodyFlags(Rigidbody* b);
  void RebuildMass(Rigidbody* b);
  void TeleportToTransform(Rigidbody* b);
  void ApplyMove(Rigidbody* b);
  void SetStaticPose(Collider* c);
  void SetTriggerPose(Collider* c);
  void WakeBodiesIn(const btVector3& mn, const btVector3& mx);
  void SyncJoint(Joint* j);
  void RemoveConstraint(Joint* j);
  void CleanPairsOf(btCollisionObject* o);
  /// The layers of the colliders a Bullet object stands for (a body's solid children, a static collider).
  uint32_t LayerBits(const btCollisionObject* o) const;
  btTransform ComTransform(const Rigidbody* b) const { return MakeTransform(b->m_comPosition, b->m_comRotation); }
  btTransform ObjectFrame(const Rigidbody* b) const;

  // The step.
  void Step(float dt);
  void WriteBack();
  void CheckJointBreaks();
  void CollectTriggers();
  void CollectContacts();
  void Dispatch();
  void Deliver(const PendingEvent& e);
  void PurgePairs(Collider* c, bool queueExits);
  void FlushExitsFor(Collider* c);

  // Queries.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers, RaycastHit* hit,
               std::vector<RaycastHit>* all);
  void FillHit(RaycastHit& out, Collider* c, const btVector3& from, const btVector3& to, float fraction,
               const btVector3& normal) const;

  bool LayersCollide(int a, int b) const { return (collides[a & 31] >> (b & 31)) & 1u; }
};

/// The world whose callbacks Bullet is running (one engine at a time).
extern WorldImpl* g_world;

}  // namespace engine::physics_detail
