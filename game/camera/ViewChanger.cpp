/*
 * Turns sideways movement of the first touch into camera panning, one follower step per frame in
 * which the finger moved. Just the sign of the movement counts, not its size. A part in the hand
 * blocks panning, and the two flags keep the last direction until the touch ends.
 */
#include "game/camera/ViewChanger.h"

#include "engine/render/Camera.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/core/Touches.h"

GAPCAR_REFLECT(ViewChanger, engine::Behaviour) {
  t.Field("Cam", &ViewChanger::Cam);
  t.Field("RightBool", &ViewChanger::RightBool);
  t.Field("LeftBool", &ViewChanger::LeftBool);
}

void ViewChanger::Update() {
  CarManager* hub = CarManager::Instance();
  if (hub && hub->inHand) return;
  const auto touch = touches::First();
  if (!touch) return;
  if (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled) {
    RightBool = LeftBool = false;
    return;
  }
  if (touch->phase != engine::TouchPhase::Moved) return;
  CameraFollower* follower = nullptr;
  if (engine::Camera* c = Cam.Get()) follower = c->GetComponent<CameraFollower>();
  // Covers a Cam that is unset or carries no follower.
  if (!follower) follower = CameraFollower::Main();
  if (!follower) return;
  if (touch->deltaPosition.x > 0) {
    follower->OffsetDecreaser();
    RightBool = true;
    LeftBool = false;
  } else if (touch->deltaPosition.x < 0) {
    follower->OffsetIncreaser();
    LeftBool = true;
    RightBool = false;
  }
}
