// Rigid bodies: resting, sliding, forces, freezes, kinematic switching and determinism.
#include <cmath>
#include <cstring>

#include "PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, BoxDroppedOnTableComesToRest) {
  Box("Table", {0, 0, 0}, {4, 0.2f, 4});
  GameObject* box = Box("Box", {0.3f, 3, -0.2f}, {1, 1, 1});
  Rigidbody* rb = Body(box);
  Steps(150);
  EXPECT_NEAR(box->transform()->position().y, 0.6f, 0.01f);
  EXPECT_NEAR(box->transform()->position().x, 0.3f, 0.01f);
  EXPECT_LT(rb->velocity().Length(), 0.01f);
  EXPECT_LT(Quat::Angle(box->transform()->rotation(), Quat::Identity()), 0.5f);
}

TEST_F(BodyTest, SlopeSlidesWithoutFrictionAndHoldsWithIt) {
  struct Case {
    float friction;
    PhysicMaterialCombine rule;
    bool slides;
  };
  for (Case k : {Case{0, PhysicMaterialCombine::Minimum, true}, Case{1, PhysicMaterialCombine::Maximum, false}}) {
    SCOPED_TRACE(k.friction);
    Clear();
    const float angle = 20;
    Quat tilt = Quat::Euler(0, 0, angle);
    GameObject* slope = Box("Slope", {0, 0, 0}, {20, 0.5f, 4});
    slope->transform()->SetRotation(tilt);
    auto mat = std::make_shared<PhysicMaterial>();
    mat->staticFriction = mat->dynamicFriction = k.friction;
    mat->frictionCombine = k.rule;
    slope->GetComponent<BoxCollider>()->SetMaterial(mat);
    Vec3 up = tilt * Vec3::Up();
    GameObject* box = Box("Box", up * (0.25f + 0.5f), {1, 1, 1});
    box->transform()->SetRotation(tilt);
    box->GetComponent<BoxCollider>()->SetMaterial(mat);
    Body(box);
    Vec3 start = box->transform()->position();
    Steps(50);
    Vec3 moved = box->transform()->position() - start;
    if (k.slides) {
      // Down the slope at g·sin(angle), from rest: s = ½ a t².
      float expected = 0.5f * 9.81f * std::sin(angle * kDeg2Rad) * 1.0f;
      EXPECT_NEAR(moved.Length(), expected, 0.1f * expected);
      EXPECT_LT(moved.x, 0);  // a positive turn about z lowers the -x side
    } else {
      EXPECT_LT(moved.Length(), 0.01f);
    }
  }
}

TEST_F(BodyTest, BouncinessCombinesByTheRuleOfHigherPriority) {
  // A box dropped 2 m onto a table of bounciness 0; it rises back to e² of the drop.
  struct Case {
    float bounciness;
    PhysicMaterialCombine rule;
    float restitution;
  };
  for (Case k : {Case{1, PhysicMaterialCombine::Maximum, 1}, Case{1, PhysicMaterialCombine::Average, 0.5f},
                 Case{1, PhysicMaterialCombine::Minimum, 0}}) {
    SCOPED_TRACE(int(k.rule));
    Clear();
    Box("Table", {0, -0.5f, 0}, {6, 1, 6});
    GameObject* box = Box("Box", {0, 2.5f, 0}, {1, 1, 1});
    auto mat = std::make_shared<PhysicMaterial>();
    mat->bounciness = k.bounciness;
    mat->bounceCombine = k.rule;
    box->GetComponent<Collider>()->SetMaterial(mat);
    Body(box)->SetConstraints(RigidbodyConstraints::FreezeRotation);
    float top = 0;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      float y = box->transform()->position().y;
      if (y < 0.6f) landed = true;
      if (landed) top = std::max(top, y - 0.5f);
    }
    ASSERT_TRUE(landed);
    EXPECT_NEAR(top, 2 * k.restitution * k.restitution, 0.15f);
  }
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDefined) {
  // Mass 2, one step of 0.02 s, a push of 4 along x.
  struct Case {
    ForceMode mode;
    float expected;
  };
  for (Case k : {Case{ForceMode::Force, 4 / 2.f * 0.02f}, Case{ForceMode::Acceleration, 4 * 0.02f},
                 Case{ForceMode::Impulse, 4 / 2.f}, Case{ForceMode::VelocityChange, 4}}) {
    SCOPED_TRACE(int(k.mode));
    Clear();
    Rigidbody* rb = Body(Box("Box", {0, 0, 0}, {1, 1, 1}), 2);
    rb->SetUseGravity(false);
    rb->SetDrag(0);
    Steps(1);
    rb->AddForce({4, 0, 0}, k.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, k.expected, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
  }
}

TEST_F(BodyTest, RelativeForceAndTorqueUseTheBodyAxes) {
  GameObject* go = Box("Box", {0, 0, 0}, {1, 1, 1});
  go->transform()->SetRotation(Quat::Euler(0, 90, 0));  // local +x points to world -z
  Rigidbody* rb = Body(go);
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  Steps(1);
  rb->AddRelativeForce({1, 0, 0}, ForceMode::VelocityChange);
  rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, -1, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().z, -1, 1e-3f);
}

TEST_F(BodyTest, FreezesHoldUnderForcesAndTorques) {
  struct Case {
    RigidbodyConstraints freeze;
  };
  using C = RigidbodyConstraints;
  for (Case k : {Case{C::FreezePositionZ | C::FreezeRotationX | C::FreezeRotationY}, Case{C::FreezeAll},
                 Case{C::FreezePositionX | C::FreezePositionY | C::FreezeRotationZ}}) {
    SCOPED_TRACE(int(k.freeze));
    Clear();
    GameObject* go = Box("Box", {1, 2, 3}, {2, 0.5f, 1});
    go->transform()->SetRotation(Quat::Euler(0, 0, 10));
    Rigidbody* rb = Body(go);
    rb->SetConstraints(k.freeze);
    Steps(1);
    Vec3 p0 = go->transform()->position();
    Vec3 e0 = go->transform()->rotation() * Vec3::Forward();
    for (int i = 0; i < 50; ++i) {
      rb->AddForce({30, 20, -40});
      rb->AddTorque({5, -7, 9});
      rb->AddForceAtPosition({0, 0, 25}, go->transform()->position() + Vec3{0.8f, 0.2f, 0});
      Steps(1);
    }
    Vec3 p = go->transform()->position();
    Vec3 e = go->transform()->rotation() * Vec3::Forward();
    if (HasFlag(k.freeze, C::FreezePositionX)) {
      EXPECT_EQ(p.x, p0.x);
    }
    if (HasFlag(k.freeze, C::FreezePositionY)) {
      EXPECT_EQ(p.y, p0.y);
    }
    if (HasFlag(k.freeze, C::FreezePositionZ)) {
      EXPECT_EQ(p.z, p0.z);
    }
    if (!HasFlag(k.freeze, C::FreezePositionX)) {
      EXPECT_GT(std::fabs(p.x - p0.x), 0.5f);
    }
    // Turning only about z keeps the forward axis where it was.
    if (HasFlag(k.freeze, C::FreezeRotationX) && HasFlag(k.freeze, C::FreezeRotationY)) {
      EXPECT_NEAR(Distance(e, e0), 0, 1e-5f);
    }
    if (HasFlag(k.freeze, C::FreezeRotationZ) && !HasFlag(k.freeze, C::FreezeRotationX)) {
      EXPECT_GT(Distance(e, e0), 0.1f);
    }
  }
}

TEST_F(BodyTest, KinematicAndDynamicSwitch) {
  Box("Floor", {0, -5, 0}, {10, 1, 10});
  GameObject* go = Box("Box", {0, 2, 0}, {1, 1, 1});
  Rigidbody* rb = Body(go);
  rb->SetIsKinematic(true);
  Steps(25);
  EXPECT_EQ(go->transform()->position().y, 2.0f);  // kinematic: gravity does nothing
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_EQ(go->transform()->position().y, 2.0f);  // nor do forces

  rb->SetIsKinematic(false);
  Steps(25);
  // Half a second of free fall from rest.
  EXPECT_NEAR(go->transform()->position().y, 2.0f - 0.5f * 9.81f * 0.5f * 0.5f, 0.06f);
  EXPECT_LT(rb->velocity().y, -4.0f);

  rb->SetIsKinematic(true);
  Steps(1);
  float y = go->transform()->position().y;
  Steps(10);
  EXPECT_EQ(go->transform()->position().y, y);
  EXPECT_EQ(rb->velocity().Length(), 0.0f);

  // A kinematic body follows its transform; MovePosition gives it the velocity of the move.
  go->transform()->SetPosition({3, 1, 0});
  Steps(1);
  EXPECT_EQ(rb->position(), Vec3(3, 1, 0));
  rb->MovePosition({3.1f, 1, 0});
  Steps(1);
  EXPECT_NEAR(go->transform()->position().x, 3.1f, 1e-5f);
}

TEST_F(BodyTest, PositionSetKeepsVelocityAndGravity) {
  GameObject* go = Box("Box", {0, 5, 0}, {1, 1, 1});
  Rigidbody* rb = Body(go);
  Steps(10);
  float vy = rb->velocity().y;
  rb->SetPosition({2, rb->position().y, 0});
  Steps(1);
  EXPECT_NEAR(go->transform()->position().x, 2, 1e-5f);
  EXPECT_LT(rb->velocity().y, vy);  // still falling, a step faster
}

TEST_F(BodyTest, CenterOfMassFollowsCollidersUnlessSet) {
  GameObject* go = game.Spawn("Body");
  Rigidbody* rb = Body(go);
  Box("A", {-1, 0, 0}, {1, 1, 1}, go->transform());
  GameObject* big = Box("B", {1, 0, 0}, {3, 1, 1}, go->transform());
  Steps(1);
  // Volumes 1 and 3: the centre is three quarters of the way to B.
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-4f);
  rb->SetCenterOfMass({0, -1, 0});
  Steps(1);
  EXPECT_EQ(rb->centerOfMass(), Vec3(0, -1, 0));
  big->SetActive(false);
  Steps(1);
  EXPECT_EQ(rb->centerOfMass(), Vec3(0, -1, 0));  // set by code: it stays
  rb->ResetCenterOfMass();
  Steps(1);
  EXPECT_NEAR(rb->centerOfMass().x, -1.0f, 1e-4f);
  rb->ResetInertiaTensor();
  Steps(1);
  // A unit cube of mass 1: m(a² + a²)/12 on each axis.
  EXPECT_NEAR(rb->inertiaTensor().x, 1 / 6.0f, 1e-4f);
}

TEST_F(BodyTest, ExplosionPushesWithinRadiusOnly) {
  Rigidbody* nearBody = Body(Box("Near", {2, 0, 0}, {1, 1, 1}));
  Rigidbody* farBody = Body(Box("Far", {30, 0, 0}, {1, 1, 1}));
  nearBody->SetUseGravity(false);
  farBody->SetUseGravity(false);
  Steps(1);
  nearBody->AddExplosionForce(10, {0, 0, 0}, 20, 0, ForceMode::Impulse);
  farBody->AddExplosionForce(10, {0, 0, 0}, 20, 0, ForceMode::Impulse);
  Steps(1);
  // Nearest point 1.5 away: 10 · (1 - 1.5/20) along +x on a body of mass 1.
  EXPECT_NEAR(nearBody->velocity().x, 10 * (1 - 1.5f / 20), 0.01f);
  EXPECT_EQ(farBody->velocity().Length(), 0.0f);
}

// Builds a small pile, a car and a slope; returns the objects whose placements are compared.
std::vector<GameObject*> BuildBusyScene(TestGame& game) {
  std::vector<GameObject*> out;
  auto box = [&](const char* n, Vec3 p, Vec3 s) {
    GameObject* go = game.Spawn(n);
    go->transform()->SetPosition(p);
    go->AddComponent<BoxCollider>()->SetSize(s);
    return go;
  };
  box("Ground", {0, 0, 0}, {40, 1, 10});
  GameObject* slope = box("Slope", {8, 1, 0}, {6, 0.5f, 4});
  slope->transform()->SetRotation(Quat::Euler(0, 0, 15));
  for (int i = 0; i < 6; ++i) {
    GameObject* b = box("Pile", {float(i % 3) * 0.3f - 2, 1 + float(i) * 1.1f, float(i % 2) * 0.2f}, {1, 1, 1});
    b->transform()->SetRotation(Quat::Euler(0, float(i) * 13, float(i) * 7));
    b->AddComponent<Rigidbody>()->SetMass(1 + float(i));
    out.push_back(b);
  }
  GameObject* car = box("Car", {4, 2, 0}, {2, 0.3f, 1});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(3);
  for (float x : {-0.8f, 0.8f}) {
    GameObject* w = game.Spawn("Wheel", car->transform());
    w->transform()->SetLocalPosition({x, -0.3f, 0});
    auto* cap = w->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.25f);
    cap->SetHeight(1);
    cap->SetDirection(2);
  }
  rb->AddForce({200, 0, 0});
  out.push_back(car);
  return out;
}

struct Placement {
  Vec3 p;
  Quat q;
};

std::vector<Placement> RunBusyScene(int steps) {
  TestGame game(OneStepPerFrame());
  game.NewScene();
  auto objs = BuildBusyScene(game);
  game.Frames(steps);
  std::vector<Placement> out;
  for (GameObject* o : objs) out.push_back({o->transform()->position(), o->transform()->rotation()});
  return out;
}

TEST(PhysicsDeterminism, SameSceneTwiceGivesIdenticalTransforms) {
  auto a = RunBusyScene(200);
  auto b = RunBusyScene(200);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a[i].p, &b[i].p, sizeof(Vec3)), 0) << i;
    EXPECT_EQ(std::memcmp(&a[i].q, &b[i].q, sizeof(Quat)), 0) << i;
  }
  // The scene did move (the pile fell over, the car drove).
  EXPECT_LT(a.front().p.y, 1.5f);
}

// A crowd of boxes dropped at once: many pairs appear in the same steps, so the order the broadphase finds
// them in (which sets the order contacts are solved in) shows in the result.
std::vector<GameObject*> BuildCrowd(TestGame& game) {
  std::vector<GameObject*> out;
  GameObject* ground = game.Spawn("Ground");
  ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  for (int i = 0; i < 24; ++i) {
    GameObject* b = game.Spawn("Box");
    b->transform()->SetPosition({float(i % 4) * 0.9f - 1.3f, 1.2f + float(i / 8) * 1.05f, float((i / 4) % 2) * 0.9f});
    b->transform()->SetRotation(Quat::Euler(float(i) * 5, float(i) * 11, float(i) * 3));
    b->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    b->AddComponent<Rigidbody>()->SetMass(1 + float(i % 3));
    out.push_back(b);
  }
  return out;
}

// A level reloaded on the same engine plays exactly as on a new engine, whatever ran before it.
TEST(PhysicsDeterminism, ReloadedSceneOnOneEngineReplaysTheFirstRun) {
  auto trace = [](TestGame& game, int steps) {
    game.engine().UnloadAllScenesNow();
    game.NewScene();
    auto objs = BuildCrowd(game);
    std::vector<Placement> out;
    for (int i = 0; i < steps; ++i) {
      game.Frames(1);
      for (GameObject* o : objs) out.push_back({o->transform()->position(), o->transform()->rotation()});
    }
    return out;
  };
  TestGame fresh(OneStepPerFrame());
  const std::vector<Placement> first = trace(fresh, 150);
  // Runs of other lengths before leave the broadphase at other points of its cycles.
  for (int before : {37, 150, 1}) {
    SCOPED_TRACE(before);
    const std::vector<Placement> again = trace(fresh, 150);
    ASSERT_EQ(first.size(), again.size());
    size_t firstDiff = first.size();
    for (size_t i = 0; i < first.size() && firstDiff == first.size(); ++i)
      if (std::memcmp(&first[i].p, &again[i].p, sizeof(Vec3)) != 0 || std::memcmp(&first[i].q, &again[i].q, sizeof(Quat)) != 0)
        firstDiff = i;
    EXPECT_EQ(firstDiff, first.size()) << "step " << firstDiff / 24 << ", box " << firstDiff % 24;
    trace(fresh, before);
  }
}

}  // namespace
}  // namespace engine::testing
