#include "game/world/StacksParent.h"

#include <algorithm>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"

GAPCAR_REFLECT(StacksParent, engine::Behaviour) {
  t.Field("StackLimit", &StacksParent::StackLimit);
  t.Field("StackCounter", &StacksParent::StackCounter);
  t.Field("StackCounterRetry", &StacksParent::StackCounterRetry);
  t.Field("StackersParent", &StacksParent::StackersParent);
  t.Field("hingeJoints", &StacksParent::hingeJoints);
  t.Field("hingeJointsTransform", &StacksParent::hingeJointsTransform);
  t.Field("rb", &StacksParent::rb);
}

void StacksParent::Record(engine::HingeJoint* joint, engine::Transform* block) {
  const size_t k = size_t(std::max(StackCounter, 0));
  if (hingeJoints.size() < k + 1) hingeJoints.resize(k + 1);
  if (hingeJointsTransform.size() < k + 1) hingeJointsTransform.resize(k + 1);
  hingeJoints[k] = joint;
  hingeJointsTransform[k] = block;
}

engine::Rigidbody* StacksParent::BodyBelow(int place) const {
  if (place <= 0) return rb.Get();
  const size_t k = size_t(place - 1);
  engine::Transform* below = k < hingeJointsTransform.size() ? hingeJointsTransform[k].Get() : nullptr;
  return below ? below->GetComponent<engine::Rigidbody>() : nullptr;
}

void StacksParent::FreeStackOnZ() const {
  for (size_t k = 0; k < hingeJointsTransform.size() && int(k) < StackCounter; ++k)
    if (engine::Transform* block = hingeJointsTransform[k].Get())
      if (auto* body = block->GetComponent<engine::Rigidbody>())
        if (body->constraints() != engine::RigidbodyConstraints::FreezePositionZ)
          body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
}

void StacksParent::HoldStack(bool hold) const {
  for (size_t k = 0; k < hingeJointsTransform.size() && int(k) < StackCounter; ++k)
    if (engine::Transform* block = hingeJointsTransform[k].Get())
      if (auto* body = block->GetComponent<engine::Rigidbody>()) {
        // Kinematic, not frozen: a frozen body is still stepped, and its pose creeps in the last bits.
        if (hold) {
          body->SetIsKinematic(true);
          continue;
        }
        if (body->isKinematic()) {
          body->SetIsKinematic(false);
          body->SetVelocity({});
          body->SetAngularVelocity({});
        }
        if (body->constraints() != engine::RigidbodyConstraints::FreezePositionZ)
          body->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
      }
}

void StacksParent::SetBreakLimits(float limit) const {
  for (const engine::Ref<engine::HingeJoint>& j : hingeJoints)
    if (engine::HingeJoint* joint = j.Get()) {
      joint->breakForce = limit;
      joint->breakTorque = limit;
    }
}

void StacksParent::UpdateHolderMass() const {
  if (engine::Rigidbody* holder = rb.Get()) holder->SetMass(float(StackCounter + 1) * kMassPerBlock);
}

void StacksParent::Store() const { engine::PlayerPrefs::SetInt(kStoredCount, StackCounter); }

void StacksParent::Start() { HolderMoved(); }

void StacksParent::HolderMoved() {
  engine::Rigidbody* holder = rb.Get();
  if (!holder) return;
  m_holderLocalPos = holder->transform()->localPosition();
  m_holderLocalRot = holder->transform()->localRotation();
  m_holderPlaced = true;
}

void StacksParent::FixedUpdate() {
  // A kinematic body that follows its parent's transform is teleported each step and carries no velocity: the
  // joints of the stack would only pull its blocks back by their position error and the stack would trail behind
  // the car. Moved to its place on the car instead, it hands the car's speed to the blocks hanging from it.
  engine::Rigidbody* holder = rb.Get();
  if (!holder || !m_holderPlaced || !holder->isKinematic()) return;
  const engine::Transform* car = holder->transform()->parent();
  if (!car) return;
  const engine::Vec3 to = car->TransformPoint(m_holderLocalPos);
  // A car put somewhere else (a rebuild at a checkpoint) takes its stack along at once, as a teleport.
  constexpr float kTeleport = 0.5f;
  if (engine::Distance(holder->position(), to) > kTeleport) return;
  holder->SetPosition(holder->position());  // the car's own move of the transform is not a teleport of the holder
  holder->MovePosition(to);
  holder->MoveRotation(car->rotation() * m_holderLocalRot);
}
