#pragma once
// The layout pass shared by the event system and the layout utilities (not part of the public API).
#include "engine/render/Geometry.h"

namespace engine {
class RectTransform;
namespace ui_detail {
/// Places `rt` in its parent's rectangle, runs its fitter and layout group, then does the same for its active
/// children, top down.
void LayoutTree(RectTransform* rt, const Rect& parentRect);
/// `rt`'s rectangle inside a parent rectangle (or the canvas's for a root canvas).
Rect OwnRect(const RectTransform* rt, const Rect& parentRect);
}  // namespace ui_detail
}  // namespace engine
