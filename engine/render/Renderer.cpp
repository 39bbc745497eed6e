/*
 * Binds renderers, their meshes and their materials to content, and works out what a MeshRenderer
 * draws and the box around it. Drawing and culling go through drawMeshPtr, drawMaterialPtr and
 * bounds, which fall back or cache so that they can be called often.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"
#include "engine/render/RenderWorld.h"

namespace engine {

GAPCAR_REFLECT(engine::Renderer, engine::Behaviour) {
  // Both names reach the same field, so content may use either.
  t.Field("material", &Renderer::sharedMaterial);
  t.Field("sharedMaterial", &Renderer::sharedMaterial);
  t.Field("color", &Renderer::color);
  t.Field("castShadows", &Renderer::castShadows);
  t.Field("receiveShadows", &Renderer::receiveShadows);
}

GAPCAR_REFLECT(engine::MeshFilter, engine::Component) {
  t.Field("mesh", &MeshFilter::sharedMesh);
  t.Field("sharedMesh", &MeshFilter::sharedMesh);
  t.DisallowMultiple();
}

GAPCAR_REFLECT(engine::MeshRenderer, engine::Renderer) { t.DisallowMultiple(); }

Material* Renderer::material() {
  if (!m_ownsMaterial) {
    // With no shared material this copies the default one, so edits never reach the fallback that
    // other renderers draw with.
    const Material& src = drawMaterial();
    auto copy = std::make_shared<Material>(src);
    copy->name = src.name.empty() ? std::string() : src.name + " (Instance)";
    sharedMaterial = std::move(copy);
    m_ownsMaterial = true;
  }
  return sharedMaterial.get();
}

const MaterialPtr& Renderer::drawMaterialPtr() const {
  if (sharedMaterial) return sharedMaterial;
  // Chosen once, on first use, and static so the returned reference stays valid.
  static const MaterialPtr fallback = MaterialLibrary::Default() ? MaterialLibrary::Default() : std::make_shared<Material>();
  return fallback;
}

const Material& Renderer::drawMaterial() const { return *drawMaterialPtr(); }

bool Renderer::IsVisibleFrom(const Camera& camera) const { return camera.IsVisible(bounds()); }

void MeshRenderer::OnEnable() {
  if (auto* w = RenderWorld::Get()) w->renderers.Add(this);
}
void MeshRenderer::OnDisable() {
  if (auto* w = RenderWorld::Get()) w->renderers.Remove(this);
}

const MeshPtr* MeshRenderer::drawMeshPtr() const {
  MeshFilter* f = m_filter.Get();
  // Reached on first use and after the filter is destroyed; with no filter, each call searches
  // again.
  if (!f) {
    f = gameObject()->GetComponent<MeshFilter>();
    m_filter = f;
  }
  return f && f->sharedMesh ? &f->sharedMesh : nullptr;
}

MeshData* MeshRenderer::drawMesh() const {
  const MeshPtr* p = drawMeshPtr();
  return p ? p->get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const MeshData* mesh = drawMesh();
  const Transform* t = transform();
  if (!mesh) return {t->position(), {}};
  uint64_t v = t->changeVersion();
  // Recomputes when the object moved, the mesh was swapped, or the same mesh was edited in place.
  if (v != m_boundsVersion || mesh != m_boundsMesh || mesh->version != m_boundsMeshVersion) {
    m_bounds = TransformBounds(mesh->bounds, t->localToWorldMatrix());
    m_boundsVersion = v;
    m_boundsMesh = mesh;
    m_boundsMeshVersion = mesh->version;
  }
  return m_bounds;
}

}  // namespace engine
