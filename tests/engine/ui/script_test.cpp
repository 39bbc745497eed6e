// Scripted play-throughs on the UI fixture scene, through the real input path.
#include <sstream>

#include "UiTest.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/testing/ScriptRunner.h"

namespace uitest {
namespace {

using ::testing::HasSubstr;

// Plays short scripts against a game on the UI fixture assets and judges each by the returned code
// and by the report text in out. The code is 0 when a script passes, 1 when an expectation fails
// and 2 when the script or its file is in error. Run plays inline text under the name test.script,
// which is the prefix the expected messages carry. Each test gets a new fixture, so game and out
// start fresh; a test that reuses them clears out itself.
class Scripts : public ::testing::Test {
 protected:
  // Static because the initialiser of game calls it while the fixture is still being constructed,
  // when no member can be relied on.
  static engine::testing::TestGameOptions Options() {
    engine::testing::TestGameOptions o;
    o.assetsDir = GAPCAR_FIXTURES_DIR "/ui";
    return o;
  }
  int Run(const std::string& text) {
    engine::testing::ScriptOptions so;
    so.out = &out;
    return engine::testing::RunScriptText(game.engine(), text, "test.script", so);
  }
  engine::testing::TestGame game{Options()};
  std::ostringstream out;
};

// This goes through RunScript and a script on disk, so the taps and the expected count are in that
// script; here only its verdict is seen.
TEST_F(Scripts, TheCounterScriptTapsThreeTimesAndReadsThree) {
  engine::testing::ScriptOptions so;
  so.out = &out;
  EXPECT_EQ(engine::testing::RunScript(game.engine(), GAPCAR_SCRIPTS_DIR "/ui_counter.script", so), 0) << out.str();
  EXPECT_THAT(out.str(), HasSubstr("passed"));
}

// The name becomes part of the test's name, so it must be unique and purely alphanumeric. The
// message is a substring of the report, not the whole of it.
struct Outcome {
  const char* name;
  const char* script;
  int code;
  const char* message;
};

class ScriptOutcomes : public Scripts, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ScriptOutcomes, ReportTheLineAndWhatWasSeen) {
  EXPECT_EQ(Run(GetParam().script), GetParam().code) << out.str();
  EXPECT_THAT(out.str(), HasSubstr(GetParam().message));
}

// Blank and comment lines count in the reported number: in UnknownVerb the jump is the third line
// after the scene, hence test.script:4. In FailedExpectation one tap leaves the counter at 1, so
// the wanted "2" fails with code 1. The range cases sit just past a limit: 2147483648 is one more
// than a 32-bit int holds, and 4294967297 would wrap to 1 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptOutcomes,
    ::testing::Values(
        Outcome{"FailedExpectation", "scene Counter\ntap CountButton\nexpect text CountLabel \"2\"\n", 1,
                "test.script:3: expectation failed: expected the text of \"CountLabel\" == \"2\", saw \"1\""},
        Outcome{"FailedWait", "scene Counter\nexpect active CountButton false within 0.1s\n", 1,
                "test.script:2: expectation failed: expected \"CountButton\" inactive, saw active"},
        Outcome{"UnknownVerb", "scene Counter\n\n# fine so far\njump CountButton\n", 2,
                "test.script:4: script error: unknown verb \"jump\""},
        Outcome{"MissingObject", "scene Counter\ntap NoSuchButton\n", 2, "test.script:2: script error: no object \"NoSuchButton\""},
        Outcome{"BadArguments", "scene Counter\nwait soon\n", 2, "test.script:2: script error: expected a wait in seconds"},
        Outcome{"UnknownField", "scene Counter\nexpect field CountLabel TapCounter.total == 1\n", 2,
                "TapCounter has no field \"total\""},
        Outcome{"FailedPosition", "scene Counter\nexpect position CountButton x > 100000\n", 1,
                "test.script:2: expectation failed: expected \"CountButton\" x > 100000, saw "},
        Outcome{"PositionOnAnUnknownAxis", "scene Counter\nexpect position CountButton w > 1\n", 2,
                "expected x, y or z, got \"w\""},
        Outcome{"NoScreenshotHook", "scene Counter\nscreenshot shot.png\n", 2, "cannot take screenshots"},
        Outcome{"UnknownScene", "scene Nowhere\n", 2, "scene \"Nowhere\" cannot be loaded"},
        // Numbers out of range and odd bytes are script errors, never an abort or an endless run.
        Outcome{"FramesOutOfRange", "scene Counter\nwait 99999999999f\n", 2, "test.script:2: script error: expected a number of frames"},
        Outcome{"IntOutOfRange", "scene Counter\nset-int K 2147483648\n", 2,
                "test.script:2: script error: expected an integer from -2147483648 to 2147483647"},
        Outcome{"LevelOutOfRange", "scene Counter\nlevel 4294967297\n", 2, "test.script:2: script error: expected a level number"},
        Outcome{"EndlessWait", "scene Counter\nwait 1e300\n", 2, "test.script:2: script error: expected a wait in seconds (at most 3600)"},
        Outcome{"NotUtf8Name", "scene Counter\ntap \"\xff\xfe\"\n", 2, "test.script:2: script error: no object"},
        Outcome{"NotUtf8Expectation", "scene Counter\nexpect text CountLabel \"\xff\"\n", 1, "test.script:2: expectation failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scripts, ABadLineAnywherePlaysNothing) {
  EXPECT_EQ(Run("scene Counter\nset-int Early 5\ntap CountButton\nwait soon\n"), 2) << out.str();
  EXPECT_THAT(out.str(), HasSubstr("test.script:4: script error: expected a wait in seconds"));
  EXPECT_FALSE(game.engine().prefs()->HasKey("Early"));
  // Read alone, objects and keys are not known yet: only the lines' form is.
  out.str("");
  engine::testing::ScriptOptions so;
  so.out = &out;
  // No engine is passed here, so an unknown button cannot be noticed and the text is accepted with
  // 0.
  EXPECT_EQ(engine::testing::CheckScriptText("tap NoSuchButton\nexpect key K > 2 within 1\nrelease\n", "a", so), 0)
      << out.str();
  EXPECT_EQ(engine::testing::CheckScriptText("expect field X Y.z ~ 1\n", "b", so), 2);
  EXPECT_THAT(out.str(), HasSubstr("b:1: script error: unknown comparison \"~\""));
}

TEST_F(Scripts, AMissingFileIsAScriptError) {
  engine::testing::ScriptOptions so;
  so.out = &out;
  EXPECT_EQ(engine::testing::RunScript(game.engine(), "/nonexistent/x.script", so), 2);
  EXPECT_THAT(out.str(), HasSubstr("/nonexistent/x.script: script error: not a script file"));
  // A directory and an endless device both exist as paths, so a test for existence would let them
  // through; reading the second to its end would not finish.
  for (const char* notAScript : {"/tmp", "/dev/zero"}) {
    out.str("");
    EXPECT_EQ(engine::testing::RunScript(game.engine(), notAScript, so), 2) << notAScript;
    EXPECT_THAT(out.str(), HasSubstr(std::string(notAScript) + ": script error: not a script file"));
  }
}

}  // namespace
}  // namespace uitest
