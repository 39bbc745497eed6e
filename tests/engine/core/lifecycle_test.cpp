/*
 * Pins down when the engine calls component hooks and what its lookups return. The hook tests
 * drive a headless game step by step and compare the exact contents of the shared journal, so they
 * clear it before each stage they measure. Awake and OnEnable come at once on activation, while
 * Start and destruction wait for a frame. The later tests cover weak references, searches by path,
 * tag and type, and access through reflection.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/testing/TestGame.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

TEST(Lifecycle, OrderAcrossInstantiateActivateDeactivateDestroy) {
  engine::testing::TestGame game(coretest::Fixture());
  game.NewScene();
  Journal().clear();
  GameObject* cart = Instantiate(PrefabRef{"Cart"});
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->name(), "Cart(Clone)");
  // The whole tree exists before the first Awake; the inactive Rim of Back gets nothing.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"cart:Awake", "cart:OnEnable", "wheel:Awake", "wheel:OnEnable",
                                             "frontRim:Awake", "frontRim:OnEnable", "wheel:Awake", "wheel:OnEnable"}));
  Journal().clear();
  game.Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"cart:Start", "wheel:Start", "frontRim:Start", "wheel:Start"}));

  Journal().clear();
  GameObject* back = cart->transform()->Find("Back")->gameObject();
  // Toggling the parent reaches the wheel's recorder alone. The Rim has never been active, so its
  // Awake comes with its own SetActive(true) below.
  back->SetActive(false);
  back->SetActive(true);  // the Rim stays inactive by its own flag
  back->transform()->Find("Rim")->gameObject()->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"wheel:OnDisable", "wheel:OnEnable", "rim:Awake", "rim:OnEnable"}));

  Journal().clear();
  Destroy(cart);
  EXPECT_TRUE(Journal().empty()) << "destroy waits for the end of the frame";
  // Taken while the cart is still alive; after the frame the raw pointer must not be used, but the
  // Ref can still be asked.
  Ref<GameObject> ref = cart;
  game.Frames(1);
  EXPECT_FALSE(ref.IsValid());
  // The Rim woke after the last frame, so its Start is still due and runs before the teardown.
  // Then the whole tree is disabled, parents first, before the first OnDestroy.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"rim:Start",  // Start before its first frame
                                             "cart:OnDisable", "wheel:OnDisable", "frontRim:OnDisable", "wheel:OnDisable",
                                             "rim:OnDisable", "cart:OnDestroy", "wheel:OnDestroy", "frontRim:OnDestroy",
                                             "wheel:OnDestroy", "rim:OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectsGetNoUpdatesAndDisabledBehavioursStartLater) {
  engine::testing::TestGame game(coretest::Fixture());
  GameObject* go = game.Spawn("A");
  auto* r = go->AddComponent<Recorder>();
  r->id = "a";
  r->logUpdates = true;
  // Awake and OnEnable have already run by now, so clearing here leaves just what the frame itself
  // adds.
  Journal().clear();
  game.Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Start", "a:Update"}));
  Journal().clear();
  go->SetActive(false);
  game.Frames(3);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:OnDisable"}));

  Journal().clear();
  GameObject* b = game.Spawn("B");
  // Deactivating before AddComponent holds Awake back until the id and the enabled flag are set;
  // otherwise the log would not show "b:Awake" without OnEnable after it.
  b->SetActive(false);
  auto* rb = b->AddComponent<Recorder>();
  rb->id = "b";
  rb->SetEnabled(false);
  b->SetActive(true);  // Awake runs for a disabled behaviour; OnEnable and Start wait for enabling
  game.Frames(1);
  rb->SetEnabled(true);
  game.Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start"}));
}

TEST(Lifecycle, WeakReferencesAndLookups) {
  engine::testing::TestGame game(coretest::Fixture());
  ASSERT_TRUE(game.LoadScene("Main"));
  GameObject* box = GameObject::Find("World/Box");
  ASSERT_NE(box, nullptr);
  // A bare name matches an object below the root too, not just a full path.
  EXPECT_EQ(GameObject::Find("Box"), box);
  EXPECT_EQ(GameObject::FindWithTag("Tyre"), box);
  auto* rec = box->GetComponent<Recorder>();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->other.Get(), GameObject::Find("Manager"));
  EXPECT_EQ(FindObjectOfType<Recorder>(), rec);

  box->SetActive(false);
  EXPECT_EQ(GameObject::Find("World/Box"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), rec);
  // The test game's own Find also sees inactive objects, unlike GameObject::Find.
  EXPECT_EQ(game.Find("World/Box"), box);

  Ref<Recorder> weak = rec;
  // Destroys the component and not its object, so box can still be queried after the frame.
  Destroy(rec);
  game.Frames(1);
  EXPECT_EQ(weak.Get(), nullptr);
  EXPECT_EQ(box->GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, AddComponentByNameAndReflection) {
  engine::testing::TestGame game(coretest::Fixture());
  GameObject* go = game.Spawn("X");
  EXPECT_EQ(go->AddComponent("NoSuchComponent"), nullptr);
  Component* c = go->AddComponent("Recorder");
  ASSERT_NE(c, nullptr);
  const TypeInfo* t = c->GetTypeInfo();
  ASSERT_NE(t->FindField("id"), nullptr);
  ASSERT_NE(t->FindField("enabled"), nullptr) << "inherited from Behaviour";
  // write reads the field out of the component; "r" is the default that Recorder gives id.
  EXPECT_EQ(t->FindField("id")->write(c), "r");
  // A lookup by a base type's name returns the derived component.
  EXPECT_EQ(go->GetComponent("Behaviour"), c);
  t->FindMethod("Ping")->call(c, {});
  EXPECT_EQ(static_cast<Recorder*>(c)->calls, 1);
}
