// Triggers follow every way their colliders move: through a parent, with their body, on their body, by a teleport.
// The world only redoes the work of what moved, so each way must still reach the overlap test.
#include <functional>

#include "PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using TriggerMotionTest = PhysicsTest;

// An empty list gives an empty string, which is how the cases state that nothing was logged.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

/// A scene, then moves between steps, each with the events logged over the steps after it.
struct Case {
  const char* name;
  // Fills the vector with the objects that the moves later reach by index, so the order of
  // push_back matters.
  std::function<void(PhysicsTest&, std::vector<GameObject*>&)> build;
  struct Move {
    // May be null, which means only stepping.
    std::function<void(std::vector<GameObject*>&)> act;
    int steps;
    // The whole log of the move, joined by spaces. The match is exact, so a repeated or extra
    // event fails the case.
    const char* expected;
  };
  std::vector<Move> moves;
};

GameObject* Trigger(PhysicsTest& t, const char* name, Vec3 at, Vec3 size, Transform* parent = nullptr) {
  GameObject* g = t.Box(name, at, size, parent);
  g->GetComponent<Collider>()->SetIsTrigger(true);
  return g;
}

// Only objects passed through here write to the log, so a case sees the events from the trigger's
// side. Returns its argument so that calls can be nested.
GameObject* Logged(PhysicsTest& t, GameObject* g) {
  g->AddComponent<EventLog>()->out = &t.log;
  return g;
}

void Place(GameObject* g, Vec3 p) { g->transform()->SetPosition(p); }

// Each case builds its scene apart, checks that it is silent, then plays its moves in order. Moves
// build on each other: a Stay or Exit is expected only because an earlier move entered.
TEST_F(TriggerMotionTest, TriggersSeeEveryWayAColliderMoves) {
  const std::vector<Case> cases = {
      {"a body carried by a parent without a body enters a static trigger",
       [](PhysicsTest& t, std::vector<GameObject*>& g) {
         // The zone spans -1 to 1 on x. The carrier starts at -6, which keeps the rider outside
         // until the first move. The last move runs two steps but expects one event, so an exit
         // must not repeat.
         Logged(t, Trigger(t, "Zone", {0, 0, 0}, {2, 2, 2}));
         g.push_back(t.game.Spawn("Carrier"));
         Place(g[0], {-6, 0, 0});
         GameObject* rider = t.Box("Rider", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, g[0]->transform());
         t.Body(rider)->SetIsKinematic(true);
       },
       {{[](auto& g) { Place(g[0], {0, 0, 0}); }, 1, "Zone:TriggerEnter:Rider"},
        {nullptr, 1, "Zone:TriggerStay:Rider"},
        {[](auto& g) { Place(g[0], {-6, 0, 0}); }, 2, "Zone:TriggerExit:Rider"}}},
      {"a body's trigger carried with the body by the body's parent meets a wall",
       [](PhysicsTest& t, std::vector<GameObject*>& g) {
         // The wall spans -0.5 to 0.5 on x. At 0.3 the sensor covers 0.05 to 0.55, so it overlaps
         // without being centred on the wall.
         t.Box("Wall", {0, 0, 0}, {1, 4, 4});
         g.push_back(t.game.Spawn("Carrier"));
         Place(g[0], {-6, 0, 0});
         GameObject* car = t.game.Spawn("Car", g[0]->transform());
         t.Body(car)->SetIsKinematic(true);
         Logged(t, Trigger(t, "Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, car->transform()));
       },
       {{[](auto& g) { Place(g[0], {0.3f, 0, 0}); }, 1, "Sensor:TriggerEnter:Wall"},
        {[](auto& g) { Place(g[0], {-6, 0, 0}); }, 2, "Sensor:TriggerExit:Wall"}}},
      {"a trigger moved on a body that stays put (asleep) meets a wall",
       [](PhysicsTest& t, std::vector<GameObject*>& g) {
         t.Box("Wall", {0, 0, 0}, {1, 4, 4});
         t.Box("Floor", {-6, -1.5f, 0}, {4, 1, 4});
         // Its underside is at y = -1, exactly the floor's top, so it starts at rest and has
         // little to settle.
         GameObject* car = t.Box("Car", {-6, -0.75f, 0}, {1, 0.5f, 1});
         t.Body(car);
         // The local position (5.6, 0.75, 0) on a car at (-6, -0.75, 0) puts the sensor at (-0.4,
         // 0, 0), covering x from -0.65 to -0.15 and so reaching into the wall. The body itself
         // doesn't move, so the trigger's own move must be noticed.
         g.push_back(Logged(t, Trigger(t, "Sensor", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, car->transform())));
       },
       {{nullptr, 150, ""},  // the car settles and falls asleep
        {[](auto& g) { g[0]->transform()->SetLocalPosition({5.6f, 0.75f, 0}); }, 1, "Sensor:TriggerEnter:Wall"},
        {[](auto& g) { g[0]->transform()->SetLocalPosition({0, 0.5f, 0}); }, 2, "Sensor:TriggerExit:Wall"}}},
      {"a static trigger teleported onto a body and away enters and exits once",
       [](PhysicsTest& t, std::vector<GameObject*>& g) {
         // Kinematic, so it stays at the origin while the zone jumps to it, away to the other side
         // and back. The second entry shows that the exit really ended the first overlap.
         GameObject* box = t.Box("Box", {0, 0, 0}, {1, 1, 1});
         t.Body(box)->SetIsKinematic(true);
         g.push_back(Logged(t, Trigger(t, "Zone", {-8, 0, 0}, {2, 2, 2})));
       },
       {{[](auto& g) { Place(g[0], {0, 0, 0}); }, 1, "Zone:TriggerEnter:Box"},
        {nullptr, 2, "Zone:TriggerStay:Box Zone:TriggerStay:Box"},
        {[](auto& g) { Place(g[0], {8, 0, 0}); }, 2, "Zone:TriggerExit:Box"},
        {[](auto& g) { Place(g[0], {0, 0, 0}); }, 1, "Zone:TriggerEnter:Box"}}},
      {"a body's trigger teleported with its body through a wall enters and exits once",
       [](PhysicsTest& t, std::vector<GameObject*>& g) {
         t.Box("Wall", {0, 0, 0}, {1, 4, 4});
         GameObject* car = t.game.Spawn("Car");
         Place(car, {-6, 0, 0});
         // Not kinematic, unlike the other carried cars; without gravity it keeps its height
         // between the teleports.
         t.Body(car)->SetUseGravity(false);
         Logged(t, Trigger(t, "Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, car->transform()));
         // The car is what the moves teleport, through its Rigidbody rather than its transform.
         // Their parameter is auto, which is why GetComponent needs the template keyword there.
         g.push_back(car);
       },
       {{[](auto& g) { g[0]->template GetComponent<Rigidbody>()->SetPosition({0, 0, 0}); }, 1,
         "Sensor:TriggerEnter:Wall"},
        {nullptr, 1, "Sensor:TriggerStay:Wall"},
        {[](auto& g) { g[0]->template GetComponent<Rigidbody>()->SetPosition({6, 0, 0}); }, 2,
         "Sensor:TriggerExit:Wall"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    // Anything logged while the former case's objects go away is dropped before the new scene is
    // built.
    Steps(1);
    log.clear();
    std::vector<GameObject*> g;
    c.build(*this, g);
    // Silence here proves that the scene starts without an overlap, so a later Enter comes from
    // the move.
    Steps(2);
    EXPECT_EQ(Join(log), "") << "before the first move";
    log.clear();
    for (size_t m = 0; m < c.moves.size(); ++m) {
      // Calling an empty std::function would throw, so moves that only step are skipped here.
      if (c.moves[m].act) c.moves[m].act(g);
      Steps(c.moves[m].steps);
      EXPECT_EQ(Join(log), c.moves[m].expected) << "after move " << m;
      log.clear();
    }
  }
}

}  // namespace
}  // namespace engine::testing
