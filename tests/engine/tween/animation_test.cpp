// Tween animations and paths set up in content: playing, rebuilding, content-bound handlers and bad content.
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/DOTweenAnimation.h"
#include "engine/tween/DOTweenPath.h"
#include "engine/tween/Outline.h"

// Registers the probe under its type name and its methods under theirs, which is how the JSON in
// these tests can create one and bind handlers to it.
GAPCAR_REFLECT(tween_test::TweenProbe, engine::Behaviour) {
  t.Field("hits", &tween_test::TweenProbe::hits);
  t.Method("Hit", &tween_test::TweenProbe::Hit);
  t.Method("HitWith", &tween_test::TweenProbe::HitWith);
}

namespace tween_test {
namespace {

using namespace engine;

// Table and Button refer to objects by name, and Receiver comes after both, so references can only
// be resolved once the whole tree exists. Button's animation acts on Table and not on its own
// object.
const char* kMover = R"({
  "name": "Course",
  "children": [
    { "name": "Table", "position": [0, 1, 0],
      "components": [ { "type": "DOTweenAnimation", "animationType": "LocalMove", "endValueV3": [0, 3, 0],
                        "duration": 0.5, "easeType": "Linear", "id": "table",
                        "onComplete": [ {"target": {"ref": "Receiver"}, "method": "Hit"},
                                        {"target": {"ref": "Receiver"}, "method": "HitWith", "arg": 7} ] } ] },
    { "name": "Button", "components": [ { "type": "DOTweenAnimation", "target": {"ref": "Table"},
                                          "animationType": "PunchScale", "endValueV3": [0.2, 0.2, 0.2],
                                          "duration": 0.3, "autoPlay": false } ] },
    { "name": "Receiver", "components": [ { "type": "TweenProbe" } ] }
  ]
})";

TEST_F(TweenTest, AnimationFromContentPlaysAndCallsItsBoundHandlers) {
  std::vector<std::string> problems;
  GameObject* root = game.InstantiateJson(kMover, &problems, "mover.json");
  ASSERT_NE(root, nullptr) << (problems.empty() ? "" : problems[0]);
  GameObject* table = game.Find("Table");
  auto* probe = game.Find("Receiver")->GetComponent<TweenProbe>();
  // The tween is there as soon as the content is instantiated, before any frame has run.
  EXPECT_TRUE(DOTween::IsTweening("table"));
  game.Seconds(1.0);
  EXPECT_NEAR(table->transform()->localPosition().y, 3.0f, 1e-5f);
  // Handlers run once each and in the order the content lists them, the second with its argument
  // of 7.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"Hit", "HitWith"}));
  EXPECT_EQ(probe->lastArg, 7);
  // The paused animation on another object acts on its target when played.
  auto* press = game.Find("Button")->GetComponent<DOTweenAnimation>();
  float maxScale = 0;
  press->DOPlay();
  // A punch ends where it began, so its peak has to be caught frame by frame. The loop runs well
  // past the 0.3 s duration, so the scale is back to rest for the exact comparison below.
  for (int i = 0; i < 30; ++i) {
    game.Frames(1);
    maxScale = std::max(maxScale, table->transform()->localScale().x);
  }
  EXPECT_GT(maxScale, 1.1f);
  EXPECT_EQ(table->transform()->localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, AnimationPausesRestartsAndRebuildsWithANewEndValue) {
  GameObject* go = Spawn("Platform");
  // Held inactive so that the tween is not built from the defaults before the fields are set.
  go->SetActive(false);
  auto* anim = go->AddComponent<DOTweenAnimation>();
  anim->animationType = DOTweenAnimation::AnimationType::LocalMove;
  anim->endValueV3 = {4, 0, 0};
  anim->duration = 1.0f;
  anim->easeType = Ease::Linear;
  // A finished tween is kept, which the restart and the later play depend on.
  anim->autoKill = false;
  anim->autoPlay = false;
  go->SetActive(true);
  game.Seconds(0.5);
  EXPECT_EQ(go->transform()->localPosition().x, 0.0f) << "waits for DOPlay";
  anim->DOPlay();
  game.Seconds(0.5);
  anim->DOPause();
  float paused = go->transform()->localPosition().x;
  // Linear travel of 4 units in 1 s is at 2 after 0.5 s. The tolerance covers one frame, about
  // 0.07 units at 60 frames a second.
  EXPECT_NEAR(paused, 2.0f, 0.1f);
  game.Seconds(0.5);
  EXPECT_EQ(go->transform()->localPosition().x, paused);
  // Restarting also resumes the paused tween, from x = 0: one frame later it has moved, but by
  // less than 0.1.
  anim->DORestart();
  game.Frames(1);
  EXPECT_LT(go->transform()->localPosition().x, 0.1f);
  game.Seconds(1.2);
  EXPECT_NEAR(go->transform()->localPosition().x, 4.0f, 1e-5f);
  EXPECT_TRUE(anim->GetTween().IsActive()) << "no auto-kill: it stays for another play";
  // A moving table's button sends it home: new end value, rebuild, play.
  anim->endValueV3 = Vec3::Zero();
  // The existing tween was built to end at 4, so the new end value takes effect only through a
  // rebuild.
  anim->RecreateTween();
  anim->DOPlay();
  game.Seconds(1.2);
  EXPECT_NEAR(go->transform()->localPosition().x, 0.0f, 1e-5f);
}

TEST_F(TweenTest, OutlineWidthPulseWithAnIdStopsByItsId) {
  GameObject* tyre = Spawn("Tyre");
  auto* outline = tyre->AddComponent<Outline>();
  outline->OutlineWidth = 0;
  // Both start outside the tween's range, so the first update replaces them.
  float lo = 99, hi = -99;
  // The callback holds references to locals of this test, so the endless tween has to be killed
  // before they go out of scope. The Kill below does that.
  Tween pulse = DOOutlineWidth(outline, 10.0f, 0.5f)->SetLoops(-1, LoopType::Yoyo)->SetId(121)->OnUpdate([&] {
    lo = std::min(lo, outline->OutlineWidth);
    hi = std::max(hi, outline->OutlineWidth);
  });
  game.Seconds(2.0);
  EXPECT_GE(lo, 0.0f);
  EXPECT_NEAR(hi, 10.0f, 0.2f);
  // Kill returns how many tweens it stopped, and just one carries this id.
  EXPECT_EQ(DOTween::Kill(121), 1);
  // A width set by hand that is unchanged 0.5 s later shows that nothing writes to it any more.
  outline->OutlineWidth = 6;
  game.Seconds(0.5);
  EXPECT_EQ(outline->OutlineWidth, 6.0f);
  EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, AnimationTweensRegisteredPropertiesOfOtherComponents) {
  // The Float animation names the property it drives, while Fade names none and ends up on the
  // outline colour's alpha. Red must stay at 1, as a fade leaves the other channels alone.
  const char* json = R"({ "name": "Tyre", "components": [
      { "type": "Outline", "OutlineWidth": 0, "OutlineColor": "#ff0000" },
      { "type": "DOTweenAnimation", "animationType": "Float", "property": "OutlineWidth", "endValueFloat": 8,
        "duration": 0.25 },
      { "type": "DOTweenAnimation", "animationType": "Fade", "endValueFloat": 0.25, "duration": 0.25 } ] })";
  std::vector<std::string> problems;
  GameObject* go = game.InstantiateJson(json, &problems, "tyre.json");
  ASSERT_NE(go, nullptr) << (problems.empty() ? "" : problems[0]);
  game.Seconds(0.5);
  auto* o = go->GetComponent<Outline>();
  EXPECT_NEAR(o->OutlineWidth, 8.0f, 1e-5f);
  EXPECT_NEAR(o->OutlineColor.a, 0.25f, 1e-5f);
  EXPECT_NEAR(o->OutlineColor.r, 1.0f, 1e-5f);
}

TEST_F(TweenTest, BadAnimationContentIsReportedWithItsPlace) {
  // needle is the text that the first problem must contain, so that the message points at the
  // mistake itself.
  struct Case {
    const char* json;
    const char* needle;
  };
  // In order: an unknown ease name, an enum number out of range, a method the target lacks, a
  // handler with no target, a reference to no object, and a string where the method takes an
  // integer.
  const Case kCases[] = {
      {R"({"name": "A", "components": [ {"type": "DOTweenAnimation", "easeType": "Wobbly"} ] })", "Wobbly"},
      {R"({"name": "A", "components": [ {"type": "DOTweenAnimation", "animationType": 99} ] })", "99"},
      {R"({"name": "A", "components": [ {"type": "DOTweenAnimation",
           "onComplete": [ {"target": {"ref": "."}, "method": "NoSuchMethod"} ] } ] })",
       "NoSuchMethod"},
      {R"({"name": "A", "components": [ {"type": "DOTweenAnimation", "onComplete": [ {"method": "DOPlay"} ] } ] })",
       "target"},
      {R"({"name": "A", "components": [ {"type": "DOTweenAnimation",
           "onComplete": [ {"target": {"ref": "Missing"}, "method": "DOPlay"} ] } ] })",
       "Missing"},
      {R"({"name": "A", "children": [ {"name": "P", "components": [ {"type": "TweenProbe"} ]} ],
           "components": [ {"type": "DOTweenAnimation",
           "onComplete": [ {"target": {"ref": "P"}, "method": "HitWith", "arg": "seven"} ] } ] })",
       "takes an integer"},
  };
  for (const Case& c : kCases) {
    // A new list for each case, so that problems[0] belongs to the content just loaded.
    std::vector<std::string> problems;
    game.InstantiateJson(c.json, &problems, "bad.json");
    ASSERT_FALSE(problems.empty()) << c.needle;
    EXPECT_NE(problems[0].find("bad.json"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.needle), std::string::npos) << problems[0];
  }
}

TEST_F(TweenTest, PathPlayerRunsItsFuseAndCallsTheEndHandler) {
  // The path starts at the fuse's own position and passes through the three waypoints, so it ends
  // at (0, 2, 0).
  const char* json = R"({ "name": "Bomb", "children": [
      { "name": "Fuse", "position": [0, 0, 0], "components": [
          { "type": "DOTweenPath", "wps": [[2, 0, 0], [2, 2, 0], [0, 2, 0]], "duration": 1.5, "pathType": "CatmullRom",
            "autoPlay": false, "onComplete": [ {"target": {"ref": "Charge"}, "method": "Hit"} ] } ] },
      { "name": "Charge", "components": [ { "type": "TweenProbe" } ] } ] })";
  std::vector<std::string> problems;
  ASSERT_NE(game.InstantiateJson(json, &problems, "bomb.json"), nullptr) << (problems.empty() ? "" : problems[0]);
  GameObject* fuse = game.Find("Fuse");
  game.Seconds(0.5);
  // autoPlay is off, so half a second passes without any movement.
  EXPECT_EQ(fuse->transform()->position(), Vec3(0, 0, 0));
  fuse->GetComponent<DOTweenPath>()->DOPlay();
  // Half of the 1.5 s duration, when the spark is out on the far side, near x = 2, and not yet
  // heading for the end.
  game.Seconds(0.75);
  Vec3 mid = fuse->transform()->position();
  EXPECT_GT(mid.x, 1.0f);
  // 0.75 + 1.0 = 1.75 s is past the end, and the handler must have run exactly once.
  game.Seconds(1.0);
  EXPECT_NEAR(Distance(fuse->transform()->position(), {0, 2, 0}), 0.0f, 1e-4f);
  EXPECT_EQ(game.Find("Charge")->GetComponent<TweenProbe>()->hits, 1);
}

TEST_F(TweenTest, DemoPrefabLoadsAndEverythingMoves) {
  auto def = Resources::Load("TweenDemo");
  ASSERT_NE(def, nullptr);
  std::vector<std::string> problems;
  auto roots = InstantiateDef(*def, game.engine().activeScene(), nullptr, problems);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_TRUE(problems.empty()) << problems[0];
  const char* movers[] = {"YoyoBox", "ShakeBox", "SplineRider", "FuseSpark"};
  // Start positions are taken before any frame runs, so that each mover is compared with where the
  // prefab put it.
  std::vector<Vec3> before;
  for (const char* m : movers) before.push_back(game.Find(m)->transform()->position());
  Quat spin = game.Find("SpinBox")->transform()->rotation();
  game.Seconds(0.6);
  for (size_t i = 0; i < std::size(movers); ++i)
    EXPECT_GT(Distance(game.Find(movers[i])->transform()->position(), before[i]), 0.01f) << movers[i];
  // SpinBox is judged by the angle it has turned through, because turning on the spot does not
  // change its position.
  EXPECT_GT(Quat::Angle(game.Find("SpinBox")->transform()->rotation(), spin), 10.0f);
  EXPECT_GT(game.Find("SpinBox")->GetComponent<Outline>()->OutlineWidth, 1.0f);
  EXPECT_TRUE(DOTween::IsTweening("demo-yoyo"));
}

}  // namespace
}  // namespace tween_test

// A plain TEST and not the fixture, because each frame rate needs a game of its own.
TEST(TweenFixedUpdate, ContentAnimationOnTheFixedUpdateIsWhereItWasAfterTheSameStepsAtAnyFrameRate) {
  // What a moving table's collider is at each step must not depend on the frame rate.
  const char* json = R"({ "name": "Table", "components": [
      { "type": "DOTweenAnimation", "animationType": "LocalMove", "endValueV3": [4, 0, 0], "duration": 1.3,
        "easeType": "InOutSine", "updateType": "Fixed" } ] })";
  std::vector<float> at;
  // Short frames reach a given step count one step at a time, while a 0.05 s frame may take
  // several steps at once.
  for (double frame : {1.0 / 60.0, 1.0 / 90.0, 0.05}) {
    engine::testing::TestGame game({.frameSeconds = frame});
    game.NewScene();
    engine::GameObject* table = game.InstantiateJson(json);
    ASSERT_NE(table, nullptr);
    while (game.engine().fixedStepCount() < 37) game.Frames(1);
    // A frame of several steps may pass step 37; only frame rates that stop on it are compared.
    if (game.engine().fixedStepCount() == 37) at.push_back(table->transform()->localPosition().x);
  }
  // With fewer than two samples the comparison below would prove nothing.
  ASSERT_GE(at.size(), 2u);
  for (float x : at) EXPECT_FLOAT_EQ(x, at[0]);
  // The table must be in mid-travel. Before the start or after the end, positions would agree at
  // any frame rate, whatever drove the tween.
  EXPECT_GT(at[0], 0.5f);
  EXPECT_LT(at[0], 4.0f);
}
