// The checker's rules for breakables and explosives, each shown by a tiny fixture.
#include "tests/app/check/CheckRun.h"

// All three faults sit in prefabs and are expected at the JSON path of the field or list entry at
// fault. Each folder gets its own run of the checker, and the trace names the folder that failed.
TEST(BreakableProps, AreReportedWhereTheyCouldNeverWorkOrWouldDependOnTheFrameRate) {
  struct Case {
    const char* fixture;
    const char* line;
  };
  for (const Case& c : {
           Case{"breakable_empty_pile", "prefabs/MirrorPane.json:/components/1/Pieces: BreakingBad.Pieces: empty"},
           Case{"breakable_fuse_never_blows", "prefabs/ChargeFuse.json:/components/1/Paths: Explosion.Paths: no fuse's onComplete calls LevelFailer"},
           Case{"breakable_fuse_on_frames", "prefabs/ChargeFuse.json:/components/1/Paths/0: Explosion.Paths entry 0: the fuse's path runs on frames"},
       }) {
    SCOPED_TRACE(c.fixture);
    checktest::ExpectReported(c.fixture, c.line);
  }
}
