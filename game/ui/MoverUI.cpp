/*
 * Dragging works in two stages: the press records the offset from pointer to object, and later
 * frames with the button held place the object from it.
 */
#include "game/ui/MoverUI.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

GAPCAR_REFLECT(MoverUI, engine::Behaviour) {
  t.Field("Dist", &MoverUI::Dist);
  t.Field("newPos", &MoverUI::newPos);
  t.Field("CubePos", &MoverUI::CubePos);
  t.Field("isVertical", &MoverUI::isVertical);
}

void MoverUI::Update() {
  using engine::Input;
  const engine::Vec3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    // Adding this offset back keeps the object from jumping to the pointer: position 100 and
    // pointer 130 give -30, so a pointer at 150 gives 120.
    Dist = transform()->position() - pointer;
    return;
  }
  if (!Input::GetMouseButton(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  newPos = pointer + Dist;
  transform()->SetPosition(newPos);
  const float d = engine::Distance(transform()->localPosition(), cam->transform()->position());
  CubePos = cam->ScreenToWorldPoint({newPos.x, newPos.y, d - 0.5f});
  engine::Transform* t = transform();
  if (isVertical)
    t->SetPosition(t->right() * CubePos.x + t->up() * CubePos.y);
  else
    t->SetPosition({CubePos.x, t->position().y, t->position().z + CubePos.y});
}
