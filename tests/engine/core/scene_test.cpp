/*
 * Checks scene loading through the test game: replacing, adding, unloading, failed loads and
 * objects kept across loads. A request is just queued, so each test runs at least one frame before
 * it looks at the result. The singleton and keeper components show which instances survive.
 * Pointers to objects of a replaced scene are not used after that frame.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/testing/TestGame.h"

using namespace engine;
using coretest::TestKeeper;
using coretest::TestManager;

TEST(Scenes, SingletonFindsTheNewSceneInstanceAfterAReload) {
  engine::testing::TestGame game(coretest::Fixture());
  ASSERT_TRUE(game.LoadScene("Main"));
  TestManager* first = TestManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, "main");
  SceneManager::LoadScene("Other");
  EXPECT_EQ(TestManager::Instance(), first) << "loads wait for the end of the frame";
  game.Frames(1);
  TestManager* second = TestManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->label, "other");
  SceneManager::LoadScene("Main");
  game.Frames(1);
  EXPECT_EQ(TestManager::Instance()->label, "main");
  // Only active objects are found, and the accessor never creates one.
  TestManager::Instance()->gameObject()->SetActive(false);
  // The deactivated manager leaves with its scene, and the new scene brings an active one, so the
  // next Find("Manager") has something to return.
  SceneManager::LoadScene("Other");
  game.Frames(1);
  GameObject::Find("Manager")->SetActive(false);
  SceneManager::LoadScene("Main");
  game.Frames(1);
  GameObject::Find("Manager")->SetActive(false);
  SceneManager::LoadScene("Other");
  game.Frames(1);
  // With the scene's one active manager destroyed and no load pending, Instance has nothing left
  // to find.
  Destroy(GameObject::Find("Manager"));
  game.Frames(1);
  EXPECT_EQ(TestManager::Instance(), nullptr);
}

TEST(Scenes, KeptObjectsSurviveAReloadAndTheirLaterCopyDestroysItself) {
  engine::testing::TestGame game(coretest::Fixture());
  // The static reference outlives a test, so it is reset before the load to let this game's keeper
  // register as the first.
  TestKeeper::first.Reset();
  ASSERT_TRUE(game.LoadScene("Main"));
  TestKeeper* keeper = FindObjectOfType<TestKeeper>();
  ASSERT_NE(keeper, nullptr);
  Ref<TestKeeper> weak = keeper;
  for (int i = 0; i < 3; ++i) {
    SceneManager::LoadScene("Main");
    // Two frames: the load happens at the end of the first, and the new copy's delayed Destroy is
    // done by the end of the second.
    game.Frames(2);
  }
  EXPECT_EQ(weak.Get(), keeper);
  EXPECT_EQ(FindObjectsOfType<TestKeeper>().size(), 1u);
  // Being kept moves the object into a separate scene, which is why replacing Main does not remove
  // it.
  EXPECT_EQ(keeper->gameObject()->scene(), game.engine().dontDestroyScene());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
}

TEST(Scenes, AdditiveBackgroundLoadHeldUntilAllowedThenUnload) {
  engine::testing::TestGame game(coretest::Fixture());
  ASSERT_TRUE(game.LoadScene("Main"));
  auto op = SceneManager::LoadSceneAsync("Other", LoadSceneMode::Additive);
  // Must be set before the first frame, or the load could complete at once.
  op->allowSceneActivation = false;
  game.Frames(5);
  // Progress stops at 0.9 while activation is held, however many frames pass, and the scene is not
  // counted yet.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  op->allowSceneActivation = true;
  game.Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // An additive load does not change the active scene.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
  EXPECT_EQ(FindObjectsOfType<TestManager>().size(), 2u);

  // Unloading the active scene hands that role to the one that remains.
  auto unload = SceneManager::UnloadSceneAsync("Main");
  game.Frames(1);
  EXPECT_TRUE(unload->isDone());
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");
  EXPECT_EQ(TestManager::Instance()->label, "other");
}

TEST(Scenes, MissingSceneIsReportedAndTheGameGoesOn) {
  engine::testing::TestGame game(coretest::Fixture());
  ASSERT_TRUE(game.LoadScene("Main"));
  SceneManager::LoadScene("Nowhere");
  game.Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
  EXPECT_TRUE(Log::RecentContains("no prefab or scene named \"Nowhere\""));
  // Loads by index, where 1 is Other, and shows that the failed request did not block later ones.
  SceneManager::LoadScene(1);
  game.Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");
}

TEST(Scenes, ShutdownWithAKeptTreeIsClean) {
  engine::testing::TestGame game;
  GameObject* root = game.Spawn("KeptRoot");
  game.Spawn("Child", root->transform());
  game.Spawn("Grandchild", root->transform()->GetChild(0));
  DontDestroyOnLoad(root);
  game.Frames(1);
  // Marking the root moves its child and grandchild along: three objects in all.
  EXPECT_EQ(game.engine().dontDestroyScene()->objects().size(), 3u);
  // The engine goes with the test; under the sanitizers a stale read of a freed child would fail it.
}
