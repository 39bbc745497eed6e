// The course's content: every course prefab, the three course levels and the keyboard test scene load without a
// single reported problem, and a level's start (intro, table slide, build view) logs no located complaint.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/testing/TestGame.h"
#include "engine/tween/SplineFollower.h"
#include "game/core/CarManager.h"
#include "game/core/ReArrangmentAreaScript.h"
#include "game/world/CheckPointFlag.h"
#include "game/world/FinishTarget.h"

namespace {

/// Recent log lines that name an object of an instance ("…(Clone)/…: problem").
std::vector<std::string> LocatedComplaints() {
  std::vector<std::string> out;
  // The match is on text alone, so a complaint counts only if its line names an instantiated
  // object. Anything logged since the last ClearRecent is included, which is why the tests clear
  // the log before the step they judge.
  for (const std::string& line : engine::Log::Recent())
    if (line.find("(Clone)") != std::string::npos) out.push_back(line);
  return out;
}

}  // namespace

TEST(CourseContent, EveryCoursePrefabAndLevelInstantiatesWithoutAProblem) {
  engine::testing::TestGame game;
  game.NewScene("Gameplay");
  for (const char* name : {"Table", "GapWater", "GapGround", "Slope", "CheckPoint", "ReArrangementArea", "FinishLine",
                           "FinishGoal", "GoAngle", "CourseBuildStand", "CourseTrain", "CourseBall", "Level_3",
                           "Level_4", "Level_5"}) {
    SCOPED_TRACE(name);
    // The log is emptied for each prefab, so a complaint found below belongs to the prefab named
    // in the trace and not to one loaded earlier.
    engine::Log::ClearRecent();
    std::vector<std::string> problems;
    auto def = game.engine().prefabs().Get(name, &problems);
    ASSERT_NE(def, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty vector. The same holds for the other messages built this way.
    ASSERT_TRUE(problems.empty()) << problems.front();
    auto roots = engine::InstantiateDef(*def, game.engine().activeScene(), nullptr, problems);
    EXPECT_EQ(roots.size(), 1u);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // rfind with position 0 is a prefix test: "Level_3" runs for 4.5 s so that its whole start
    // plays out, while a single piece such as "Slope" gets 0.1 s.
    game.Seconds(std::string(name).rfind("Level_", 0) == 0 ? 4.5 : 0.1);
    const std::vector<std::string> complaints = LocatedComplaints();
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    // All prefabs share one game and scene, so each is removed, and a frame run, before the next
    // one is loaded. Otherwise leftovers could log complaints under the wrong name.
    for (auto* r : roots) engine::DestroyImmediate(r);
    game.Frames(1);
  }
}

TEST(CourseContent, EachCourseLevelWiresItsCheckpointsFlagsAreasAndGoal) {
  struct Case {
    int level;
    size_t checkpoints;
    bool spline;
  };
  // Level 4 is the one with a checkpoint and level 5 the one with a spline, so each feature is
  // tested both present and absent.
  for (const Case& c : {Case{3, 0, false}, Case{4, 1, false}, Case{5, 0, true}}) {
    SCOPED_TRACE(c.level);
    engine::testing::TestGame game;
    game.NewScene("Gameplay");
    ASSERT_NE(engine::Instantiate(engine::PrefabRef{"Level_" + std::to_string(c.level)}), nullptr);
    game.Frames(1);
    const CarManager& hub = *CarManager::Instance();
    // This must stop the test on failure, because the next line dereferences Target.
    ASSERT_TRUE(hub.Target);
    EXPECT_NE(hub.Target->GetComponent<FinishTarget>(), nullptr) << "the goal is the finish target";
    EXPECT_EQ(hub.CheckPointsObj.size(), c.checkpoints);
    EXPECT_EQ(hub.Flags.size(), c.checkpoints) << "one flag per checkpoint";
    EXPECT_EQ(hub.reArrangementAreas.size(), c.checkpoints) << "one rearrangement area behind each checkpoint";
    for (const auto& cp : hub.CheckPointsObj) EXPECT_TRUE(cp && cp->CompareTag("CheckPoint"));
    for (const auto& area : hub.reArrangementAreas)
      EXPECT_TRUE(area && area->GetComponent<ReArrangmentAreaScript>() &&
                  area->GetComponent<ReArrangmentAreaScript>()->Sizes.size() >= 2);
    EXPECT_EQ(hub.SplineLevel, c.spline);
    EXPECT_EQ(bool(hub.CarSpline), c.spline);
  }
}

TEST(CourseContent, TheKeyboardTestSceneLoads) {
  engine::testing::TestGame game;
  // Clearing comes before the load, so complaints raised while the scene loads are counted too.
  engine::Log::ClearRecent();
  ASSERT_TRUE(game.LoadScene("VehicleTest"));
  game.Seconds(0.5);
  EXPECT_NE(game.Find("Vehicle physics"), nullptr) << "the controller built its rig";
  const std::vector<std::string> complaints = LocatedComplaints();
  EXPECT_TRUE(complaints.empty()) << complaints.front();
}
