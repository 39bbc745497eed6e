/*
 * Start works out the number of planks, and each plank collider that enters has its renderer and
 * layer set by isExitTrigger and adds one to iterator. The count is cleared before this object
 * goes inactive, so it begins at zero when the sibling wakes it for another pass.
 */
#include "game/world/BridgePlankHelper.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

GAPCAR_REFLECT(BridgePlankHelper, engine::Behaviour) {
  t.Field("isExitTrigger", &BridgePlankHelper::isExitTrigger);
  t.Field("SiblingTrigger", &BridgePlankHelper::SiblingTrigger);
}

namespace {
constexpr int kTriggersInPile = 2;
}  // namespace

void BridgePlankHelper::Start() {
  engine::Transform* parent = transform()->parent();
  // A parent with 12 children gives 10 planks. Without a parent the count is 0, so the first plank
  // met already triggers the handover.
  siblingCount = parent ? parent->childCount() - kTriggersInPile : 0;
  // A trigger body at rest would stop reporting the planks it passes.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetSleepThreshold(0);
}

void BridgePlankHelper::OnTriggerEnter(engine::Collider* other) {
  const int kShown = engine::LayerMask::NameToLayer("BridgePlank");
  const int kHidden = engine::LayerMask::NameToLayer("BridgePlankIgnore");
  if (!other) return;
  engine::GameObject* plank = other->gameObject();
  // Both layer names contain "BridgePlank", so a plank is recognised whether it is shown or hidden
  // at the time.
  if (engine::LayerMask::LayerToName(plank->layer()).find("BridgePlank") == std::string::npos) return;
  if (auto* r = plank->GetComponent<engine::Renderer>()) r->SetEnabled(isExitTrigger);
  plank->SetLayer(isExitTrigger ? kShown : kHidden);
  if (++iterator < siblingCount) return;
  if (engine::GameObject* sibling = SiblingTrigger.Get()) sibling->SetActive(true);
  iterator = 0;
  gameObject()->SetActive(false);
}
