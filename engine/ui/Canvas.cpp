/*
 * Works out how a canvas maps to the screen: which camera projects it, how many pixels a canvas
 * unit covers, and where the root's transform sits. Nested canvases take their camera from the
 * topmost enabled canvas above them. A CanvasScaler on the same object links itself to the canvas
 * and then supplies the scale factor. Enabling and disabling add the canvas to and remove it from
 * the current event system, which does the layout and drawing.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GAPCAR_REFLECT(engine::Canvas, engine::Behaviour) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("overrideSorting", &Canvas::overrideSorting);
  t.Field("worldCamera", &Canvas::worldCamera);
  t.Field("planeDistance", &Canvas::planeDistance);
  t.Property<float>("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor);
  t.DisallowMultiple();
}

GAPCAR_REFLECT(engine::CanvasScaler, engine::Behaviour) {
  t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
  t.Field("referenceResolution", &CanvasScaler::referenceResolution);
  t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
  t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  t.Field("scaleFactor", &CanvasScaler::scaleFactor);
  t.DisallowMultiple();
}

GAPCAR_REFLECT(engine::CanvasGroup, engine::Behaviour) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
uint64_t g_enableSerial = 0;

Vec2 ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }
}  // namespace

float Canvas::scaleFactor() const {
  // World-space canvases take their size from the scene, so neither the scaler nor the stored
  // factor applies.
  if (renderMode == RenderMode::WorldSpace) return 1;
  if (CanvasScaler* s = m_scaler.Get(); s && s->IsActiveAndEnabled()) {
    Vec2 size = ScreenSize();
    // A camera that renders to part of the screen makes the UI fit that part, not the whole
    // screen.
    if (Camera* cam = eventCamera()) size = cam->pixelRect().size();
    return s->ComputeScaleFactor(size);
  }
  return m_scaleFactor;
}

namespace {
/// The enabled canvas on an object, if any. Canvases are made through the type registry and none derives from
/// Canvas, so the reflected type tells them apart without a dynamic_cast per component (layout asks every frame).
Canvas* EnabledCanvasOn(const GameObject* go) {
  // Looked up once; if the registry has no entry at that moment, the dynamic_cast branch serves
  // all later calls.
  static const TypeInfo* const kType = TypeRegistry::Get().Of<Canvas>();
  for (const auto& c : go->components()) {
    Canvas* k = kType ? (c->GetTypeInfo() == kType ? static_cast<Canvas*>(c.get()) : nullptr)
                      : dynamic_cast<Canvas*>(c.get());
    if (k && k->enabled()) return k;
  }
  return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (EnabledCanvasOn(t->gameObject())) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  // The walk goes on to the top and keeps the last match, so the outermost enabled canvas wins, or
  // this one if none is above.
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* k = EnabledCanvasOn(t->gameObject())) root = k;
  return root;
}

Camera* Canvas::eventCamera() const {
  // The root's mode and camera decide; a nested canvas's own settings are not read here.
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root->renderMode == RenderMode::ScreenSpaceCamera) return root->worldCamera.Get();
  Camera* c = root->worldCamera.Get();
  return c ? c : Camera::main();
}

bool Canvas::isOverlay() const { return eventCamera() == nullptr; }

Vec2 Canvas::canvasSize() const {
  if (renderMode == RenderMode::WorldSpace) {
    RectTransform* rt = RectTransform::Of(gameObject());
    return rt ? rt->sizeDelta() : Vec2{};
  }
  Vec2 size = ScreenSize();
  if (renderMode == RenderMode::ScreenSpaceCamera)
    if (Camera* cam = worldCamera.Get()) size = cam->pixelRect().size();
  // The factor is above zero from both the scaler and SetScaleFactor, so the division is sound. A
  // 1440 × 2560 screen at factor 2 is 720 × 1280 units.
  float s = scaleFactor();
  return {size.x / s, size.y / s};
}

void Canvas::UpdateRoot() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  Transform* t = transform();
  float s = scaleFactor();
  Vec3 pos, scale{s, s, s};
  Quat rot = Quat::Identity();
  Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
  if (cam) {
    // The canvas plane fills the camera's view at planeDistance.
    Transform* ct = cam->transform();
    float d = planeDistance;
    pos = ct->position() + ct->forward() * d;
    rot = ct->rotation();
    // Height of the camera's view at distance d: with a 60° field of view and d = 100 it is 2 ·
    // 100 · tan 30° ≈ 115.5 world units, so a canvas 1920 units high gets a scale of about 0.06.
    float viewHeight = cam->orthographic ? 2 * cam->orthographicSize : 2 * d * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
    float canvasHeight = canvasSize().y;
    float unit = canvasHeight > 0 ? viewHeight / canvasHeight : 1;
    scale = {unit, unit, unit};
  } else {
    Vec2 screen = ScreenSize();
    // Overlays use pixels as world units, with the root in the middle: (540, 960) on a 1080 × 1920
    // screen.
    pos = {screen.x * 0.5f, screen.y * 0.5f, 0};
  }
  // Only changed values are written, so a canvas at rest leaves its transform alone.
  if (!(t->position() == pos)) t->SetPosition(pos);
  if (!(t->rotation() == rot)) t->SetRotation(rot);
  if (!(t->localScale() == scale)) t->SetLocalScale(scale);
}

void Canvas::ForceUpdateCanvases() {
  if (EventSystem* es = EventSystem::current()) es->LayoutAll();
}

void Canvas::Awake() {
  if (!RectTransform::Of(gameObject())) gameObject()->AddComponent<RectTransform>();
  // Covers a scaler that was enabled before this canvas existed; one enabled later links itself in
  // its own OnEnable.
  if (CanvasScaler* s = gameObject()->GetComponent<CanvasScaler>(); s && s->enabled()) m_scaler = s;
}

void Canvas::OnEnable() {
  // Each enable takes a new number, so switching a canvas off and on moves it above its equals.
  enableSerial = ++g_enableSerial;
  if (EventSystem* es = EventSystem::current()) es->AddCanvas(this);
}

void Canvas::OnDisable() {
  if (EventSystem* es = EventSystem::current()) es->RemoveCanvas(this);
}

void Canvas::OnDestroy() {
  // Does nothing if OnDisable already removed the canvas, since its slot is then -1.
  if (EventSystem* es = EventSystem::current()) es->RemoveCanvas(this);
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // An empty screen or reference would give a zero or infinite scale, so fall back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending in log space keeps a 2× wider screen and a 2× narrower one symmetric.
      float m = Clamp01(matchWidthOrHeight);
      // With sx = 2, sy = 0.5 and m = 0.5 the logs 1 and -1 blend to 0, a factor of 1; a linear
      // blend would give 1.25.
      float lw = std::log2(sx), lh = std::log2(sy);
      return std::exp2(lw + (lh - lw) * m);
    }
  }
}

void CanvasScaler::OnEnable() {
  if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->m_scaler = this;
}

void CanvasScaler::OnDisable() {
  // Clears the link only if it still points here, so another scaler's link survives.
  if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->m_scaler == this) c->m_scaler = nullptr;
}

}  // namespace engine
