#pragma once
/// Scene-wide physics as game code calls it: ray queries, the layer collision matrix and gravity.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// Whether a query reports triggers. UseGlobal follows Physics::queriesHitTriggers (true by default).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct Physics {
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  /// Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  /// True when the ray from `origin` along `direction` meets a collider on a layer of `layerMask` within
  /// `maxDistance`. Rays starting inside a collider do not report it. Colliders added or changed since the last
  /// step count at once; transforms moved by code count from the next step (or after SyncTransforms).
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// As above, filling `hit` with the nearest hit.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider the ray meets (one hit each, the nearest point), nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Switches collisions (contacts and triggers) between two layers off or back on. Contacts already
  /// touching end at the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static Vec3 gravity();
  static void SetGravity(Vec3 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// Pushes transforms moved by code into the simulation now (queries otherwise see them after the next step).
  static void SyncTransforms();
};

}  // namespace engine
