#pragma once
/// The CPU half of rendering: walk the enabled renderers, cull them against a camera's frustum (and the
/// shadow caster volume), and group what is left into instanced batches of one mesh and one material.
/// Needs no GL, so it is measured and tested headless.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Renderer;

/// One drawn copy of a mesh: its world matrix (column-major) and tint.
struct DrawInstance {
  float model[16];
  float tint[4];
};

/// Instances [firstInstance, firstInstance + instanceCount) of `instances` drawn in one call.
struct DrawBatch {
  MeshPtr mesh;
  MaterialPtr material;
  uint32_t firstInstance = 0, instanceCount = 0;
  bool receiveShadows = true;
  float depth = 0;  ///< view depth of the nearest instance (transparent batches: of their only instance)
};

struct SceneDrawList {
  std::vector<DrawInstance> instances;
  std::vector<DrawBatch> opaque;       ///< one per material and mesh, near to far by their nearest instance
  std::vector<DrawBatch> transparent;  ///< far to near
  std::vector<DrawBatch> shadowCasters;
  /// The light's world-to-clip matrix for the shadow map (identity when there are no shadows).
  Mat4 lightWorldToClip;
  bool shadows = false;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  void Clear();
};

struct DrawListOptions {
  /// Include shadow casters for the main light.
  bool shadows = true;
  /// Shadow-map size, for snapping the shadow volume to whole texels (steady shadows while moving).
  int shadowMapSize = 2048;
  /// When not 0, visible renderers are marked as seen in this rendered frame (Renderer::isVisible).
  uint64_t visibleFrame = 0;
};

/// Fills `out` with what `camera` sees this frame.
void BuildDrawList(const Camera& camera, SceneDrawList& out, const DrawListOptions& options = {});

/// The shadow volume for a camera and light direction: an orthographic world-to-clip matrix around the view
/// out to `distance`, extended towards the light so off-screen casters still cast.
Mat4 ShadowMatrix(const Camera& camera, Vec3 lightDirection, float distance, int mapSize);

}  // namespace engine
