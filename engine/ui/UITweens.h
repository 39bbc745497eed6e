#pragma once
/// Tween shortcuts for UI components. Each has the component (or, for scale, its transform) as target, so
/// DOTween::Kill(component) stops it and it ends quietly when the component is destroyed.
#include "engine/core/Math.h"
#include "engine/tween/DOTween.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class CanvasGroup;

/// The graphic's colour alpha / whole colour.
Tween DOFade(Graphic* g, float alpha, float duration);
Tween DOColor(Graphic* g, Color c, float duration);
/// The tint over the colour (a UI material's colour).
Tween DOMaterialColor(Graphic* g, Color c, float duration);
Tween DOFillAmount(Image* i, float fill, float duration);
Tween DOFade(CanvasGroup* g, float alpha, float duration);

/// Local scale of the element's transform (the target is the transform, as for DOScale(Transform*)).
Tween DOScale(RectTransform* r, Vec3 to, float duration);
Tween DOScale(RectTransform* r, float to, float duration);
Tween DOAnchorPos(RectTransform* r, Vec2 to, float duration, bool snapping = false);
Tween DOAnchorPosX(RectTransform* r, float to, float duration, bool snapping = false);
Tween DOAnchorPosY(RectTransform* r, float to, float duration, bool snapping = false);
Tween DOSizeDelta(RectTransform* r, Vec2 to, float duration, bool snapping = false);
Tween DOPunchAnchorPos(RectTransform* r, Vec2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOShakeAnchorPos(RectTransform* r, float duration, float strength = 100, int vibrato = 10,
                       float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

/// Scroll views: normalized positions (0 left / bottom).
Tween DONormalizedPos(ScrollRect* s, Vec2 to, float duration);
Tween DOHorizontalNormalizedPos(ScrollRect* s, float to, float duration);
Tween DOVerticalNormalizedPos(ScrollRect* s, float to, float duration);

Tween DOValue(Slider* s, float to, float duration);

}  // namespace engine
