// Physics components and settings from content, and located errors for bad content.
#include <filesystem>
#include <fstream>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/HingeJoint.h"

namespace engine::testing {
namespace {

using ContentTest = PhysicsTest;

TEST_F(ContentTest, PrefabFieldsReachTheComponents) {
  // The prefab refers to its material by name, so "Ice" has to be in the library before
  // InstantiateJson runs.
  auto ice = std::make_shared<PhysicMaterial>();
  ice->name = "Ice";
  ice->dynamicFriction = 0.05f;
  PhysicMaterialLibrary::Add(ice);
  std::vector<std::string> problems;
  GameObject* car = game.InstantiateJson(R"({
    "name": "Car",
    "components": [
      {"type": "Rigidbody", "mass": 7.5, "isKinematic": true, "constraints": 56, "sleepThreshold": 0},
      {"type": "BoxCollider", "size": [2, 0.5, 1], "center": [0, 0.25, 0], "material": "Ice"}
    ],
    "children": [
      {"name": "Tyre", "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2, "isTrigger": true,
         "material": {"dynamicFriction": 1, "staticFriction": 1.2, "bounciness": 0.5, "bounceCombine": "Maximum"}},
        {"type": "HingeJoint", "axis": [0, 0, 1], "useLimits": true, "limits": {"min": -10, "max": 20},
         "breakForce": 20, "massScale": 2.8, "connectedBody": {"ref": "."}}
      ]}
    ]})",
                                         &problems);
  ASSERT_NE(car, nullptr) << (problems.empty() ? "" : problems.front());
  auto* rb = car->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->mass(), 7.5f);
  EXPECT_TRUE(rb->isKinematic());
  // The number 56 in the prefab is a bit mask: 8 + 16 + 32, the three flags combined here.
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                   RigidbodyConstraints::FreezeRotationY);
  auto* box = car->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size(), Vec3(2, 0.5f, 1));
  // This compares shared pointers, not field values: the collider must hold the very material that
  // was registered, so a copy with equal friction would fail.
  EXPECT_EQ(box->sharedMaterial(), ice);
  GameObject* tyre = car->transform()->GetChild(0)->gameObject();
  auto* cap = tyre->GetComponent<CapsuleCollider>();
  EXPECT_TRUE(cap->isTrigger());
  EXPECT_EQ(cap->direction(), 2);
  ASSERT_NE(cap->sharedMaterial(), nullptr);
  EXPECT_EQ(cap->sharedMaterial()->bounceCombine, PhysicMaterialCombine::Maximum);
  auto* hinge = tyre->GetComponent<HingeJoint>();
  EXPECT_EQ(hinge->limits.max, 20.0f);
  EXPECT_EQ(hinge->massScale, 2.8f);
  // The hinge sits on the Tyre child, yet "." resolves to the Car's body. The reference is
  // therefore taken from the prefab root and not from the object that holds the joint.
  EXPECT_EQ(hinge->connectedBody.Get(), rb);
  EXPECT_NE(tyre->GetComponent<Rigidbody>(), nullptr);  // the joint brought its own body
}

TEST_F(ContentTest, BadPhysicsFieldsAreReportedWithTheirPlace) {
  struct Case {
    const char* component;
    const char* needle;
  };
  // The material field has two forms, a string that names a library entry and an object that
  // defines a material inline. Each has its own failures: an unknown name, a value out of range,
  // or a key that is no material property.
  for (Case k : {Case{R"({"type": "BoxCollider", "size": "big"})", "expected a 3-vector"},
                 Case{R"({"type": "BoxCollider", "material": "NoSuchMaterial"})", "unknown physic material \"NoSuchMaterial\""},
                 Case{R"({"type": "BoxCollider", "material": {"dynamicFriction": -1}})", "/dynamicFriction"},
                 Case{R"({"type": "BoxCollider", "material": {"slippery": true}})", "/slippery: not a material property"},
                 Case{R"({"type": "HingeJoint", "limits": {"min": "low"}})", "\"min\": expected a number"},
                 Case{R"({"type": "Rigidbody", "mass": "heavy"})", "expected a number"}}) {
    SCOPED_TRACE(k.component);
    std::vector<std::string> problems;
    // The fragment under test becomes the only entry of the components array, which is why each
    // message below can be expected at index 0.
    std::string json = std::string(R"({"name": "Thing", "components": [)") + k.component + "]}";
    game.InstantiateJson(json, &problems, "levels/Bad.json");
    // This must be an ASSERT: the lines below call front(), which is undefined on an empty vector.
    ASSERT_FALSE(problems.empty());
    // Place and reason are both looked for in the first problem, so an unrelated message reported
    // ahead of it fails the case too.
    EXPECT_NE(problems.front().find("levels/Bad.json:/components/0"), std::string::npos) << problems.front();
    EXPECT_NE(problems.front().find(k.needle), std::string::npos) << problems.front();
  }
}

TEST(PhysicsProjectSettings, ReadFromProjectFileWithLocatedErrors) {
  auto dir = std::filesystem::temp_directory_path() / "gapcar-physics-settings";
  std::filesystem::create_directories(dir);
  {
    // The inner scope closes the stream, which flushes the JSON to disk before the game opens the
    // file.
    std::ofstream f(dir / "project.json");
    // Good and bad entries are mixed on purpose, to show that a bad one is reported without losing
    // its neighbours. In ignoreCollisions, entry 0 is valid, entry 1 has an unknown name as its
    // second element (path /1/1), and entry 2 is a string where a pair belongs (path /2).
    f << R"({"layers": {"8": "Tyre", "9": "Platform"},
             "physics": {"gravity": [0, -5, 0],
                         "ignoreCollisions": [["Tyre", "Platform"], ["Tyre", "Nope"], "Tyre"],
                         "materials": {"Rubber": {"dynamicFriction": 0.9}, "Bad": {"staticFriction": "x"}}}})";
  }
  TestGameOptions o;
  o.assetsDir = dir;
  {
    // The settings are in force once the game is constructed, with no scene or frame needed. The
    // scope ends the game before its assets directory is removed.
    TestGame game(o);
    EXPECT_EQ(Physics::gravity(), Vec3(0, -5, 0));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    ASSERT_NE(PhysicMaterialLibrary::Find("Rubber"), nullptr);
    EXPECT_EQ(PhysicMaterialLibrary::Find("Rubber")->dynamicFriction, 0.9f);
    // A material with one bad field is left out as a whole, so a lookup gives null and not a
    // half-filled material.
    EXPECT_EQ(PhysicMaterialLibrary::Find("Bad"), nullptr);
    EXPECT_TRUE(Log::RecentContains("project.json:/physics/ignoreCollisions/1/1: no layer named \"Nope\""));
    EXPECT_TRUE(Log::RecentContains("project.json:/physics/ignoreCollisions/2: expected a pair of layer names"));
    EXPECT_TRUE(Log::RecentContains("project.json:/physics/materials/Bad/staticFriction: expected a number"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
