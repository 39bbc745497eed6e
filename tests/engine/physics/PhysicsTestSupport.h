#pragma once
// A tiny world-building kit for physics tests: one fixed step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestGame.h"

namespace engine::testing {

inline TestGameOptions OneStepPerFrame() {
  TestGameOptions o;
  o.frameSeconds = 0.02;
  return o;
}

class PhysicsTest : public ::testing::Test {
 public:
  /// Event lines of EventLog components; declared first so it outlives the game (exits are sent at teardown).
  std::vector<std::string> log;
  TestGame game{OneStepPerFrame()};

  void SetUp() override { game.NewScene(); }

  /// Removes everything from the scene (between the cases of a table).
  void Clear() {
    for (GameObject* r : game.engine().activeScene()->GetRootGameObjects()) DestroyImmediate(r);
  }

  GameObject* Box(const std::string& name, Vec3 position, Vec3 size, Transform* parent = nullptr) {
    GameObject* go = game.Spawn(name, parent);
    if (parent) go->transform()->SetLocalPosition(position);
    else go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
  }
  Rigidbody* Body(GameObject* go, float mass = 1) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    return rb;
  }
  /// `n` physics steps (one per frame).
  void Steps(int n) { game.Frames(n); }
  PhysicsWorld& world() { return *PhysicsWorld::Current(); }
};

/// Records physics callbacks as "Receiver:Hook:Other" strings, in order.
class EventLog : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  void OnTriggerEnter(Collider* o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(Collider* o) override { Add("TriggerStay", o); }
  void OnTriggerExit(Collider* o) override { Add("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c.collider); }
  void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c.collider); }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider); }
  void OnJointBreak(float) override { Add("JointBreak", nullptr); }

 private:
  void Add(const char* what, Collider* other) {
    if (out) out->push_back(name() + ":" + what + ":" + (other ? other->gameObject()->name() : std::string("-")));
  }
};

}  // namespace engine::testing
