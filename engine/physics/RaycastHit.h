#pragma once
/// The result of a ray query.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  /// The hit collider's body, or nullptr for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The body's transform, else the collider's.
  Transform* transform = nullptr;
  /// World point where the ray meets the surface.
  Vec3 point;
  /// Surface normal at the point.
  Vec3 normal;
  /// From the ray's origin to the point.
  float distance = 0;
};

}  // namespace engine
