// The hurdle family's content rules, each shown by a tiny fixture.
#include "tests/app/check/CheckRun.h"

// The places show how exact a report must be: the tween case points at entry 1 of its list, the
// second tween, since JSON indices count from 0, while the other two point at the field itself.
TEST(HurdleProps, BrokenHurdlesAndGatesAreReportedWhereTheyAreSet) {
  const struct {
    const char* folder;
    const char* line;
  } cases[] = {
      {"hurdle_bad_tween", "prefabs/Swing.json:/components/1/_Tweens/1: Hurdles._Tweens entry 1: _duration must be above 0"},
      {"hurdle_gate_without_buttons", "prefabs/Gate.json:/components/0/_ButtonMoverHurdle: DoubleButtonMoverHurdle._ButtonMoverHurdle: empty"},
      {"hurdle_button_without_body", "prefabs/Barrier.json:/components/0/isButton: Hurdles.isButton: its solid colliders are below it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    checktest::ExpectReported(c.folder, c.line);
  }
}
