#pragma once
/// Canvases hold UI trees. A root canvas sizes its own rectangle: a screen-space canvas covers the screen in
/// canvas units (screen pixels ÷ scale factor), a world-space canvas keeps the size its rectangle is given and sits
/// in the 3D world like any object.
///
/// Drawing order: world-space and camera-space canvases first (farthest first), then overlay canvases by sort
/// order; inside a canvas, parents before children and earlier siblings before later ones, so later siblings are
/// on top. Touches test the same order backwards (topmost first).
///
/// Everything is drawn through the 2D layer (engine/render/Draw2D.h) over the 3D view; elements of camera- and
/// world-space canvases are projected by their camera, without depth against the 3D scene.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class Camera;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
template <> struct EnumNames<RenderMode> {
  static constexpr EnumName<RenderMode> kItems[] = {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                                    {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                                                    {RenderMode::WorldSpace, "WorldSpace"}};
};
template <> struct FieldCodec<RenderMode> : NamedEnumCodec<RenderMode> {};

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Larger draws later (on top) and is tested for touches first.
  int sortingOrder = 0;
  /// A nested canvas with this set is sorted on its own by its sortingOrder instead of drawing with its parent.
  bool overrideSorting = false;
  /// Camera-space: the camera the canvas faces (without one it behaves as an overlay). World-space: the camera
  /// that projects it for drawing and touches (the main camera when empty).
  Ref<Camera> worldCamera;
  /// Camera-space: distance of the canvas plane in front of the camera.
  float planeDistance = 100;

  /// Canvas units to screen pixels: from the CanvasScaler on this object when there is one, else the value set
  /// here (1 by default).
  float scaleFactor() const;
  void SetScaleFactor(float s) { m_scaleFactor = s > 0 ? s : 1; }
  /// No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  /// The camera that projects this canvas: nullptr for overlays (and camera-space without a camera).
  Camera* eventCamera() const;
  /// True when elements are placed in screen pixels directly (overlay, or camera-space with no camera).
  bool isOverlay() const;
  /// The size of a root canvas's rectangle in canvas units.
  Vec2 canvasSize() const;
  /// Places the root's transform and sizes its rectangle for the current screen.
  void UpdateRoot();
  /// Lays out every canvas now (normally done before input and before drawing each frame).
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  int uiSlot = -1;  ///< place in the event system's canvas list
  /// Order in which canvases were enabled, for a stable order among equals.
  uint64_t enableSerial = 0;

 private:
  friend class CanvasScaler;
  float m_scaleFactor = 1;
  Ref<CanvasScaler> m_scaler;
};

/// Scales a root canvas for the screen: with ScaleWithScreenSize a 1080 × 1920 reference layout fills any phone
/// screen, matching its width (0), height (1) or a blend in log space.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0;
  /// ConstantPixelSize: the scale factor.
  float scaleFactor = 1;

  /// The scale factor for a screen of this size in pixels.
  float ComputeScaleFactor(Vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

template <> struct EnumNames<CanvasScaler::ScaleMode> {
  static constexpr EnumName<CanvasScaler::ScaleMode> kItems[] = {
      {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
};
template <> struct FieldCodec<CanvasScaler::ScaleMode> : NamedEnumCodec<CanvasScaler::ScaleMode> {};
template <> struct EnumNames<CanvasScaler::ScreenMatchMode> {
  static constexpr EnumName<CanvasScaler::ScreenMatchMode> kItems[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
      {CanvasScaler::ScreenMatchMode::Expand, "Expand"},
      {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"}};
};
template <> struct FieldCodec<CanvasScaler::ScreenMatchMode> : NamedEnumCodec<CanvasScaler::ScreenMatchMode> {};

/// Fades, locks or lets touches through a whole subtree.
class CanvasGroup : public Behaviour {
 public:
  /// Multiplies the alpha of everything below.
  float alpha = 1;
  /// False makes every selectable below non-interactable.
  bool interactable = true;
  /// False lets touches pass through everything below.
  bool blocksRaycasts = true;
  /// Groups above this one do not apply below it.
  bool ignoreParentGroups = false;
};

}  // namespace engine
