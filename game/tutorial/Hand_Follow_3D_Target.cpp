/*
 * Keeps a UI element over the on-screen spot of a world object and lets a second hand trail after
 * it. Each Update projects the object into canvas coordinates, clamps the point to limits that
 * OnEnable took from the canvas size, places the element there, then glides or snaps the hand.
 */
#include "game/tutorial/Hand_Follow_3D_Target.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

GAPCAR_REFLECT(Hand_Follow_3D_Target, engine::Behaviour) {
  t.Field("WorldObject", &Hand_Follow_3D_Target::WorldObject);
  t.Field("UI_Element", &Hand_Follow_3D_Target::UI_Element);
  t.Field("CanvasRect", &Hand_Follow_3D_Target::CanvasRect);
  t.Field("_Main_Camera", &Hand_Follow_3D_Target::_Main_Camera);
  t.Field("Min_X", &Hand_Follow_3D_Target::Min_X);
  t.Field("Max_X", &Hand_Follow_3D_Target::Max_X);
  t.Field("Min_Y", &Hand_Follow_3D_Target::Min_Y);
  t.Field("Max_Y", &Hand_Follow_3D_Target::Max_Y);
  t.Field("dummy_Hand", &Hand_Follow_3D_Target::dummy_Hand);
  t.Field("dummyhandrect", &Hand_Follow_3D_Target::dummyhandrect);
  t.Field("WorldObject_ScreenPosition", &Hand_Follow_3D_Target::WorldObject_ScreenPosition);
}

namespace {
constexpr float kTrailSnap = 30;
}

void Hand_Follow_3D_Target::OnEnable() {
  if (engine::RectTransform* canvas = CanvasRect.Get()) {
    engine::Rect r = canvas->rect();
    // Limits are measured from the canvas centre with uneven margins: a 1080 by 1920 canvas gives
    // x from -520 to 470 and y from -860 to 940. They are computed only on enable, so a later
    // resize does not change them.
    Min_X = -(r.width / 2 - 20);
    Max_X = r.width / 2 - 70;
    Min_Y = -(r.height / 2 - 100);
    Max_Y = r.height / 2 - 20;
  }
  if (engine::RectTransform* hand = engine::RectTransform::Of(dummy_Hand.Get())) hand->SetAnchoredPosition({0, 0});
}

void Hand_Follow_3D_Target::Start() { dummyhandrect = engine::RectTransform::Of(dummy_Hand.Get()); }

void Hand_Follow_3D_Target::Update() {
  engine::GameObject* target = WorldObject.Get();
  engine::RectTransform* element = UI_Element.Get();
  engine::RectTransform* canvas = CanvasRect.Get();
  engine::Camera* cam = _Main_Camera ? _Main_Camera.Get() : engine::Camera::main();
  if (!target || !element || !canvas || !cam) return;
  engine::Rect r = canvas->rect();
  engine::Vec3 v = cam->WorldToViewportPoint(target->transform()->position());
  engine::Vec2 p = WorldObject_ScreenPosition;
  // Behind the camera the projection mirrors: keep the last point seen in front.
  if (v.z >= 0) {
    // Viewport coordinates run from 0 to 1 from the bottom left; taking off half the size moves
    // the origin to the centre. On a width of 1080, 0.75 gives 810 - 540 = 270.
    p = {v.x * r.width - r.width / 2, v.y * r.height - r.height / 2};
    WorldObject_ScreenPosition = p;
  }
  // std::clamp needs low <= high, which a tiny canvas breaks: a width of 60 gives limits of -10
  // and -40, and the inner max then pins x to -10.
  p.x = std::clamp(p.x, Min_X, std::max(Min_X, Max_X));
  p.y = std::clamp(p.y, Min_Y, std::max(Min_Y, Max_Y));
  element->SetAnchoredPosition(p);

  engine::GameObject* hand = dummy_Hand.Get();
  if (!hand) return;
  engine::Vec3 from = hand->transform()->position(), to = element->transform()->position();
  if ((to - from).Length() > kTrailSnap) {
    // Covers a share of the remaining gap, about 0.033 at 60 frames a second. The cap at 1 stops a
    // frame longer than half a second from overshooting.
    float k = std::clamp(2 * engine::Time::deltaTime(), 0.0f, 1.0f);
    hand->transform()->SetPosition(from + (to - from) * k);
  } else if (engine::RectTransform* rect = dummyhandrect.Get()) {
    // Gliding by fractions would only creep closer, so within kTrailSnap the hand is set straight
    // to its anchored origin.
    rect->SetAnchoredPosition({0, 0});
  }
}
