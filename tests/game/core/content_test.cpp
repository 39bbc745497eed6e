// The car's content: every prefab and level loads without a problem, and each level's pools and slots hold
// what its limits allow.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Prefab.h"
#include "engine/testing/TestGame.h"
#include "game/core/CarManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/Platform.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"
#include "tests/game/core/CarLevel.h"

TEST(CarContent, EveryPrefabLoadsAndInstantiatesWithoutAProblem) {
  engine::testing::TestGame game;
  game.NewScene("Content");
  for (const char* name : {"TyreSlot", "WeightSlot", "Tyre", "Weight", "Platform", "Car", "CameraRig", "Level_1",
                           "Level_2"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> problems;
    auto def = game.engine().prefabs().Get(name, &problems);
    // A null definition ends the whole test, so the names after it go unchecked; the expectations
    // below only record a failure and let the loop go on.
    ASSERT_NE(def, nullptr);
    // The message after << is evaluated only when the expectation fails, which keeps front() from
    // being called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto roots = engine::InstantiateDef(*def, game.engine().activeScene(), nullptr, problems);
    EXPECT_EQ(roots.size(), 1u);
    EXPECT_TRUE(problems.empty()) << problems.front();
    game.Frames(2);
    for (auto* r : roots) engine::Destroy(r);
    game.Frames(1);
  }
}

TEST(CarContent, EachLevelsPoolsAndSlotsHoldWhatItsLimitsAllow) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    cartest::CarLevel l(level, false);
    l.game.Frames(1);
    const CarManager& hub = l.hub();
    size_t tyreSlots = 0, weightSlots = hub.WeightPositions.size();
    // TyrePositions may hold empty references, so only the set ones count as slots; weight slots
    // are taken at the list's full size.
    for (const auto& s : hub.TyrePositions) tyreSlots += s ? 1 : 0;
    // The main body counts toward PlatformLimit without taking a pooled platform, so a limit of 4
    // needs three platforms and three positions: 3 + 1 >= 4.
    EXPECT_GE(hub.Platforms.size() + 1, size_t(hub.PlatformLimit));
    EXPECT_GE(hub.PlatformPositions.size() + 1, size_t(hub.PlatformLimit));
    EXPECT_GE(hub.Tyres.size(), size_t(hub.TyreLimit));
    EXPECT_GE(tyreSlots, size_t(hub.TyreLimit));
    EXPECT_GE(hub.Weights.size(), size_t(hub.WeightLimit));
    EXPECT_GE(weightSlots, size_t(hub.WeightLimit));
    for (const auto& p : hub.Platforms) {
      EXPECT_FALSE(p->gameObject()->activeSelf()) << "pooled parts start inactive";
      EXPECT_EQ(p->TyrePossesparent.size(), 5u) << "one slot group per body design";
    }
  }
}
