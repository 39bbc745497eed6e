/*
 * Guards the renderer's own visibility test, so callers may pass null for either argument.
 */
#include "game/drive/Util.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

bool Util::IsVisibleFrom(const engine::Renderer* renderer, const engine::Camera* camera) {
  return renderer && camera && renderer->IsVisibleFrom(*camera);
}
