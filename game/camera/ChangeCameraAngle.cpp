/*
 * Swings the camera by script when the car's own body first enters the trigger. The follower is
 * switched off so its fixed step does not fight the tweens, the move and the turn run side by
 * side, and the end of the turn schedules the follower's return by name.
 */
#include "game/camera/ChangeCameraAngle.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/DOTween.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"

GAPCAR_REFLECT(ChangeCameraAngle, engine::Behaviour) {
  t.Field("Once", &ChangeCameraAngle::Once);
  t.Method("FollowerEnabler", &ChangeCameraAngle::FollowerEnabler);
}

void ChangeCameraAngle::OnTriggerEnter(engine::Collider* other) {
  CarManager* hub = CarManager::Instance();
  engine::Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
  if (Once || !hub || !body || body->gameObject() != hub->gameObject()) return;
  // Set before the follower lookup, so the trigger is spent even when no follower is found.
  Once = true;
  CameraFollower* follower = CameraFollower::Main();
  if (!follower) return;
  follower->SetEnabled(false);
  engine::Transform* cam = follower->transform();
  engine::DOMoveX(cam, cam->position().x - 1.5f, 0.13f);
  engine::Ref<ChangeCameraAngle> self(this);
  engine::DORotate(cam, cam->eulerAngles() + engine::Vec3{0, 30, 0}, 0.13f).OnComplete([self] {
    if (self) self->Invoke("FollowerEnabler", 0.1f);
  });
}

void ChangeCameraAngle::FollowerEnabler() {
  if (CameraFollower* follower = CameraFollower::Main()) follower->SetEnabled(true);
}
