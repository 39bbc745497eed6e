#include "game/world/breakCircle.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

GAPCAR_REFLECT(breakCircle, engine::Behaviour) {
  t.Field("parentRig", &breakCircle::parentRig);
  t.Field("circleParts", &breakCircle::circleParts);
}

void breakCircle::OnTriggerEnter(engine::Collider* other) {
  engine::Rigidbody* rig = parentRig.Get();
  if (!other || !rig || !other->gameObject()->CompareTag("breakcircle")) return;
  rig->SetConstraints(engine::RigidbodyConstraints::None);
  // Each part goes on as the circle moved there, so the circle bursts on rather than stopping dead.
  std::vector<engine::Vec3> carried;
  for (const engine::Ref<engine::GameObject>& ref : circleParts)
    carried.push_back(ref ? rig->GetPointVelocity(ref->transform()->position()) : engine::Vec3{});
  // The body is removed at the end of the frame; until then it must not carry the parts (more steps may run
  // first at a low frame rate), so it stands still.
  rig->SetIsKinematic(true);
  engine::Destroy(rig);
  parentRig = {};
  for (size_t i = 0; i < circleParts.size(); ++i) {
    engine::GameObject* part = circleParts[i].Get();
    if (!part || part->GetComponent<engine::Rigidbody>()) continue;
    part->AddComponent<engine::Rigidbody>()->SetVelocity(carried[i]);
  }
}
