#pragma once
// Where the outline pass learns what to outline (internal to engine/render). The outline component lives
// in engine/tween; this keeps the GL code independent of it.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;

struct OutlineDraw {
  std::vector<MeshRenderer*> renderers;
  Color color;
  float width = 0;   ///< pixels
  /// Also drawn where other objects cover it (the hidden-only and silhouette modes are drawn this way too).
  bool hidden = true;
};

/// The enabled outlines of the loaded scenes, with the renderers they surround.
void CollectOutlines(std::vector<OutlineDraw>& out);

}  // namespace engine
