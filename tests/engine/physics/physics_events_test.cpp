// Trigger and contact events: their order, their data, and callbacks that change the world mid-dispatch.
#include <functional>
#include <numeric>

#include "PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using EventsTest = PhysicsTest;

// Joins with single spaces and no trailing one, so {"a", "b"} gives "a b" and an empty log gives
// "". A step that expects no events can thus be compared with an empty string.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

// On its first trigger enter, does something to the other side.
class ActOnEnter : public Behaviour {
 public:
  std::function<void(Collider*)> act;
  void OnTriggerEnter(Collider* other) override {
    if (act) {
      // The callable is moved to a local and the member cleared before the call. It can therefore
      // run only once, and it stays alive while running even if the call assigns a new act or
      // destroys this component. The explicit nullptr matters because a moved-from std::function
      // has an unspecified value.
      auto f = std::move(act);
      act = nullptr;
      f(other);
    }
  }
};

// The cast shared by the event tests. The trigger, the movers and the table with its box stand far
// enough apart that at the start only the box and the table touch. The log is a reference to the
// fixture's own vector, so lines from any of the five objects land in one sequence and their order
// can be checked.
struct World {
  PhysicsTest& t;
  std::vector<std::string>& log;
  GameObject* trigger = nullptr;  // static trigger volume at the origin
  GameObject* mover = nullptr;    // kinematic body, starts outside
  GameObject* other = nullptr;    // a second kinematic body, starts outside
  GameObject* table = nullptr;    // static table far away
  GameObject* box = nullptr;      // dynamic box resting on the table

  explicit World(PhysicsTest& test) : t(test), log(test.log) {
    trigger = t.Box("T", {0, 0, 0}, {2, 2, 2});
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    mover = t.Box("M", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
    t.Body(mover)->SetIsKinematic(true);
    other = t.Box("N", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    t.Body(other)->SetIsKinematic(true);
    table = t.Box("Table", {20, 0, 0}, {4, 1, 4});
    // The table's top is at 0.5 and the box's half height is 0.5, so a centre at 1.0 starts it in
    // contact with no fall.
    box = t.Box("B", {20, 1.0f, 0}, {1, 1, 1});
    // A threshold of zero keeps the resting box awake, so its contact goes on reporting a stay on
    // every step.
    t.Body(box)->SetSleepThreshold(0);
    for (GameObject* g : {trigger, mover, other, table, box}) g->AddComponent<EventLog>()->out = &log;
  }
  // Only the transform changes here; the overlap is noticed, and events are sent, in the next
  // step.
  void In(GameObject* g) { g->transform()->SetPosition({0, 0, 0}); }
  void Out(GameObject* g) { g->transform()->SetPosition({-5, 0, 0}); }
};

TEST_F(EventsTest, EventOrderTable) {
  using Act = std::function<void(World&)>;
  // One step of a scenario: the action runs first, then a single physics step, and the expected
  // text covers just the lines that step added.
  struct Step {
    Act before;
    std::string expected;
  };
  struct Scenario {
    const char* name;
    std::vector<Step> steps;
  };
  const Act none = [](World&) {};
  // The resting box's contact runs through every step; these scenarios watch the trigger only, so they filter it.
  std::vector<Scenario> table = {
      {"enter once, stay every step, exit on leave",
       {{[](World& w) { w.In(w.mover); }, "T:TriggerEnter:M M:TriggerEnter:T"},
        {none, "T:TriggerStay:M M:TriggerStay:T"},
        {none, "T:TriggerStay:M M:TriggerStay:T"},
        {[](World& w) { w.Out(w.mover); }, "T:TriggerExit:M M:TriggerExit:T"},
        {none, ""}}},
      {"exit on disable, enter again on enable",
       {{[](World& w) { w.In(w.mover); }, "T:TriggerEnter:M M:TriggerEnter:T"},
        {[](World& w) { w.mover->GetComponent<Collider>()->SetEnabled(false); }, "T:TriggerExit:M M:TriggerExit:T"},
        {none, ""},
        {[](World& w) { w.mover->GetComponent<Collider>()->SetEnabled(true); }, "T:TriggerEnter:M M:TriggerEnter:T"}}},
      {"exit on deactivate goes to the side still active",
       {{[](World& w) { w.In(w.mover); }, "T:TriggerEnter:M M:TriggerEnter:T"},
        {[](World& w) { w.mover->SetActive(false); }, "T:TriggerExit:M"},
        {none, ""}}},
      {"exit on destroy is sent while the collider goes, at the end of the frame",
       {{[](World& w) { w.In(w.mover); }, "T:TriggerEnter:M M:TriggerEnter:T"},
        {[](World& w) { Destroy(w.mover); }, "T:TriggerStay:M M:TriggerStay:T T:TriggerExit:M"},
        {none, ""}}},
      {"a callback destroys the other side: it still gets this step's events, then its exit",
       {{[](World& w) {
           // Destroy takes effect at the end of the frame, so the mover is still there to receive
           // its own enter, and the trigger's exit follows within the same step.
           w.trigger->AddComponent<ActOnEnter>()->act = [](Collider* o) { Destroy(o->gameObject()); };
           w.In(w.mover);
         },
         "T:TriggerEnter:M M:TriggerEnter:T T:TriggerExit:M"},
        {none, ""}}},
      {"a callback deactivates the other side before its turn: no enter for it, exit for the trigger",
       {{[](World& w) {
           // Unlike Destroy, SetActive(false) works at once: the mover is inactive before its
           // enter would be delivered. The trigger, which did get an enter, receives the matching
           // exit one step later.
           w.trigger->AddComponent<ActOnEnter>()->act = [](Collider* o) { o->gameObject()->SetActive(false); };
           w.In(w.mover);
         },
         "T:TriggerEnter:M"},
        {none, "T:TriggerExit:M"},
        {none, ""}}},
      {"a callback destroys another entrant at once: its pending events are dropped safely",
       {{[](World& w) {
           GameObject* n = w.other;
           // DestroyImmediate removes N while the enters of this step are still being delivered.
           // The trigger hears N's exit right away, before M's turn, and N's enter never shows up.
           w.trigger->AddComponent<ActOnEnter>()->act = [n](Collider*) { DestroyImmediate(n); };
           w.In(w.mover);
           w.In(w.other);
         },
         "T:TriggerEnter:M T:TriggerExit:N M:TriggerEnter:T"},
        {none, "T:TriggerStay:M M:TriggerStay:T"}}},
      {"a callback adds a body inside the trigger: it enters at the next step",
       {{[](World& w) {
           // The callback runs during the later physics step, after this setup lambda has
           // returned, so it captures plain pointers to the fixture and its log.
           PhysicsTest* t = &w.t;
           std::vector<std::string>* log = &w.log;
           w.trigger->AddComponent<ActOnEnter>()->act = [t, log](Collider*) {
             // X spans 0.4 to 0.6 along x, inside the trigger's -1 to 1 and clear of the mover,
             // which ends at 0.25.
             GameObject* x = t->Box("X", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
             t->Body(x)->SetIsKinematic(true);
             x->AddComponent<EventLog>()->out = log;
           };
           w.In(w.mover);
         },
         "T:TriggerEnter:M M:TriggerEnter:T"},
        {none, "T:TriggerStay:M M:TriggerStay:T T:TriggerEnter:X X:TriggerEnter:T"}}},
  };
  for (const Scenario& s : table) {
    SCOPED_TRACE(s.name);
    Clear();
    World w(*this);
    // These steps bring the new bodies into the simulation and get the table contact past its
    // enter. Clearing the log afterwards drops those lines, along with any exits sent when the
    // previous scenario's objects were destroyed.
    Steps(2);
    w.log.clear();
    int i = 0;
    for (const Step& st : s.steps) {
      SCOPED_TRACE(i++);
      st.before(w);
      Steps(1);
      // Matching on "Trigger" works because it occurs in the hook names but in none of the object
      // names used here.
      std::vector<std::string> triggerEvents;
      for (auto& e : w.log)
        if (e.find("Trigger") != std::string::npos) triggerEvents.push_back(e);
      EXPECT_EQ(Join(triggerEvents), st.expected);
      w.log.clear();
    }
  }
}

TEST_F(EventsTest, ContactEntersOnceStaysAndExits) {
  World w(*this);
  std::vector<std::string> expected = {"Table:CollisionEnter:B B:CollisionEnter:Table",
                                       "Table:CollisionStay:B B:CollisionStay:Table",
                                       "Table:CollisionStay:B B:CollisionStay:Table"};
  for (const std::string& e : expected) {
    Steps(1);
    EXPECT_EQ(Join(w.log), e);
    w.log.clear();
  }
  // The box's underside goes to 4.5, well above the table top at 0.5, so the pair separates in the
  // next step.
  w.box->transform()->SetPosition({20, 5, 0});
  Steps(1);
  EXPECT_EQ(Join(w.log), "Table:CollisionExit:B B:CollisionExit:Table");
  w.log.clear();
  Steps(1);
  EXPECT_EQ(Join(w.log), "");
}

TEST_F(EventsTest, EventsReachTheColliderObjectAndItsBodyObject) {
  GameObject* trigger = Box("T", {0, 0, 0}, {2, 2, 2});
  trigger->GetComponent<Collider>()->SetIsTrigger(true);
  // The Car has a body but no collider; its only shape is the Tyre child's, so one overlap has two
  // objects to inform on this side.
  GameObject* car = game.Spawn("Car");
  car->transform()->SetPosition({-5, 0, 0});
  Body(car)->SetIsKinematic(true);
  GameObject* tyre = Box("Tyre", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, car->transform());
  for (GameObject* g : {trigger, car, tyre}) g->AddComponent<EventLog>()->out = &log;
  Steps(1);
  car->transform()->SetPosition({0, 0, 0});
  Steps(1);
  // The trigger gets a single line naming Tyre, the collider's object and not the body's. The log
  // was not cleared after the first step, so this also shows that nothing was sent while the car
  // was outside.
  EXPECT_EQ(Join(log), "T:TriggerEnter:Tyre Tyre:TriggerEnter:T Car:TriggerEnter:T");
}

// Keeps the first contact it is told about.
class FirstContact : public Behaviour {
 public:
  bool seen = false;
  ContactPoint contact;
  Vec3 relativeVelocity;
  GameObject* other = nullptr;
  Collider* thisCollider = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    // An enter without contact points is skipped and does not count as seen, so GetContact(0) is
    // called only when that point exists.
    if (seen || c.contactCount() == 0) return;
    seen = true;
    contact = c.GetContact(0);
    relativeVelocity = c.relativeVelocity;
    other = c.gameObject;
    thisCollider = contact.thisCollider;
  }
};

TEST_F(EventsTest, ContactsCarryPointNormalAndImpactVelocity) {
  Box("Table", {0, 0, 0}, {6, 1, 6});
  // The centre at 2.25 puts the underside at 1.75, which is 1.25 above the table top at 0.5.
  GameObject* box = Box("Box", {0, 1.0f + 1.25f, 0}, {1, 1, 1});
  Body(box);
  auto* seen = box->AddComponent<FirstContact>();
  ASSERT_TRUE(game.RunUntil([&] { return seen->seen; }, 2));
  EXPECT_NEAR(seen->contact.normal.y, 1, 1e-3f);  // from the table toward the box
  EXPECT_NEAR(seen->contact.point.y, 0.5f, 0.02f);
  EXPECT_LE(seen->contact.separation, 0.01f);
  EXPECT_EQ(seen->other->name(), "Table");
  EXPECT_EQ(seen->thisCollider, box->GetComponent<Collider>());
  // Dropped from 1.25 m: it meets the table at about sqrt(2 g h), the table moving up relative to it.
  EXPECT_NEAR(seen->relativeVelocity.y, std::sqrt(2 * 9.81f * 1.25f), 0.3f);
}

TEST_F(EventsTest, CompoundContactsNameTheTouchingChild) {
  Box("Table", {0, 0, 0}, {6, 1, 6});
  GameObject* car = Box("Car", {0, 1.6f, 0}, {2, 0.2f, 1});
  GameObject* tyre = game.Spawn("Tyre", car->transform());
  // The tyre's centre starts at 1.2 and its lowest point at 0.9, while the car's own box ends at
  // 1.5, so the tyre lands first.
  tyre->transform()->SetLocalPosition({0.8f, -0.4f, 0});
  auto* cap = tyre->AddComponent<CapsuleCollider>();
  cap->SetDirection(2);
  cap->SetRadius(0.3f);
  cap->SetHeight(0.8f);
  // The tyre is off centre and would tip the car on landing; with rotation frozen the contact
  // stays near x = 0.8.
  Body(car)->SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto* seen = car->AddComponent<FirstContact>();
  auto* seenByTyre = tyre->AddComponent<FirstContact>();
  ASSERT_TRUE(game.RunUntil([&] { return seen->seen; }, 2));
  EXPECT_EQ(seen->thisCollider, cap);  // the body's object hears about its child's contact
  EXPECT_EQ(seen->other->name(), "Table");
  EXPECT_TRUE(seenByTyre->seen);
  EXPECT_NEAR(seen->contact.point.x, 0.8f, 0.05f);
}

TEST_F(EventsTest, TriggerOnABodyMeetsStaticCollidersAndOtherTriggers) {
  Box("Wall", {0, 0, 0}, {1, 4, 4});
  GameObject* zone = Box("Zone", {0, 0, 3}, {1, 1, 1});
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  GameObject* probe = Box("Probe", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
  probe->GetComponent<Collider>()->SetIsTrigger(true);
  Body(probe)->SetIsKinematic(true);
  probe->AddComponent<EventLog>()->out = &log;
  Steps(1);
  EXPECT_EQ(Join(log), "");
  // The probe now covers 0.15 to 0.65 along x and so overlaps the wall, which ends at 0.5. The
  // zone starts at z = 2.5 and is not reached.
  probe->transform()->SetPosition({0.4f, 0, 0});
  Steps(1);
  EXPECT_EQ(Join(log), "Probe:TriggerEnter:Wall");
  log.clear();
  // One move leaves the wall, which ends at z = 2, and lands in the zone. Both events come in the
  // same step, the exit ahead of the enter.
  probe->transform()->SetPosition({0, 0, 3});
  Steps(1);
  EXPECT_EQ(Join(log), "Probe:TriggerExit:Wall Probe:TriggerEnter:Zone");
}

TEST_F(EventsTest, LayerPairsSwitchCollisionsOffAndOn) {
  const int tyre = LayerMask::NameToLayer("Tyre"), ignoreFloor = LayerMask::NameToLayer("IgnoreFloorCheck");
  ASSERT_GE(tyre, 0);
  ASSERT_GE(ignoreFloor, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(tyre, ignoreFloor));  // from project.json
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(tyre, 0));

  GameObject* floor = Box("Floor", {0, 0, 0}, {6, 1, 6});
  floor->SetLayer(ignoreFloor);
  GameObject* box = Box("Box", {0, 1.5f, 0}, {1, 1, 1});
  box->SetLayer(tyre);
  Body(box);
  // Thirty steps are 0.6 s, a free fall of about 1.77, which takes the box from 1.5 to below zero.
  // Had the floor held it, it would rest at 1.0.
  Steps(30);
  EXPECT_LT(box->transform()->position().y, 0.0f);  // fell through

  Physics::IgnoreLayerCollision(tyre, ignoreFloor, false);
  box->transform()->SetPosition({0, 1.5f, 0});
  // Setting a position keeps the velocity, so the speed gained in the first fall has to be cleared
  // by hand.
  box->GetComponent<Rigidbody>()->SetVelocity({});
  Steps(60);
  EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.02f);  // rests on the floor

  // Switching off while touching ends the contact at once.
  Physics::IgnoreLayerCollision(tyre, ignoreFloor, true);
  Steps(30);
  EXPECT_LT(box->transform()->position().y, 0.5f);
}

}  // namespace
}  // namespace engine::testing
