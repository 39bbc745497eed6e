/*
 * Derives view and projection matrices from the transform and lens fields on each call, caching
 * nothing, so a changed field takes effect at once. World points go through camera space to
 * viewport and then screen coordinates, and the inverse functions walk the same chain back. Each
 * step carries the distance along the forward axis in z, which is what makes the way back
 * possible. The enabled cameras are found through a list in the render world that OnEnable and
 * OnDisable keep up to date.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

namespace engine {

GAPCAR_REFLECT(engine::Camera, engine::Behaviour) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("depth", &Camera::depth);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("rect", &Camera::rect);
  t.Field("cullingMask", &Camera::cullingMask);
  t.DisallowMultiple();
}

void Camera::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->cameras.Add(this);
}
void Camera::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->cameras.Remove(this);
}

Camera* Camera::main() {
  auto* w = RenderWorld::Get();
  if (!w) return nullptr;
  Camera* found = nullptr;
  w->cameras.ForEach([&](Camera* c) {
    // The walk goes on after a match, so the test on `found` is what keeps the first one.
    if (!found && c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) found = c;
  });
  return found;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (auto* w = RenderWorld::Get())
    w->cameras.ForEach([&](Camera* c) {
      if (c->IsActiveAndEnabled()) out.push_back(c);
    });
  // A stable sort leaves cameras of equal depth in list order, so which one draws on top does not
  // depend on the sort.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Rect Camera::pixelRect() const {
  float sw = float(Screen::width()), sh = float(Screen::height());
  // Clamps the edges rather than the size, so a rect partly off screen is cut, not shifted: x =
  // -0.25 with width 1 on a 1000 pixel screen gives 0 to 750.
  float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
  float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
  return Rect::MinMax(x0 * sw, y0 * sh, x1 * sw, y1 * sh);
}
int Camera::pixelWidth() const { return std::max(1, int(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, int(std::lround(pixelRect().height))); }

float Camera::aspect() const {
  // Zero means no override. A rect without height falls back to 1 instead of dividing by zero.
  if (m_aspect > 0) return m_aspect;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  // Unit scale leaves the object's own scale out, so camera-space distances stay in world units
  // and this remains the inverse of worldToCameraMatrix.
  return Mat4::TRS(t->position(), t->rotation(), Vec3::One());
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The inverse of a rigid transform: transpose the rotation, rotate the negated position.
  Quat inv = t->rotation().Inverse();
  Mat4 r = Mat4::Rotation(inv);
  Vec3 p = inv * (-t->position());
  // The first index of m is the column, so m[3] holds the translation.
  r.m[3][0] = p.x; r.m[3][1] = p.y; r.m[3][2] = p.z;
  return r;
}

Mat4 Camera::projectionMatrix() const {
  // Camera space looks along +z, and GL's normalised device space is left-handed too, so the depth maps
  // straight: near → -1, far → +1, with w = z (no sign flip).
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  float a = aspect();
  Mat4 p;
  // Clears the diagonal so that m[3][3] stays 0 for perspective; any other value there would add
  // to w = z.
  p.m[0][0] = p.m[1][1] = p.m[2][2] = p.m[3][3] = 0;
  if (orthographic) {
    float h = std::max(orthographicSize, 1e-5f);
    // With size 5 and aspect 2 the view reaches 10 units to each side, and x = 10 lands on clip x
    // = 1.
    p.m[0][0] = 1.0f / (h * a);
    p.m[1][1] = 1.0f / h;
    p.m[2][2] = 2.0f / (f - n);
    p.m[3][2] = -(f + n) / (f - n);
    p.m[3][3] = 1;
  } else {
    float ty = 1.0f / std::tan(Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * kDeg2Rad);
    p.m[0][0] = ty / a;
    p.m[1][1] = ty;
    // With n = 1 and f = 3 these terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 /
    // 3 = 1.
    p.m[2][2] = (f + n) / (f - n);
    p.m[3][2] = -2.0f * f * n / (f - n);
    p.m[2][3] = 1;
  }
  return p;
}

Mat4 Camera::worldToClipMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 cam = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vec4 clip = projectionMatrix() * Vec4{cam.x, cam.y, cam.z, 1};
  // Points behind a perspective camera mirror through the centre, as engines report them.
  float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  // Returns the camera-space distance, not the clip depth, because ViewportToWorldPoint needs it
  // to undo the projection.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1, z = v.z;
  Vec3 cam;
  if (orthographic) {
    float h = orthographicSize;
    cam = {nx * h * aspect(), ny * h, z};
  } else {
    // Half the view's height at distance z is tan(fov / 2) * z. At 90 degrees, aspect 2 and z =
    // 10, the viewport point (1, 0.5) becomes (20, 0, 10) in camera space.
    float th = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    cam = {nx * th * aspect() * z, ny * th * z, z};
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(cam);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vec3 v) const {
  // The incoming z is ignored: the ray starts on the near plane whatever distance the caller
  // passed.
  Vec3 nearP = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) return Ray(nearP, transform()->forward());
  // A second point one unit deeper on the same line of sight is enough to give the direction.
  Vec3 farP = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
  return Ray(nearP, farP - nearP);
}

Ray Camera::ScreenPointToRay(Vec3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::IsVisible(const Bounds& b) const {
  return GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*this), b);
}

}  // namespace engine
