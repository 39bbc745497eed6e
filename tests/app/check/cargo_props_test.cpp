// The cargo family of content rules, each shown by a tiny fixture.
#include "tests/app/check/CheckRun.h"

// The second case has a label starting at 5 over a pile of 2, and the expected line quotes both
// numbers. A change to the fixture's counts must be repeated here.
TEST(CargoProps, AStackWithoutItsHolderAndALabelThatCountsSomethingElseAreReportedWhereTheyAreSet) {
  const struct {
    const char* folder;
    const char* line;
  } cases[] = {
      {"cargo_holder_without_body", "prefabs/Holder.json:/components/0: StacksParent.rb: empty"},
      {"cargo_label_out_of_step",
       "prefabs/Station.json:/components/0/dialogueBoxCounter: platformLoading2.dialogueBoxCounter: its label starts at 5 "
       "for a pile of 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    checktest::ExpectReported(c.folder, c.line);
  }
}
