#pragma once
/// Graphics: the UI components that draw (images, text) and catch touches.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

/// Where a graphic draws this frame: its element's space mapped to screen pixels, with the alpha of the canvas
/// groups above it. Made by the canvas walk; graphics only read it.
struct UiDrawContext {
  Mat4 localToWorld;
  /// The camera that projects the element (camera- and world-space canvases); nullptr for overlays.
  const Camera* camera = nullptr;
  /// The element's rectangle in its own space.
  Rect rect;
  /// Its corners on the screen: bottom-left, top-left, top-right, bottom-right.
  Vec2 corners[4];
  /// True when the element is an upright rectangle on the screen (no rotation, no projection).
  bool axisAligned = true;
  /// Screen pixels per canvas unit along the element's axes.
  Vec2 pixelScale{1, 1};
  /// Product of the canvas groups' alpha above the element.
  float alpha = 1;

  /// A point of the element's space on the screen.
  Vec2 ToScreen(Vec2 local) const;
  /// The screen rectangle around the corners.
  Rect ScreenBounds() const;
};

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  /// Multiplies the colour, as a UI material's colour does; tutorials tween it for glows.
  Color materialColor = Color::White();
  /// When false the graphic never catches a touch: touches go to what is under it.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  /// The colour drawn: color × materialColor × the selectable state tint (alpha of groups not included).
  Color drawColor() const;
  /// Fades the state tint (set by a selectable) to `target` over `duration` seconds of unscaled time, counted
  /// from the start of the frame it is called in.
  void CrossFadeColor(Color target, float duration);
  /// The state tint now. It follows the clock, not the drawing, so frames that build no drawing (headless runs)
  /// still see a fade end, and a picture taken after them shows it ended.
  Color stateTint() const;

  /// Adds the graphic's shapes to the frame's 2D list.
  virtual void Draw(const UiDrawContext& ctx) = 0;
  /// Size the graphic would like for layout groups (sprite or text size); negative when it has no preference.
  virtual Vec2 preferredSize() const { return {-1, -1}; }

  /// Adds a RectTransform to the object when it has none.
  void Awake() override;

 private:
  Color m_tintFrom = Color::White();
  Color m_tintTo = Color::White();
  double m_tintStart = 0;
  float m_tintDuration = 0;
};

}  // namespace engine
