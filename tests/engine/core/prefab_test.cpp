/*
 * Checks how prefab JSON becomes live objects: nesting, overrides, references, copies and error
 * reports. Text or a prefab name goes in through the test game or Instantiate, and the tests then
 * walk the resulting tree with Find and GetComponent. References are compared by object identity,
 * since a wrong scope would still give a valid object with the right name. Input that cannot be
 * built gives a null object and a list of problems, while a refused duplicate component is
 * reported and the rest is still built. The Recorder fields serve as targets for values and
 * references.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/testing/TestGame.h"

using namespace engine;
using coretest::Recorder;

TEST(Prefabs, NestedPrefabsOverridesAndReferencesByPath) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  GameObject* cart = Instantiate(PrefabRef{"Cart"});
  ASSERT_NE(cart, nullptr);
  Transform* front = cart->transform()->Find("Front");
  Transform* back = cart->transform()->Find("Back");
  ASSERT_TRUE(front && back);
  EXPECT_EQ(front->localPosition(), Vec3(1, 0, 0));
  EXPECT_EQ(cart->GetComponent<Recorder>()->other.Get(), front->gameObject());
  // The nested file's own references start at the nested root; the override's at the file that wrote it.
  auto* wheel = front->gameObject()->GetComponent<Recorder>();
  // The Wheel file's reference to its own root resolves to Front, the name the object has inside
  // Cart, and not to the cart.
  EXPECT_EQ(wheel->self.Get(), front->gameObject());
  auto* rim = front->Find("Rim")->gameObject()->GetComponent<Recorder>();
  EXPECT_TRUE(rim->gameObject()->activeSelf());
  EXPECT_EQ(rim->id, "frontRim");
  EXPECT_EQ(rim->self.Get(), front->gameObject());
  // Back lies outside the nested wheel, so this path can resolve only from the Cart file that
  // wrote the override.
  EXPECT_EQ(rim->other.Get(), back->gameObject());
  // The override that activates the Rim under Front leaves its sibling under Back as the Wheel
  // file has it.
  EXPECT_FALSE(back->Find("Rim")->gameObject()->activeSelf());

  // A list overridden by the outer file replaces the nested file's list, references and all.
  ASSERT_EQ(wheel->targets.size(), 2u);
  // Two entries instead of the nested file's one show replacement; appending would have given
  // three.
  EXPECT_EQ(wheel->targets[0].Get(), back->gameObject());
  EXPECT_EQ(wheel->targets[1].Get(), front->gameObject());
  auto* backWheel = back->gameObject()->GetComponent<Recorder>();
  ASSERT_EQ(backWheel->targets.size(), 1u);
  // No override touches this list, so it keeps the single entry from the nested file, resolved
  // within Back.
  EXPECT_EQ(backWheel->targets[0].Get(), back->Find("Rim")->gameObject());
  // Overrides can add components inside the nested prefab.
  auto* added = back->Find("Rim")->gameObject()->GetComponent<coretest::TestManager>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->label, "added");
}

TEST(Prefabs, CopyOfALiveObjectPointsIntoTheCopy) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  GameObject* cart = Instantiate(PrefabRef{"Cart"});
  // Changed after creation, so the copy can get this value only from the live object and not from
  // the prefab file.
  cart->GetComponent<Recorder>()->id = "changed";
  GameObject* copy = Instantiate(cart);
  ASSERT_NE(copy, nullptr);
  // Each Instantiate appends its own suffix to the source's current name, which already ends in
  // "(Clone)".
  EXPECT_EQ(copy->name(), "Cart(Clone)(Clone)");
  auto* rec = copy->GetComponent<Recorder>();
  EXPECT_EQ(rec->id, "changed");
  // The reference is remapped: it pointed at the original's Front and must now point at the
  // copy's.
  EXPECT_EQ(rec->other.Get(), copy->transform()->Find("Front")->gameObject());
  EXPECT_FALSE(copy->transform()->Find("Back/Rim")->gameObject()->activeSelf());
}

// problem is searched for as a substring, so a case may leave out the end of the message, or its
// place when the fault lies in another file.
struct BadCase {
  const char* json;
  const char* problem;  // expected in the message, after "file:pointer: "
};

TEST(Prefabs, BadInputIsReportedWithFileAndPlace) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  const BadCase cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})", "bad.json:/components/0/type: unknown component type \"Nope\""},
      {R"({"components": [{"type": "Recorder", "speed": 3}]})", "bad.json:/components/0/speed: unknown field \"speed\" of Recorder"},
      {R"({"components": [{"type": "Recorder", "id": 3}]})", "bad.json:/components/0/id: expected a string, got 3"},
      {R"({"components": [{"type": "Recorder", "logUpdates": "yes"}]})", "bad.json:/components/0/logUpdates: expected true or false"},
      {R"({"components": [{"type": "Recorder", "other": {"ref": "Missing/Child"}}]})", "bad.json:/components/0/other: dangling reference \"Missing/Child\""},
      {R"({"components": [{"type": "Recorder", "other": "Manager"}]})", "bad.json:/components/0/other: expected a reference"},
      {R"({"children": [{"prefab": "CycleA"}]})", "nesting cycle CycleA → CycleB → CycleA"},
      {R"({"children": [{"prefab": "Nowhere"}]})", "no prefab or scene named \"Nowhere\""},
      {R"({"name": "A", "layer": "NoLayer"})", "bad.json:/layer: unknown layer \"NoLayer\""},
      {R"({"name": "A", "tag": "NoTag"})", "bad.json:/tag: tag \"NoTag\" is not defined"},
      {R"({"name": "A", "position": [1, 2]})", "bad.json:/position: expected [x, y, z]"},
      {R"({"name": "A", "colour": 1})", "bad.json:/colour: unknown key \"colour\""},
      {R"({"prefab": "Wheel", "overrides": {"Nope": {"active": false}}})", "bad.json:/overrides/Nope: no object \"Nope\""},
      {R"({"prefab": "Wheel", "overrides": {"Rim": {"components": {"Recorder": {"id": false}}}}})",
       "bad.json:/overrides/Rim/components/Recorder/id: expected a string"},
      {R"({"name": "A", "components": [)", "bad.json: broken JSON at byte"},
  };
  for (const BadCase& c : cases) {
    std::vector<std::string> problems;
    // The last argument is the file name that the messages start with; without it the "bad.json:"
    // prefixes would not match.
    GameObject* go = game.InstantiateJson(c.json, &problems, "bad.json");
    EXPECT_EQ(go, nullptr) << c.json;
    bool found = false;
    // Looks through all the problems, since one bad input may report several and the order does
    // not matter here.
    for (auto& p : problems) found = found || p.find(c.problem) != std::string::npos;
    // Prints just the first problem, and guards against an empty list, where problems[0] would be
    // out of range.
    EXPECT_TRUE(found) << c.json << "\n  expected: " << c.problem << "\n  got: " << (problems.empty() ? "" : problems[0]);
  }
}

TEST(Prefabs, HostileContentIsReportedShortlyWithoutCrashing) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  std::string chain = R"({"name": "A"})";
  // Each turn adds an object and an array, so 80 turns give 81 objects but 161 JSON levels. That
  // exceeds the limit of 64 objects while staying under the 400 levels for values, so the object
  // limit is the one tested.
  for (int i = 0; i < 80; ++i) chain = R"({"name": "A", "children": [)" + chain + "]}";
  // 100000 nested arrays go far beyond the 400 levels. The case with 300 stays below that limit,
  // so it gets as far as the type check and is reported as a wrong value instead.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // One mebibyte of text, to show that the message does not grow with the value it quotes.
  const std::string huge(1 << 20, 'x');
  struct HostileCase {
    std::string json;
    const char* problem;
  };
  const HostileCase cases[] = {
      {R"({"components": [{"type": "Recorder", "id": 1e999}]})", "bad.json: [json.exception.out_of_range.406] number overflow"},
      {chain, "objects nested deeper than 64 levels"},
      {R"({"components": [{"type": "Recorder", "id": )" + deep + "}]}", "bad.json: values nested deeper than 400 levels"},
      {R"({"components": [{"type": "Recorder", "id": )" + std::string(300, '[') + std::string(300, ']') + "}]}",
       "/components/0/id: expected a string, got [[…]]"},
      {R"({"components": [{"type": "Recorder", "logUpdates": ")" + huge + R"("}]})",
       "/components/0/logUpdates: expected true or false, got \"xxxx"},
  };
  for (const HostileCase& c : cases) {
    std::vector<std::string> problems;
    EXPECT_EQ(game.InstantiateJson(c.json, &problems, "bad.json"), nullptr);
    // An assertion, because the next lines read problems[0].
    ASSERT_FALSE(problems.empty()) << c.problem;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0].substr(0, 300);
    EXPECT_LT(problems[0].size(), 400u) << "a bad value is quoted by its start, not whole";
  }
}

TEST(Prefabs, ASecondSingleInstanceComponentIsRefusedAndTheOthersKeepTheirFields) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  std::vector<std::string> problems;
  GameObject* go = game.InstantiateJson(R"({"name": "A", "components": [
      {"type": "TestSingle", "label": "first"}, {"type": "TestSingle", "label": "second"},
      {"type": "Recorder", "id": "after"}]})", &problems);
  ASSERT_NE(go, nullptr);
  // Exactly one problem: the refused component is reported once and brings no follow-up errors for
  // its fields or for the Recorder after it.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("a second TestSingle on one object is not allowed"), std::string::npos) << problems[0];
  // The second label must not be written into the component that is already there.
  EXPECT_EQ(go->GetComponent<coretest::TestSingle>()->label, "first");
  ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->GetComponent<Recorder>()->id, "after");
}

TEST(Prefabs, GoodInlinePrefabSetsFieldsAndPlacement) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  std::vector<std::string> problems;
  GameObject* go = game.InstantiateJson(R"({"name": "Car", "tag": "Player", "layer": "Tyre", "rotation": [0, 90, 0],
     "components": [{"type": "Recorder", "id": "car", "enabled": false}]})", &problems);
  ASSERT_NE(go, nullptr) << (problems.empty() ? "" : problems[0]);
  EXPECT_EQ(go->tag(), "Player");
  // The layer name is turned into its index; Tyre is 8 in this game's layer table.
  EXPECT_EQ(go->layer(), 8);
  EXPECT_NEAR(go->transform()->forward().x, 1.0f, 1e-5f) << "+90 about y turns forward (+z) to +x";
  auto* r = go->GetComponent<Recorder>();
  EXPECT_EQ(r->id, "car");
  // enabled belongs to Behaviour, so this also shows that inherited fields can be set from JSON.
  EXPECT_FALSE(r->enabled());
}

namespace {
// Made in code only: a type the registry does not know, found through its registered base.
class UnlistedRecorder : public Recorder {};
}  // namespace

// Builds one scene with 120 nested carts, checks that no copy shares references with another, and
// then uses the same large scene to test type lookups as objects are activated, destroyed and
// added.
TEST(Prefabs, ManyCopiesOfOnePrefabKeepTheirNamesReferencesAndLookups) {
  engine::testing::TestGame game(coretest::Fixture());
  constexpr int kCopies = 120;
  std::string text = R"({"scene": "Many", "objects": [{"name": "Course", "children": [)";
  // The comma comes before each entry but the first. The position's x equals the index, so copy 7
  // sits at (7, 0, 0) and can be told apart despite the equal names.
  for (int i = 0; i < kCopies; ++i) text += std::string(i ? "," : "") + R"({"prefab": "Cart", "position": [)" + std::to_string(i) + ", 0, 0]}";
  text += "]}]}";
  std::vector<std::string> errors;
  auto def = game.engine().prefabs().Parse(text, "Many.json", errors);
  ASSERT_NE(def, nullptr) << (errors.empty() ? "" : errors.front());
  Scene* scene = game.engine().CreateScene("Many");
  // Goes through the parsed definition directly instead of the test game, so that parse and build
  // errors land in one list.
  auto tops = InstantiateDef(*def, scene, nullptr, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  // One top object, Course; the carts are its children.
  ASSERT_EQ(tops.size(), 1u);
  const auto& copies = tops.front()->transform()->children();
  ASSERT_EQ(copies.size(), size_t(kCopies));
  for (int i = 0; i < kCopies; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    GameObject* cart = copies[size_t(i)]->gameObject();
    // Alike names side by side; every reference inside a copy points into that copy, none into the first.
    EXPECT_EQ(cart->name(), "Cart");
    // Also proves that children keep the order of the file.
    EXPECT_EQ(cart->transform()->localPosition(), Vec3(float(i), 0, 0));
    Transform* front = cart->transform()->Find("Front");
    Transform* back = cart->transform()->Find("Back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(cart->GetComponent<Recorder>()->other.Get(), front->gameObject());
    auto* rim = front->Find("Rim")->gameObject()->GetComponent<Recorder>();
    EXPECT_EQ(rim->self.Get(), front->gameObject());
    EXPECT_EQ(rim->other.Get(), back->gameObject());
    auto* wheel = front->gameObject()->GetComponent<Recorder>();
    ASSERT_EQ(wheel->targets.size(), 2u);
    // The entry for the wheel itself: a reference resolved once and reused for later copies would
    // point to the first cart here.
    EXPECT_EQ(wheel->targets[1].Get(), front->gameObject());
  }
  game.Frames(1);

  // Lookups of a type the level has none of, then has, then has no more; and of a type only C++ knows.
  GameObject* last = copies.back()->gameObject();
  auto* manager = last->transform()->Find("Back/Rim")->gameObject()->GetComponent<coretest::TestManager>();
  ASSERT_NE(manager, nullptr);  // each copy's back rim gets one by override, on an inactive object
  EXPECT_EQ(FindObjectOfType<coretest::TestManager>(), nullptr);
  // All the managers are inactive, so the search must be told to include them; it then returns the
  // one in the first copy.
  EXPECT_EQ(FindObjectOfType<coretest::TestManager>(true),
            copies.front()->Find("Back/Rim")->gameObject()->GetComponent<coretest::TestManager>());
  EXPECT_EQ(FindObjectsOfType<coretest::TestManager>(true).size(), size_t(kCopies));
  // Activates the last copy's manager, so Instance must find this one and not the first in the
  // hierarchy.
  manager->gameObject()->SetActive(true);
  EXPECT_EQ(coretest::TestManager::Instance(), manager);
  // Takes effect without a frame, unlike Destroy. manager, last and the other pointers into the
  // tree must not be used after this.
  DestroyImmediate(tops.front());
  EXPECT_EQ(FindObjectOfType<coretest::TestManager>(), nullptr);
  // The accessor must notice that the instance it returned before is gone.
  EXPECT_EQ(coretest::TestManager::Instance(), nullptr);
  GameObject* lone = game.Spawn("Lone");
  auto* added = lone->AddComponent<coretest::TestManager>();
  EXPECT_EQ(coretest::TestManager::Instance(), added);
  // The carts' recorders went with the tree, so a leftover from an earlier search would show up
  // here.
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  auto* unlisted = lone->AddComponent<UnlistedRecorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), unlisted);
  // Both components are Behaviours; the one added first wins, here and in GetComponent.
  EXPECT_EQ(FindObjectOfType<Behaviour>(), added);
  EXPECT_EQ(lone->GetComponent<Recorder>(), unlisted);
  EXPECT_EQ(lone->GetComponent<Behaviour>(), added);
  DestroyImmediate(lone);
  EXPECT_EQ(FindObjectOfType<Behaviour>(), nullptr);
}
