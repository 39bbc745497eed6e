#pragma once
/// Base of the collision shapes put on objects.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;
namespace physics_detail {
struct WorldImpl;
class PairTable;
}

/// A collider is solid (it takes part in contacts) or a trigger (it only reports overlaps). It belongs to the
/// nearest body on its object or above it; with no body anywhere above it is static. Enabling, disabling,
/// activating, moving and re-parenting take effect before the next physics step.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger() const { return m_isTrigger; }
  /// A trigger reports OnTriggerEnter/Stay/Exit with colliders whose object or a parent has a body, and does
  /// not push anything. It meets the other triggers of its own body too (a part dragged about a compound finds
  /// the compound's slots), but not the body's solid colliders.
  void SetIsTrigger(bool trigger);
  /// The surface material; nullptr means the default one.
  const PhysicMaterialPtr& sharedMaterial() const { return m_material; }
  void SetSharedMaterial(PhysicMaterialPtr m) { m_material = std::move(m); }
  /// The same material as sharedMaterial (materials are shared objects here).
  const PhysicMaterialPtr& material() const { return m_material; }
  void SetMaterial(PhysicMaterialPtr m) { m_material = std::move(m); }

  /// The body this collider belongs to: the nearest one on its object or above; nullptr when static.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the collider.
  Bounds bounds() const;
  /// The point of the collider nearest to `position` (the position itself when inside).
  Vec3 ClosestPoint(Vec3 position) const;
  /// The point of bounds() nearest to `position`.
  Vec3 ClosestPointOnBounds(Vec3 position) const;
  /// A ray against this collider alone.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;

 protected:
  Collider() = default;
  /// Size, centre or mesh changed: the shape is rebuilt before the next step.
  void ShapeChanged();
  /// Makes the simulation shape for the collider's world scale, around the shape's own centre.
  virtual btCollisionShape* BuildShape(Vec3 scale) const = 0;
  /// The shape's centre in the object's local space.
  virtual Vec3 ShapeCenter() const { return {}; }
  /// Volume for the given world scale; the body's mass is shared out in proportion.
  virtual float ShapeVolume(Vec3 scale) const = 0;
  /// Nearest point of the shape (in the shape's frame, scale applied) to `p` in that frame.
  virtual Vec3 ClosestPointInShape(Vec3 p, Vec3 scale) const = 0;
  /// Centre of the shape's volume in the shape's frame (where its share of the body's mass sits).
  virtual Vec3 ShapeCentroid(Vec3) const { return {}; }
  /// Non-convex meshes: static and kinematic bodies only.
  virtual bool IsConcave() const { return false; }
  /// Changes whenever the shape must be rebuilt without a new size (a mesh swapped or edited in place).
  virtual uint64_t ShapeVersion() const { return 0; }

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  friend class physics_detail::PairTable;
  friend class Rigidbody;

  enum class Role : uint8_t { None, Static, Child, Trigger, Excluded };
  void MarkDirty();
  /// World position of the shape's centre and the object's rotation.
  void ShapePose(Vec3& position, Quat& rotation) const;

  bool m_isTrigger = false;
  PhysicMaterialPtr m_material;

  // Simulation state, kept by the world.
  PhysicsWorld* m_world = nullptr;
  btCollisionShape* m_shape = nullptr;
  btCollisionObject* m_object = nullptr;  // static collider in the world, or a trigger's query object
  Rigidbody* m_body = nullptr;            // owner (solid) or attached body (trigger)
  Role m_role = Role::None;
  bool m_registered = false;
  bool m_dirty = false;
  bool m_shapeDirty = true;
  bool m_warnedConcave = false;
  int m_childIndex = -1;
  uint64_t m_serial = 0;  // registration order, which orders the sides of its pairs
  int m_layer = 0;
  uint64_t m_transformVersion = ~uint64_t(0);
  uint64_t m_shapeVersion = 0;
  Vec3 m_shapeScale{1, 1, 1};
  Vec3 m_localPosition{};  // shape pose relative to the owning body's object (solid children)
  Quat m_localRotation{};
  Vec3 m_worldPosition{};  // shape pose in the world (static colliders and triggers)
  Quat m_worldRotation{};
  Vec3 m_aabbMin{}, m_aabbMax{};
};

}  // namespace engine
