/*
 * Turns the enabled mesh renderers into instanced batches for one camera. BuildDrawList filters
 * them by layer, tests their bounds against the view frustum and the light volume that
 * ShadowMatrix supplies, and files survivors as opaque, transparent or caster candidates. The
 * lists must be sorted before EmitBatches runs, since it merges neighbours only. All three lists
 * append to one shared instance array, and a batch refers to its part by index, so batches can be
 * reordered afterwards while the instances stay put.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Points at the mesh and material handles rather than copying them, so sorting touches no
// reference counts; entries are good only within the BuildDrawList call that made them.
struct Candidate {
  uint64_t key;  // material then mesh, for grouping
  const MeshRenderer* r;
  const MaterialPtr* material;
  const MeshPtr* mesh;
  float depth;
};

uint64_t PtrKey(const void* p) { return uint64_t(reinterpret_cast<uintptr_t>(p)); }

void WriteInstance(DrawInstance& d, const Mat4& m, Color tint) {
  std::memcpy(d.model, m.Data(), sizeof(d.model));
  d.tint[0] = tint.r; d.tint[1] = tint.g; d.tint[2] = tint.b; d.tint[3] = tint.a;
}

// Candidates sorted by key become batches; identical keys share one batch.
void EmitBatches(std::vector<Candidate>& cands, std::vector<DrawBatch>& out, std::vector<DrawInstance>& inst,
                 bool split) {
  for (size_t i = 0; i < cands.size();) {
    size_t j = i + 1;
    // Material is not compared: the opaque key is material * 31 + mesh, so equal keys with equal
    // meshes mean equal materials. Caster keys hold the mesh alone, so one caster batch may span
    // several materials; the shadow pass reads none.
    if (!split)
      while (j < cands.size() && cands[j].key == cands[i].key && *cands[j].mesh == *cands[i].mesh &&
             cands[j].r->receiveShadows == cands[i].r->receiveShadows)
        ++j;
    DrawBatch b;
    b.mesh = *cands[i].mesh;
    b.material = *cands[i].material;
    // With 5 instances already stored, a run from i = 2 to j = 5 gets firstInstance 5 and
    // instanceCount 3.
    b.firstInstance = uint32_t(inst.size());
    b.instanceCount = uint32_t(j - i);
    b.receiveShadows = cands[i].r->receiveShadows;
    b.depth = cands[i].depth;
    for (size_t k = i; k < j; ++k) {
      inst.emplace_back();
      WriteInstance(inst.back(), cands[k].r->transform()->localToWorldMatrix(), cands[k].r->color);
      b.depth = std::min(b.depth, cands[k].depth);
    }
    out.push_back(std::move(b));
    i = j;
  }
}

}  // namespace

void SceneDrawList::Clear() {
  instances.clear();
  opaque.clear();
  transparent.clear();
  shadowCasters.clear();
  lightWorldToClip = Mat4::Identity();
  shadows = false;
  visibleRenderers = culledRenderers = 0;
}

Mat4 ShadowMatrix(const Camera& cam, Vec3 lightDir, float distance, int mapSize) {
  // Light space: looking along the light, any up that is not parallel to it.
  Vec3 up = std::fabs(lightDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
  Quat rot = Quat::LookRotation(lightDir, up);
  Quat inv = rot.Inverse();
  // The far side lies at least 0.1 past the near plane unless the camera's own far plane is
  // closer: near 0.3 with distance 0 gives 0.4.
  float nearD = cam.nearClipPlane, farD = std::min(cam.farClipPlane, std::max(distance, nearD + 0.1f));
  Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
  // Bits of i pick a frustum corner: bit 0 is x, bit 1 is y, bit 2 is depth, so i = 5 is x = 1, y
  // = 0, far.
  for (int i = 0; i < 8; ++i) {
    float d = (i & 4) ? farD : nearD;
    Vec3 w = cam.ViewportToWorldPoint({float(i & 1), float((i >> 1) & 1), d});
    Vec3 l = inv * w;
    mn = {std::min(mn.x, l.x), std::min(mn.y, l.y), std::min(mn.z, l.z)};
    mx = {std::max(mx.x, l.x), std::max(mx.y, l.y), std::max(mx.z, l.z)};
  }
  // Square and snapped to texels, so the map does not shimmer as the camera moves or turns.
  float size = std::max(mx.x - mn.x, mx.y - mn.y);
  float texel = size / float(std::max(mapSize, 1));
  Vec3 c = (mn + mx) * 0.5f;
  // With a texel of 0.05 a centre of 1.23 becomes 1.2.
  if (texel > 0) {
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
  }
  // Snapping moves the centre by less than one texel, so a margin of two keeps the corners inside.
  float half = size * 0.5f + texel * 2;
  float z0 = mn.z - 60.0f, z1 = mx.z + 1.0f;  // casters up to 60 units towards the light
  Mat4 view = Mat4::Rotation(inv);
  Mat4 proj;
  // The box around c maps to -1..1 on x and y, with z0 going to -1 and z1 to +1.
  proj.m[0][0] = 1.0f / half;
  proj.m[1][1] = 1.0f / half;
  proj.m[2][2] = 2.0f / (z1 - z0);
  proj.m[3][0] = -c.x / half;
  proj.m[3][1] = -c.y / half;
  proj.m[3][2] = -(z1 + z0) / (z1 - z0);
  return proj * view;
}

void BuildDrawList(const Camera& cam, SceneDrawList& out, const DrawListOptions& opt) {
  out.Clear();
  RenderWorld* world = RenderWorld::Get();
  if (!world) return;
  const auto planes = GeometryUtility::CalculateFrustumPlanes(cam);
  const Mat4 view = cam.worldToCameraMatrix();
  // The view matrix's third row yields view-space z, which serves as the sort depth.
  const Vec3 fwd{view.m[0][2], view.m[1][2], view.m[2][2]};
  const float fwdD = view.m[3][2];

  Light* light = opt.shadows ? Light::Main() : nullptr;
  std::array<Plane, 6> shadowPlanes{};
  if (light && light->shadows != Light::Shadows::None && light->shadowStrength > 0) {
    out.shadows = true;
    out.lightWorldToClip = ShadowMatrix(cam, light->direction(), light->shadowDistance, opt.shadowMapSize);
    shadowPlanes = GeometryUtility::CalculateFrustumPlanes(out.lightWorldToClip);
  }

  thread_local std::vector<Candidate> opaque, transparent, casters;
  opaque.clear();
  transparent.clear();
  casters.clear();
  world->renderers.ForEach([&](Renderer* base) {
    auto* r = static_cast<MeshRenderer*>(base);
    if (!r->IsActiveAndEnabled()) return;
    if (!(cam.cullingMask & (1 << (r->gameObject()->layer() & 31)))) return;
    const MeshPtr* mesh = r->drawMeshPtr();
    if (!mesh) return;
    Bounds b = r->bounds();
    const MaterialPtr& mat = r->drawMaterialPtr();
    // Casters are tested before the camera cull, since an object off screen can still throw a
    // shadow into view.
    if (out.shadows && r->castShadows && !mat->IsTransparent() && GeometryUtility::TestPlanesAABB(shadowPlanes, b))
      casters.push_back({PtrKey(mesh->get()), r, &mat, mesh, 0});
    if (!GeometryUtility::TestPlanesAABB(planes, b)) {
      ++out.culledRenderers;
      return;
    }
    ++out.visibleRenderers;
    if (opt.visibleFrame) r->MarkVisible(opt.visibleFrame);
    float depth = Dot(fwd, b.center) + fwdD;
    if (mat->IsTransparent()) transparent.push_back({0, r, &mat, mesh, depth});
    else opaque.push_back({PtrKey(mat.get()) * 31 + PtrKey(mesh->get()), r, &mat, mesh, depth});
  });

  auto byKey = [](const Candidate& a, const Candidate& b) {
    if (a.key != b.key) return a.key < b.key;
    // Different material and mesh pairs may share a key; ordering by mesh keeps their runs apart.
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    return a.depth < b.depth;
  };
  std::sort(opaque.begin(), opaque.end(), byKey);
  std::sort(casters.begin(), casters.end(), byKey);
  std::sort(transparent.begin(), transparent.end(), [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });
  out.instances.reserve(opaque.size() + transparent.size() + casters.size());
  EmitBatches(opaque, out.opaque, out.instances, false);
  // Near first: what is hidden then fails the depth test before it is shaded, which is most of a software
  // rasteriser's frame (and saves a tiled GPU's bandwidth too). The batches stay whole, so state changes
  // barely grow.
  std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const DrawBatch& a, const DrawBatch& b) { return a.depth < b.depth; });
  // Splitting keeps one renderer per batch, because merging would break the far to near order.
  EmitBatches(transparent, out.transparent, out.instances, true);
  EmitBatches(casters, out.shadowCasters, out.instances, false);
}

}  // namespace engine
