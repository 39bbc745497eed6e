#pragma once
/// What contact callbacks receive.
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
  Vec3 point;
  /// Unit normal pointing from the other collider toward this one.
  Vec3 normal;
  /// Distance between the surfaces at the point; negative while they overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A contact between two colliders, from the receiving side's point of view: everything here describes the
/// other side. Pointers and contacts are valid only during the callback; keep Ref<T> for later.
struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's body, or nullptr for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The other body's object, else the other collider's object.
  GameObject* gameObject = nullptr;
  /// The transform of `gameObject`.
  Transform* transform = nullptr;
  /// Velocity of the other side minus this side's, at the start of the step.
  Vec3 relativeVelocity;
  /// Contact points; empty in exit events.
  std::span<const ContactPoint> contacts;

  int contactCount() const { return int(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[size_t(i)]; }
};

}  // namespace engine
