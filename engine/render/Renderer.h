#pragma once
/// Renderers draw a mesh (MeshFilter + MeshRenderer) with a material, tinted per renderer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/MeshData.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;

/// What every renderer shares: on/off, a material, shadow flags and a world bounding box.
class Renderer : public Behaviour {
 public:
  /// The material shared with every renderer that uses it; set by content.
  MaterialPtr sharedMaterial;
  /// Multiplies the material colour for this renderer alone; keeps renderers that differ only in colour in
  /// one instanced draw.
  Color color = Color::White();
  bool castShadows = true;
  bool receiveShadows = true;

  /// This renderer's own copy of its material: made from the shared one the first time it is asked for,
  /// so changing it affects only this renderer (engine semantics of `renderer.material`).
  Material* material();
  void SetMaterial(MaterialPtr m) { sharedMaterial = std::move(m); m_ownsMaterial = false; }
  /// The material drawn with: the shared one, or the default material when none is set.
  const Material& drawMaterial() const;
  const MaterialPtr& drawMaterialPtr() const;

  /// The world-space box around what is drawn.
  virtual Bounds bounds() const = 0;
  /// True when the world box intersects the camera's view frustum.
  bool IsVisibleFrom(const Camera& camera) const;
  /// Drawn by some camera in the last rendered frame (false in headless runs, which draw nothing).
  bool isVisible() const { return m_visibleFrame != 0 && m_visibleFrame + 1 >= s_renderedFrame; }

  void MarkVisible(uint64_t frame) { m_visibleFrame = frame; }
  static void SetRenderedFrame(uint64_t f) { s_renderedFrame = f; }

  int worldSlot = -1;  ///< place in the render world's renderer list

 private:
  bool m_ownsMaterial = false;
  uint64_t m_visibleFrame = 0;
  static inline uint64_t s_renderedFrame = 0;  // process-wide counter of rendered frames
};

/// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
 public:
  /// In content: a mesh name (see Primitives.h).
  MeshPtr sharedMesh;
  const MeshPtr& mesh() const { return sharedMesh; }
  void SetMesh(MeshPtr m) { sharedMesh = std::move(m); }
};

/// Draws its object's MeshFilter mesh.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  /// The mesh drawn (from the MeshFilter on the same object), or nullptr.
  MeshData* drawMesh() const;
  const MeshPtr* drawMeshPtr() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable Ref<MeshFilter> m_filter;
  mutable uint64_t m_boundsVersion = ~0ull;
  mutable const MeshData* m_boundsMesh = nullptr;
  mutable uint64_t m_boundsMeshVersion = 0;
  mutable Bounds m_bounds;
};

}  // namespace engine
