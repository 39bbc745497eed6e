#pragma once
// How the build phase reads a finger: the UI sees a touch first, and only a touch that is not over the UI reaches
// the world, through a ray from the main camera.
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {
class Collider;
struct RaycastHit;
}  // namespace engine

namespace touches {

/// The first finger of this frame, if any.
std::optional<engine::Touch> First();
/// The pointer is over a UI element that catches touches.
bool OverUI();
/// The nearest collider under a screen point, seen from the main camera; false with no camera or no hit.
bool RaycastFromMainCamera(engine::Vec2 screen, engine::RaycastHit& hit);
/// The world point under a screen point at `depth` in front of the main camera (the point itself without one).
engine::Vec3 WorldPointAt(engine::Vec2 screen, float depth);

}  // namespace touches
