#pragma once
// Small shared helpers of the drive.
namespace engine {
class Renderer;
class Camera;
}  // namespace engine

struct Util {
  /// True when the renderer's bounding box intersects the camera's view frustum (false when either is missing).
  static bool IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera);
};
