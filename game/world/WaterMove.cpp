/*
 * Writes the running offset to the water material on each physics step, then advances it.
 */
#include "game/world/WaterMove.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

GAPCAR_REFLECT(WaterMove, engine::Behaviour) {
  t.Field("MeshRenderer", &WaterMove::MeshRenderer);
  t.Field("offsetChanger", &WaterMove::offsetChanger);
}

namespace {
constexpr float kChangerScale = 100000.0f;
}  // namespace

void WaterMove::Start() {
  if (engine::Renderer* r = MeshRenderer.Get()) r->material()->mainTextureOffset = {1, 1};
}

void WaterMove::FixedUpdate() {
  if (engine::Renderer* r = MeshRenderer.Get()) r->material()->mainTextureOffset = offset;
  // An offsetChanger x of 200 adds 0.002 a step, so 500 steps scroll one texture width.
  offset = offset + offsetChanger / kChangerScale;
}
