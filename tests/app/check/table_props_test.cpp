// The moving tables' family of content rules, each shown by a tiny fixture.
#include "tests/app/check/CheckRun.h"

// Two cases share the file name Shuttle.json but live in different fixture folders, so each run
// sees only its own. The lever's message names the missing call, UnParent, and the other messages
// likewise say what is wrong with the value, not just where it is.
TEST(TableProps, TablesLeversAndStairsThatWouldStrandTheCarAreReportedWhereTheyAreSet) {
  const struct {
    const char* folder;
    const char* line;
  } cases[] = {
      {"table_lever_never_gives_back",
       "prefabs/Lever.json:/components/2/doAnimScript: LiverScript.doAnimScript: its onComplete does not call this "
       "lever's UnParent"},
      {"table_moved_on_frames",
       "prefabs/Shuttle.json:/components/3/Tween: MovingTable.Tween: moves colliders on frames"},
      {"table_stair_already_falling",
       "prefabs/Stair.json:/components/2/stairRigidbody: StairChecker.stairRigidbody: is not kinematic"},
      {"table_waits_for_no_starter",
       "prefabs/Shuttle.json:/components/3/StopTillCarComesClose: MovingTable.StopTillCarComesClose: the table waits "
       "for a MovingTableStarter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    checktest::ExpectReported(c.folder, c.line);
  }
}
