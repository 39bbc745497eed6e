#pragma once
/// Conversions between screen points and UI rectangles.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
  /// The screen point of a world point: the camera's, or the point itself for overlays (camera nullptr).
  static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
  /// The point of the rectangle's plane under a screen point, in the rectangle's space; false when the plane is
  /// edge-on or behind the camera. `camera` is nullptr for overlay canvases.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera, Vec2& local);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera, Vec3& world);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera);
};

}  // namespace engine
