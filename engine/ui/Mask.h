#pragma once
/// Clipping: children of a masked element are drawn, and catch touches, only inside its rectangle (on screen).
#include "engine/core/Component.h"

namespace engine {

/// Clips the element's children to its rectangle.
class RectMask2D : public Behaviour {};

/// Clips the element's children to its rectangle; the element's own graphic is drawn only with showMaskGraphic.
class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;
};

}  // namespace engine
