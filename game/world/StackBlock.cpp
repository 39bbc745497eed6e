/*
 * Turns a touch on one block into a slide of the holder body shared by the whole stack. Update
 * follows the first touch: a press on this block records its depth and the limits, movement drags
 * the holder, and the end of the touch lowers it. StacksParent supplies the holder and is told of
 * each new placement, so that its physics step keeps the holder there on the car.
 */
#include "game/world/StackBlock.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/CarManager.h"
#include "game/core/Touches.h"
#include "game/parts/Platform.h"
#include "game/parts/TyrePosition.h"
#include "game/world/StacksParent.h"

GAPCAR_REFLECT(StackBlock, engine::Behaviour) {
  t.Field("newPos", &StackBlock::newPos);
  t.Field("currPosZ", &StackBlock::currPosZ);
  t.Field("currLocalRot", &StackBlock::currLocalRot);
  t.Field("minY", &StackBlock::minY);
  t.Field("maxY", &StackBlock::maxY);
  t.Field("minX", &StackBlock::minX);
  t.Field("maxX", &StackBlock::maxX);
}

namespace {

engine::Transform* Holder() {
  StacksParent* stacks = StacksParent::Instance();
  engine::Rigidbody* holder = stacks ? stacks->rb.Get() : nullptr;
  return holder ? holder->transform() : nullptr;
}

/// The car's frontmost tyre slot: the last slot of its last platform, or the main body's sixth slot.
engine::Transform* FrontSlot(const CarManager& hub) {
  // Empty references are skipped, but the first live platform from the end decides: if its last
  // slot is missing the result is null, not a slot of an earlier platform.
  for (auto p = hub.ActivePlatforms.rbegin(); p != hub.ActivePlatforms.rend(); ++p)
    if (const Platform* platform = p->Get()) {
      if (platform->TyrePos.empty() || !platform->TyrePos.back()) return nullptr;
      return platform->TyrePos.back()->transform();
    }
  constexpr size_t kMainBodyFront = 5;
  if (hub.TyrePositions.size() <= kMainBodyFront || !hub.TyrePositions[kMainBodyFront]) return nullptr;
  return hub.TyrePositions[kMainBodyFront]->transform();
}

}  // namespace

void StackBlock::Start() {
  if (engine::Transform* holder = Holder()) currLocalRot = holder->localEulerAngles();
  ClampBox();
}

void StackBlock::ClampBox() {
  engine::Transform* holder = Holder();
  if (!holder) return;
  const engine::Vec3 at = holder->position();
  // The current height is taken as the rest height, so this must run before Drag lifts the holder,
  // as Press does.
  minY = at.y;
  maxY = minY + 0.1f;
  // Without the slots to measure by, the stack may only be lifted, not slid.
  minX = maxX = at.x;
  const CarManager* hub = CarManager::Instance();
  if (!hub || hub->TyrePositions.empty() || !hub->TyrePositions[0]) return;
  const engine::Transform* front = FrontSlot(*hub);
  if (!front) return;
  minX = hub->TyrePositions[0]->transform()->position().x + 0.1f;
  // Slots at x 0 and 3 give 0.1 to 2.9. At 0 and 0.15 the far limit would be 0.05, so it is raised
  // to 0.1: std::clamp in Drag needs minX not above maxX.
  maxX = std::max(minX, front->position().x - 0.1f);
}

void StackBlock::Update() {
  const auto touch = touches::First();
  if (!touch) return;
  switch (touch->phase) {
    case engine::TouchPhase::Began: {
      if (touches::OverUI()) break;
      engine::RaycastHit hit;
      if (touches::RaycastFromMainCamera(touch->position, hit) && hit.collider && hit.collider->gameObject() == gameObject())
        Press();
      break;
    }
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      // Every block's Update sees the same touch; m_pressed lets only the block that was hit move
      // the holder.
      if (m_pressed) Drag(touch->position);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      if (m_pressed) Release();
      break;
  }
}

void StackBlock::Press() {
  currPosZ = transform()->position().z;
  currLocalRot = transform()->localEulerAngles();
  ClampBox();
  m_pressed = true;
}

void StackBlock::Drag(engine::Vec2 pointer) {
  engine::Transform* holder = Holder();
  engine::Camera* cam = engine::Camera::main();
  if (!holder || !cam) return;
  // The holder's distance from the camera gives the flat touch point its depth in the world.
  const float depth = engine::Distance(cam->transform()->position(), holder->position());
  newPos = touches::WorldPointAt(pointer, depth);
  holder->SetPosition({newPos.x, newPos.y, currPosZ});
  const engine::Vec3 p = holder->position();
  // Only x follows the finger; the height is pinned to maxY, whatever the touch gave.
  holder->SetPosition({std::clamp(p.x, minX, maxX), maxY, p.z});
  holder->SetLocalEulerAngles(currLocalRot);
  if (StacksParent* stacks = StacksParent::Instance()) stacks->HolderMoved();
}

void StackBlock::Release() {
  // Cleared first, so the press ends even if the holder is gone.
  m_pressed = false;
  if (engine::Transform* holder = Holder()) {
    const engine::Vec3 p = holder->position();
    holder->SetPosition({p.x, minY, p.z});
    if (StacksParent* stacks = StacksParent::Instance()) stacks->HolderMoved();
  }
}
