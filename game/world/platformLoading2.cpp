#include "game/world/platformLoading2.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/DOTween.h"
#include "game/core/CarManager.h"
#include "game/world/DialogueBoxCounter.h"
#include "game/world/StackBlock.h"
#include "game/world/StacksParent.h"

GAPCAR_REFLECT(platformLoading2, engine::Behaviour) {
  t.Field("hingeJointsTransformParent", &platformLoading2::hingeJointsTransformParent);
  t.Field("hingeJointsTransform", &platformLoading2::hingeJointsTransform);
  t.Field("InsideArea", &platformLoading2::InsideArea);
  t.Field("rb1", &platformLoading2::rb1);
  t.Field("rb2", &platformLoading2::rb2);
  t.Field("StackCounterIndex", &platformLoading2::StackCounterIndex);
  t.Field("dialogueBoxCounter", &platformLoading2::dialogueBoxCounter);
  t.Method("LoadBlocks", &platformLoading2::LoadBlocks);
  t.Method("UnloadBlocks", &platformLoading2::UnloadBlocks);
  t.Method("CarLeftArea", &platformLoading2::CarLeftArea);
}

using engine::Ref;
using C = engine::RigidbodyConstraints;

namespace {

constexpr float kBreakLimit = 20;
constexpr float kBlockMass = 0.0001f;
// What a crate of that mass would have by its size is so little that a tall stack of locked hinges folds under the
// solver; as much as this, the stack stands and rides like one piece.
constexpr engine::Vec3 kBlockInertia{1e-4f, 1e-4f, 1e-4f};
constexpr float kLoadMove = 0.1f, kLoadWait = 0.11f, kJointWait = 0.01f;
constexpr float kUnloadMove = 0.15f, kUnloadWait = 0.16f;
constexpr float kRetryBreakDelay = 1.0f;
// A fresh start (not a retry) removes the saved build, the stored count with it, in the camera's clean-up 0.04 s
// into the level: the reload looks again after it.
constexpr float kAfterCleanUp = 0.1f;
// As in a rearrangement area: once the car has settled at the station it waits there untouched by time, so the
// drive on starts from the same state however long the player lets it stand.
constexpr float kSettle = 0.5f;

bool CarMoving() {
  const CarManager* hub = CarManager::Instance();
  return hub && hub->MoveBool;
}

bool CarHeld() {
  const CarManager* hub = CarManager::Instance();
  return hub && hub->IsHeldStill();
}

/// Flies a block to its new parent's origin on the step clock: it carries a body.
void MoveInto(engine::Transform* block, engine::Transform* parent, float seconds) {
  block->SetParent(parent, true);
  block->SetLocalRotation(engine::Quat::Identity());
  engine::DOLocalMove(block, {}, seconds).SetEase(engine::Ease::InOutSine).SetUpdate(engine::UpdateType::Fixed);
}

}  // namespace

void platformLoading2::Awake() { m_startPile = hingeJointsTransform.size(); }

void platformLoading2::Start() {
  StackCounterIndex = engine::PlayerPrefs::GetInt(StacksParent::kStoredCount);
  if (StackCounterIndex <= 0) return;
  m_retryShare = RetryShare(m_retryBefore);
  if (m_retryShare <= 0) return;
  m_retryPlacing = true;
  StartCoroutine(LoadBlocksOnRetry());
}

int platformLoading2::RetryShare(std::vector<Ref<platformLoading2>>& before) const {
  std::vector<platformLoading2*> stations;
  for (platformLoading2* s : engine::FindObjectsOfType<platformLoading2>())
    if (s->m_startPile > 0) stations.push_back(s);
  std::stable_sort(stations.begin(), stations.end(), [](const platformLoading2* a, const platformLoading2* b) {
    return a->transform()->position().x < b->transform()->position().x;
  });
  int left = StackCounterIndex;
  for (platformLoading2* s : stations) {
    const int give = std::min(left, int(s->m_startPile));
    if (s == this) return give;
    if (give > 0) before.emplace_back(s);
    left -= give;
  }
  return 0;
}

void platformLoading2::CountDown() {
  if (DialogueBoxCounter* label = dialogueBoxCounter.Get()) label->CounterDecreaser();
}

engine::HingeJoint* platformLoading2::StackJoint(StacksParent& stacks, engine::Transform* block, bool breakable) {
  engine::GameObject* go = block->gameObject();
  auto* body = go->GetComponent<engine::Rigidbody>();
  if (!body) body = go->AddComponent<engine::Rigidbody>();
  auto* joint = go->AddComponent<engine::HingeJoint>();
  stacks.Record(joint, block);
  if (!go->GetComponent<StackBlock>()) go->AddComponent<StackBlock>();
  body->SetMass(kBlockMass);
  body->SetInertiaTensor(kBlockInertia);
  body->SetConstraints(C::FreezeAll);
  joint->massScale = 2.8f;
  joint->connectedMassScale = 2;
  joint->anchor = {0, -joint->anchor.y, 0};
  joint->axis = {0, 0, 1};
  joint->useLimits = true;
  for (engine::Collider* c : go->GetComponents<engine::Collider>()) c->SetEnabled(true);
  joint->enableCollision = true;
  if (breakable) joint->breakForce = joint->breakTorque = kBreakLimit;
  return joint;
}

// ---- Loading

void platformLoading2::LoadBlocks() {
  InsideArea = true;
  // A car coming back while a pass still runs joins that pass.
  if (!m_passRunning) StartCoroutine(Loading());
}

void platformLoading2::CarLeftArea() { InsideArea = false; }

engine::Routine platformLoading2::Loading() {
  m_passRunning = true;
  // A retry reload takes the stack places first.
  auto reloading = [] {
    for (platformLoading2* s : engine::FindObjectsOfType<platformLoading2>())
      if (s->m_retryPlacing) return true;
    return false;
  };
  while (reloading()) co_await engine::WaitForFixedUpdate{};

  bool holdStarted = false;
  for (int i = 0;; ++i) {
    StacksParent* stacks = StacksParent::Instance();
    if (!stacks || i >= stacks->StackLimit || hingeJointsTransform.empty()) break;
    // The blocks already stacked ride on with the car while it has not stopped.
    if (InsideArea && CarMoving()) stacks->FreeStackOnZ();
    while (InsideArea && CarMoving()) co_await engine::WaitForFixedUpdate{};
    stacks = StacksParent::Instance();
    if (!stacks || !InsideArea) break;
    if (!holdStarted) {
      holdStarted = true;
      StartCoroutine(HoldCarAtRest());
    }

    const int place = stacks->StackCounter;
    engine::Transform* at = place >= 0 && place < int(stacks->StackersParent.size()) ? stacks->StackersParent[size_t(place)].Get() : nullptr;
    if (!at) {
      spdlog::error("{}: StacksParent.StackersParent has no stack place {} for the next block; the pass ends",
                    gameObject()->Path(), place);
      break;
    }
    engine::Transform* block = hingeJointsTransform.back().Get();
    hingeJointsTransform.pop_back();
    if (!block) {
      spdlog::error("{}: an entry of platformLoading2.hingeJointsTransform is empty; it is skipped", gameObject()->Path());
      continue;
    }
    const Ref<engine::Transform> blockRef(block);
    MoveInto(block, at, kLoadMove);
    co_await engine::WaitForSeconds(kLoadWait);

    stacks = StacksParent::Instance();
    block = blockRef.Get();
    if (!stacks || !block) break;
    engine::HingeJoint* joint = StackJoint(*stacks, block, true);
    rb1 = block->GetComponent<engine::Rigidbody>();
    const Ref<engine::HingeJoint> jointRef(joint);
    co_await engine::WaitForSeconds(kJointWait);

    stacks = StacksParent::Instance();
    joint = jointRef.Get();
    if (!stacks || !joint) break;
    stacks->UpdateHolderMass();
    joint->connectedBody = stacks->BodyBelow(stacks->StackCounter);
    CountDown();
    stacks->StackCounter += 1;
    stacks->Store();
  }
  // A car held at the station keeps its stack held until it drives on (HoldCarAtRest lets it go then).
  if (StacksParent* stacks = StacksParent::Instance(); stacks && !CarHeld()) stacks->FreeStackOnZ();
  m_passRunning = false;
}

engine::Routine platformLoading2::HoldCarAtRest() {
  co_await engine::WaitForSeconds(kSettle);
  CarManager* hub = CarManager::Instance();
  if (!hub || !InsideArea || hub->MoveBool || hub->IsHeldStill()) co_return;
  hub->HoldStill(true);
  // The stack waits with the car: free on its joints, the blocks would go on shivering for ever, and the drive on
  // would start from another stack at each step the player might press Go again.
  for (; CarHeld(); co_await engine::WaitForFixedUpdate{})
    if (StacksParent* stacks = StacksParent::Instance()) stacks->HoldStack(true);  // blocks still coming on too
  if (StacksParent* stacks = StacksParent::Instance()) stacks->HoldStack(false);
}

// ---- Unloading

void platformLoading2::UnloadBlocks() {
  InsideArea = true;
  if (!m_passRunning) StartCoroutine(Unloading());
}

engine::Routine platformLoading2::Unloading() {
  m_passRunning = true;
  for (int i = 0;; ++i) {
    StacksParent* stacks = StacksParent::Instance();
    if (!stacks || i >= stacks->StackLimit || stacks->StackCounter <= 0) break;
    if (!InsideArea) continue;
    // The next free slot: a second pass fills on where the first one stopped.
    const size_t slotIndex = hingeJointsTransform.size();
    engine::Transform* slot = slotIndex < hingeJointsTransformParent.size() ? hingeJointsTransformParent[slotIndex].Get() : nullptr;
    if (!slot) {
      spdlog::error("{}: platformLoading2.hingeJointsTransformParent has no slot {} for the next block; the pass ends",
                    gameObject()->Path(), slotIndex);
      break;
    }
    const size_t top = size_t(stacks->StackCounter - 1);
    engine::Transform* block = top < stacks->hingeJointsTransform.size() ? stacks->hingeJointsTransform[top].Get() : nullptr;
    if (block) {
      engine::GameObject* go = block->gameObject();
      if (auto* joint = go->GetComponent<engine::HingeJoint>()) engine::Destroy(joint);
      if (auto* body = go->GetComponent<engine::Rigidbody>()) {
        // Out of the simulation now; the body itself goes at the end of the frame.
        body->SetIsKinematic(true);
        engine::Destroy(body);
      }
      for (engine::Collider* c : go->GetComponents<engine::Collider>()) c->SetEnabled(false);
      MoveInto(block, slot, kUnloadMove);
      const Ref<engine::Transform> blockRef(block);
      co_await engine::WaitForSeconds(kUnloadWait);
      hingeJointsTransform.emplace_back(blockRef);
      stacks = StacksParent::Instance();
      if (!stacks) break;
    } else {
      spdlog::error("{}: the stack has no block at place {}; it is counted off", gameObject()->Path(), top);
    }
    stacks->StackCounter -= 1;
    stacks->Store();
  }
  m_passRunning = false;
}

// ---- The retry reload

engine::Routine platformLoading2::LoadBlocksOnRetry() {
  co_await engine::WaitForSeconds(kAfterCleanUp);
  if (!engine::PlayerPrefs::HasKey(StacksParent::kStoredCount)) {
    m_retryPlacing = false;
    co_return;
  }
  // The stations before this one in course order fill the lower places.
  auto before = [this] {
    for (const Ref<platformLoading2>& s : m_retryBefore)
      if (s && s->m_retryPlacing) return true;
    return false;
  };
  while (before()) co_await engine::WaitForFixedUpdate{};

  for (int i = 0; i < m_retryShare && !hingeJointsTransform.empty(); ++i) {
    StacksParent* stacks = StacksParent::Instance();
    if (!stacks) break;
    const int place = stacks->StackCounter;
    engine::Transform* at = place >= 0 && place < int(stacks->StackersParent.size()) ? stacks->StackersParent[size_t(place)].Get() : nullptr;
    if (!at) {
      spdlog::error("{}: StacksParent.StackersParent has no stack place {} for the stored block; the reload ends",
                    gameObject()->Path(), place);
      break;
    }
    engine::Transform* block = hingeJointsTransform.back().Get();
    hingeJointsTransform.pop_back();
    if (!block) continue;
    block->SetParent(at, true);
    block->SetLocalRotation(engine::Quat::Identity());
    block->SetLocalPosition({});
    engine::HingeJoint* joint = StackJoint(*stacks, block, false);
    rb2.emplace_back(block->GetComponent<engine::Rigidbody>());
    joint->connectedBody = stacks->BodyBelow(place);
    CountDown();
    stacks->StackCounter += 1;
    stacks->Store();
  }
  m_retryPlacing = false;

  if (StacksParent* stacks = StacksParent::Instance()) stacks->UpdateHolderMass();
  for (const Ref<engine::Rigidbody>& r : rb2)
    if (engine::Rigidbody* body = r.Get()) body->SetConstraints(C::FreezePositionZ);
  co_await engine::WaitForSeconds(kRetryBreakDelay);
  if (StacksParent* stacks = StacksParent::Instance()) stacks->SetBreakLimits(kBreakLimit);
}
