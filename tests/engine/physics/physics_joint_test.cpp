// Hinge chains that hold or break, mass scales, and character joint limits.
#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"

namespace engine::testing {
namespace {

using JointTest = PhysicsTest;

// Five 1 kg blocks hanging from the world, each hinged under the one above with locked limits.
std::vector<GameObject*> HangChain(PhysicsTest& t, float breakForce, std::vector<std::string>* log) {
  std::vector<GameObject*> blocks;
  for (int i = 0; i < 5; ++i) {
    GameObject* b = t.Box("Block" + std::to_string(i), {0, -float(i), 0}, {0.8f, 0.8f, 0.8f});
    t.Body(b, 1);
    auto* j = b->AddComponent<HingeJoint>();
    j->anchor = {0, 0.5f, 0};
    j->axis = {0, 0, 1};
    j->useLimits = true;
    j->enableCollision = true;
    j->breakForce = breakForce;
    j->breakTorque = breakForce;
    if (i > 0) j->connectedBody = blocks.back()->GetComponent<Rigidbody>();
    b->AddComponent<EventLog>()->out = log;
    blocks.push_back(b);
  }
  return blocks;
}

int Joints(const std::vector<GameObject*>& blocks) {
  int n = 0;
  for (GameObject* b : blocks) n += b->GetComponent<HingeJoint>() ? 1 : 0;
  return n;
}

TEST_F(JointTest, ChainHoldsBelowItsBreakForce) {
  auto blocks = HangChain(*this, 60, &log);  // the top joint carries 5 · 9.81 N
  Steps(100);
  EXPECT_EQ(Joints(blocks), 5);
  EXPECT_TRUE(log.empty());
  EXPECT_NEAR(blocks.back()->transform()->position().y, -4, 0.05f);
  HingeJoint* top = blocks.front()->GetComponent<HingeJoint>();
  EXPECT_NEAR(top->currentForce().Length(), 5 * 9.81f, 2.0f);
}

TEST_F(JointTest, ChainBreaksAboveItsBreakForce) {
  auto blocks = HangChain(*this, 30, &log);  // the top two joints carry more than 30 N
  Steps(3);
  EXPECT_LT(Joints(blocks), 5);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Block0:JointBreak:-");
  Steps(50);
  EXPECT_LT(blocks.back()->transform()->position().y, -6);  // the chain fell
}

TEST_F(JointTest, MassScalesShareAJointImpulse) {
  // B starts at rest; A gets 1 m/s toward it. Inside the joint A counts massScale/connectedMassScale times B.
  struct Case {
    float scaleA, scaleB, velocityB;
  };
  for (Case k : {Case{1, 1, 0.5f}, Case{3, 1, 0.75f}, Case{1, 3, 0.25f}}) {
    SCOPED_TRACE(k.scaleA);
    Clear();
    GameObject* b = Box("B", {1.5f, 0, 0}, {1, 1, 1});
    Rigidbody* rbB = Body(b);
    GameObject* a = Box("A", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rbA = Body(a);
    for (Rigidbody* r : {rbA, rbB}) {
      r->SetUseGravity(false);
      r->SetAngularDrag(0);
    }
    auto* j = a->AddComponent<HingeJoint>();
    j->connectedBody = rbB;
    j->anchor = {0.75f, 0, 0};
    j->axis = {0, 0, 1};
    j->useLimits = true;
    j->massScale = k.scaleA;
    j->connectedMassScale = k.scaleB;
    Steps(1);
    rbA->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rbB->velocity().x, k.velocityB, 0.02f);
    EXPECT_NEAR(rbA->velocity().x, rbB->velocity().x, 0.02f);
  }
}

// The angle between a hanging rod's axis and straight down, in degrees.
float Tilt(GameObject* rod) { return std::acos(std::clamp(Dot(rod->transform()->up(), Vec3::Up()), -1.f, 1.f)) * kRad2Deg; }

TEST_F(JointTest, CharacterJointKeepsItsSwingLimit) {
  struct Case {
    float limit;
    float maxTilt;  // at most (limit holds) or at least (a loose limit lets it swing far)
    bool atMost;
  };
  for (Case k : {Case{20, 25, true}, Case{90, 50, false}}) {
    SCOPED_TRACE(k.limit);
    Clear();
    GameObject* rod = Box("Rod", {0, -0.5f, 0}, {0.2f, 1, 0.2f});
    Rigidbody* rb = Body(rod);
    auto* j = rod->AddComponent<CharacterJoint>();
    j->anchor = {0, 0.5f, 0};
    j->axis = {0, 1, 0};
    j->swingAxis = {1, 0, 0};
    j->swing1Limit.limit = k.limit;
    j->swing2Limit.limit = k.limit;
    Steps(1);
    // Swinging about the anchor: 5 rad/s, which a free rod turns into a rise of about 70 degrees.
    rb->SetAngularVelocity({0, 0, 5});
    rb->SetVelocity({2.5f, 0, 0});
    float most = 0;
    for (int i = 0; i < 50; ++i) {
      Steps(1);
      most = std::max(most, Tilt(rod));
    }
    if (k.atMost) {
      EXPECT_LE(most, k.maxTilt);
      EXPECT_GT(most, k.limit * 0.8f);
    } else {
      EXPECT_GE(most, k.maxTilt);
    }
    // The rod stays on its anchor.
    EXPECT_NEAR(Distance(rod->transform()->TransformPoint({0, 0.5f, 0}), {0, 0, 0}), 0, 0.02f);
  }
}

}  // namespace
}  // namespace engine::testing
