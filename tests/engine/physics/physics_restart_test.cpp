// A restart of the simulation forgets its history: the steps before, and the order parts were switched on in.
#include <cstring>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;

struct Run {
  int idleSteps = 0;
  bool reverseActivation = false;
  bool restart = true;
};

/// A car-like body of four boxes, switched on one by one, held kinematic for a while over loose boxes held too,
/// then all let go; the hash of every body's pose over 150 steps.
uint64_t Trajectory(const Run& r) {
  engine::testing::TestGame game(engine::testing::OneStepPerFrame());
  game.NewScene();
  GameObject* ground = game.Spawn("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 4});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    GameObject* b = game.Spawn("Loose" + std::to_string(i));
    b->transform()->SetPosition({-0.6f + 0.4f * float(i), 0.2f + 0.05f * float(i), 0.1f * float(i % 2)});
    b->AddComponent<BoxCollider>()->SetSize({0.35f, 0.35f, 0.35f});
    bodies.push_back(b->AddComponent<Rigidbody>());
    bodies.back()->SetIsKinematic(true);
  }
  GameObject* car = game.Spawn("Car");
  car->transform()->SetPosition({0, 1.0f, 0});
  Rigidbody* body = car->AddComponent<Rigidbody>();
  body->SetMass(5);
  body->SetIsKinematic(true);
  bodies.push_back(body);
  std::vector<GameObject*> parts;
  for (int i = 0; i < 4; ++i) {
    GameObject* p = game.Spawn("Part" + std::to_string(i), car->transform());
    p->transform()->SetLocalPosition({-0.75f + 0.5f * float(i), 0, 0});
    p->AddComponent<BoxCollider>()->SetSize({0.5f, 0.2f, 0.6f});
    p->SetActive(false);
    parts.push_back(p);
  }
  game.Frames(1);
  for (int i = 0; i < 4; ++i) {
    parts[size_t(r.reverseActivation ? 3 - i : i)]->SetActive(true);
    game.Frames(1 + r.idleSteps / 4);
  }
  game.Frames(r.idleSteps);
  for (Rigidbody* b : bodies) b->SetIsKinematic(false);
  if (r.restart) PhysicsWorld::Current()->Restart();
  uint64_t hash = 1469598103934665603ull;
  for (int s = 0; s < 150; ++s) {
    game.Frames(1);
    for (Rigidbody* b : bodies) {
      const Vec3 p = b->transform()->position();
      const Quat q = b->transform()->rotation();
      const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
      unsigned char bytes[sizeof v];
      std::memcpy(bytes, v, sizeof v);
      for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    }
  }
  return hash;
}

TEST(PhysicsRestart, AfterARestartTheSameSceneSimulatesAlikeWhateverItsHistory) {
  const uint64_t base = Trajectory({});
  EXPECT_EQ(Trajectory({.idleSteps = 37}), base) << "after more steps";
  EXPECT_EQ(Trajectory({.reverseActivation = true}), base) << "parts switched on in another order";
  EXPECT_EQ(Trajectory({.idleSteps = 11, .reverseActivation = true}), base) << "both";
  // Without the restart the history shows, which is what the restart is for.
  EXPECT_NE(Trajectory({.idleSteps = 11, .reverseActivation = true, .restart = false}),
            Trajectory({.restart = false}));
}

}  // namespace
