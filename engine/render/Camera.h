#pragma once
/// A camera: what the player sees, and the conversions between screen, viewport and world points.
///
/// Conventions: camera space is the engine's left-handed space seen from the camera (+z forward, +y up,
/// +x right); the projection maps it to GL's clip space. Screen points are pixels with the origin at the
/// bottom-left corner of the screen (Screen::width() × Screen::height()); viewport points run 0..1 over the
/// camera's rect. The z of a screen or viewport point is the distance in front of the camera (along its
/// forward axis), in world units.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

class Camera : public Behaviour {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  /// Vertical field of view in degrees (perspective cameras).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  /// Half the vertical size of the view in world units (orthographic cameras).
  float orthographicSize = 5.0f;
  /// Cameras draw in increasing depth order; later ones draw over earlier ones.
  float depth = 0.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor = Color::Hex(0x87c8f0);
  /// The part of the screen the camera draws to, in 0..1 viewport units of the screen.
  Rect rect{0, 0, 1, 1};
  /// Layers this camera draws (bit per layer).
  int cullingMask = -1;

  /// The first enabled camera tagged "MainCamera" on an active object; nullptr when none.
  static Camera* main();
  /// Enabled cameras on active objects, in depth order.
  static std::vector<Camera*> allCameras();

  /// Width ÷ height of the camera's pixel rect, unless set with SetAspect.
  float aspect() const;
  void SetAspect(float a) { m_aspect = a; }
  /// Back to following the screen's aspect.
  void ResetAspect() { m_aspect = 0; }

  /// The camera's pixel rectangle on the screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to camera space (+z forward).
  Mat4 worldToCameraMatrix() const;
  Mat4 cameraToWorldMatrix() const;
  /// Camera space to GL clip space.
  Mat4 projectionMatrix() const;
  /// projectionMatrix × worldToCameraMatrix.
  Mat4 worldToClipMatrix() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// `screen.z` is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  /// The ray from the near plane through a screen point.
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;

  /// True when the box intersects the view frustum.
  bool IsVisible(const Bounds& worldBounds) const;

  void OnEnable() override;
  void OnDisable() override;

  int worldSlot = -1;  ///< place in the render world's camera list

 private:
  float m_aspect = 0;
};

}  // namespace engine
