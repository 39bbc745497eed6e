/*
 * Small touch helpers that read the first finger and turn screen points into ray hits or world
 * points through the main camera.
 */
#include "game/core/Touches.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace touches {

std::optional<engine::Touch> First() {
  if (engine::Input::touchCount() <= 0) return std::nullopt;
  return engine::Input::GetTouch(0);
}

bool OverUI() {
  engine::EventSystem* es = engine::EventSystem::current();
  return es && es->IsPointerOverGameObject();
}

// False means either no main camera, in which case hit is left untouched, or a ray that met
// nothing.
bool RaycastFromMainCamera(engine::Vec2 screen, engine::RaycastHit& hit) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
  return engine::Physics::Raycast(ray.origin, ray.direction, hit);
}

engine::Vec3 WorldPointAt(engine::Vec2 screen, float depth) {
  engine::Camera* cam = engine::Camera::main();
  // Without a camera the screen coordinates come back unconverted.
  if (!cam) return {screen.x, screen.y, depth};
  return cam->ScreenToWorldPoint({screen.x, screen.y, depth});
}

}  // namespace touches
