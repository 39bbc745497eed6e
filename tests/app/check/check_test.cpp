// gapcar-check through its executable: broken fixture folders are each reported at their file and place,
// and the flags and exit statuses hold.
#include <gtest/gtest.h>

#include "tests/app/check/CheckRun.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using checktest::Check;
using checktest::CheckRun;
using checktest::kFixtures;

namespace {

struct BrokenCase {
  const char* folder;
  const char* line;  // the expected line, after "<fixture folder>/"
};

// GoogleTest finds this overload by argument lookup and prints the folder name for a failed case
// instead of the struct's raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.folder; }

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// One run must satisfy three things: exit status 1 for content with problems, a line that starts
// with the expected text, and output ordered by file.
TEST_P(BrokenContent, IsReportedAtItsFileAndPlace) {
  const BrokenCase& c = GetParam();
  const std::string dir = kFixtures + c.folder;
  CheckRun r = Check("--quiet --assets " + dir);
  EXPECT_EQ(r.status, 1);
  const std::string want = dir + "/" + c.line;
  // rfind from position 0 can match only at the start, so this is a prefix test. The checker may
  // add detail after the expected text, but the path and place before it must match exactly.
  // Further problems in the same fixture do no harm.
  bool found = std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.rfind(want, 0) == 0; });
  std::string all;
  for (auto& l : r.lines) all += l + "\n";
  EXPECT_TRUE(found) << "wanted a line starting with\n  " << want << "\ngot\n" << all;
  // Only the text before the first colon, the file path, is compared. Lines about the same file
  // count as equal and may come in any order among themselves.
  EXPECT_TRUE(std::is_sorted(r.lines.begin(), r.lines.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find(':')) < b.substr(0, b.find(':'));
  })) << all;
}

// The folder name doubles as the test's name, so it must be unique in this list and made of
// letters, digits and underscores. An expected line with two colons in a row, as in
// "levels/Level_1.json::", has an empty place: the problem belongs to the whole file and not to
// one object in it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenContent,
    ::testing::Values(
        BrokenCase{"wrong_field_type", "prefabs/Crate.json:/components/0/mass: expected a number"},
        BrokenCase{"dangling_reference", "prefabs/Flag.json:/components/0/ChildFlag: dangling reference \"Gone\""},
        BrokenCase{"unknown_tag", "prefabs/Sign.json:/children/0/tag: tag \"Signpost\" is not defined"},
        BrokenCase{"unknown_component", "prefabs/Gadget.json:/components/0/type: unknown component type \"Hovercraft\""},
        BrokenCase{"unknown_nested_prefab", "prefabs/Garage.json:/children/0/prefab: the nested prefab \"Spaceship\""},
        BrokenCase{"reference_of_wrong_type",
                   "prefabs/Course.json:/children/1/components/0/Flags: the referenced object has no component"},
        BrokenCase{"unknown_method", "prefabs/Panel.json:/children/0/components/2/onClick: no component of \"Panel\" has a method \"Celebrate\""},
        BrokenCase{"broken_json", "levels/Level_1.json: broken JSON"},
        BrokenCase{"duplicate_name", "prefabs/Level_1.json: the name \"Level_1\" is also used by"},
        BrokenCase{"project_without_tag", "project.json:/tags: the game's code uses the tag \"TyrePos\""},
        BrokenCase{"level_without_tempparent", "levels/Level_1.json:: no object named \"TempParent\""},
        BrokenCase{"level_without_camera", "levels/Level_1.json:: no main camera"},
        BrokenCase{"camera_without_follower",
                   "levels/Level_1.json:/children/2/children/1/components/0: the main camera \"Level_1/CarPositioner/Main Camera\" has no CameraFollower"},
        BrokenCase{"checkpoint_without_flag",
                   "levels/Level_1.json:/children/2/children/0/components/0: CarManager.Flags: the level has 1 checkpoint but 0 flags"},
        BrokenCase{"pool_smaller_than_limit",
                   "levels/Level_1.json:/children/2/children/0/components/0/TyreLimit: CarManager.TyreLimit: allows up to 3 "
                   "with the checkpoint increases, but there are only 1 pooled tyres"},
        BrokenCase{"checkpoint_raises_limit_beyond_pool",
                   "levels/Level_1.json:/children/2/children/0/components/0/PlatformLimit: CarManager.PlatformLimit: allows "
                   "up to 2 with the checkpoint increases, but there are only 0 pooled platforms"},
        BrokenCase{"level_that_cannot_be_won", "levels/Level_1.json:: the level cannot be won"},
        BrokenCase{"play_scene_short_sound_list",
                   "scenes/Gameplay.json:/objects/3/components/0/Sounds: SoundsManager.Sounds: has 1 sources; the game plays 15"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.folder); });

// Covers an unknown flag, a flag without its value and a folder that does not exist. Status 2
// keeps such mistakes apart from status 1 for bad content, and stdout stays empty so that a reader
// of the problem list never finds usage text in it.
TEST(CheckFlags, BadArgumentsExitTwoWithUsage) {
  for (const char* args : {"--no-such-flag", "--assets", "--assets /no/such/folder"}) {
    CheckRun r = Check(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: gapcar-check"), std::string::npos) << args;
    EXPECT_TRUE(r.lines.empty()) << args;
  }
}

// Help that was asked for is a normal result, so unlike the usage text after a mistake it goes to
// stdout.
TEST(CheckFlags, HelpPrintsUsageAndExitsZero) {
  CheckRun r = Check("--help");
  EXPECT_EQ(r.status, 0);
  // Has to stop the test here, because front() on an empty vector is undefined.
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.front().rfind("usage: gapcar-check", 0), 0u);
}

// Runs a folder with a known fault both ways. The problems go to stdout and must be identical; the
// summary goes to stderr, which --quiet must leave empty.
TEST(CheckFlags, QuietLeavesOutTheSummaryButNotTheProblems) {
  const std::string dir = kFixtures + "level_without_camera";
  CheckRun loud = Check("--assets " + dir);
  CheckRun quiet = Check("--quiet --assets " + dir);
  EXPECT_EQ(loud.lines, quiet.lines);
  EXPECT_FALSE(quiet.lines.empty());
  EXPECT_NE(loud.err.find("problem"), std::string::npos);
  EXPECT_TRUE(quiet.err.empty()) << quiet.err;
}

}  // namespace
