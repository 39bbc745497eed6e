/*
 * Records the world-space gap to the target once, then reapplies it each frame, so the object
 * copies the target's movement but not its rotation.
 */
#include "game/world/FollowObj.h"

GAPCAR_REFLECT(FollowObj, engine::Behaviour) {
  t.Field("Target", &FollowObj::Target);
  t.Field("offset", &FollowObj::offset);
  t.Field("IgnoreY", &FollowObj::IgnoreY);
}

void FollowObj::Start() {
  // With a target set, this replaces an offset loaded from content.
  if (engine::Transform* target = Target.Get()) offset = target->position() - transform()->position();
}

void FollowObj::Update() {
  engine::Transform* target = Target.Get();
  if (!target) return;
  engine::Vec3 p = target->position() - offset;
  if (IgnoreY) p.y = transform()->position().y;
  transform()->SetPosition(p);
}
