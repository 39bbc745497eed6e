// UI built from content: click handlers and pointer entries bound by method name, and their errors.
#include "UiTest.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Handlers name their target by object and their method by its reflected name. Play gives no
// position and lands at the screen's centre; Zoom sits 500 lower, at y 460. Play holds both a
// Button and an EventTrigger, so one tap drives both.
const char* kPanel = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
  "children": [
    {"name": "Target", "components": [{"type": "CallRecorder"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 300]},
      {"type": "Image", "color": "#ffcc00"},
      {"type": "Button", "normalColor": [1, 1, 1, 1],
       "onClick": [{"target": {"ref": "Target"}, "method": "Record", "arg": "play"},
                   {"target": {"ref": "Target"}, "method": "Ping"}]},
      {"type": "EventTrigger", "triggers": [
        {"eventID": "PointerDown", "callback": [{"target": {"ref": "Target"}, "method": "Record", "arg": "down"}]}]}
    ]},
    {"name": "Zoom", "components": [
      {"type": "RectTransform", "sizeDelta": [800, 80], "anchoredPosition": [0, -500]},
      {"type": "Image"},
      {"type": "Slider", "value": 0.5,
       "onValueChanged": [{"target": {"ref": "Target"}, "method": "Amount"}]}
    ]}
  ]
})";

// Instantiates the panel, checks that the bindings resolved to the real object and method, then
// taps to see them run.
TEST_F(UiTest, HandlersBoundByNameInContentRunOnATap) {
  std::vector<std::string> problems;
  engine::GameObject* root = game.InstantiateJson(kPanel, &problems, "panel.json");
  ASSERT_NE(root, nullptr) << (problems.empty() ? "" : problems.front());
  game.Frames(1);
  auto* play = game.Find("Canvas/Play")->GetComponent<engine::Button>();
  EXPECT_EQ(play->onClick.GetPersistentMethodName(0), "Record");
  EXPECT_EQ(play->onClick.GetPersistentTarget(0), game.Find("Canvas/Target"));
  // The content sets no layer, so this one was given to the object while it was built.
  EXPECT_EQ(game.Find("Canvas/Play")->layer(), engine::LayerMask::NameToLayer("UI"));
  engine::testing::Pointer finger(game.engine());
  finger.Tap({540, 960});
  // The trigger's "down" comes with the press; the button's two calls follow with the click, in
  // the order they are listed.
  EXPECT_THAT(Events(), ElementsAre("down", "play", "Target:ping"));

  // A value event passes its value to a bound method that takes one.
  Events().clear();
  auto* zoom = game.Find("Canvas/Zoom")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(zoom->value(), 0.5f);
  // Zoom is 800 wide around x 540, so its left edge is at 140. A tap 200 further on is a quarter
  // of the way, value 0.25, which Amount logs as 25. The binding gives no "arg", so the slider's
  // value is passed.
  finger.Tap({140 + 200, 460});
  EXPECT_THAT(Events(), ElementsAre("Target:25"));
}

// The json is wrong in one place, and problem is a piece of the message that has to point to it.
struct BadCase {
  const char* name;
  const char* json;
  const char* problem;
};

class BadBindings : public UiTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadBindings, AreContentErrorsWithTheirPlace) {
  std::vector<std::string> problems;
  // Bad values refuse the file; bindings that cannot resolve are reported while the object is made.
  game.InstantiateJson(GetParam().json, &problems, "bad.json");
  // Stops here when nothing was reported, because front() on an empty vector is undefined.
  ASSERT_FALSE(problems.empty());
  EXPECT_THAT(problems.front(), HasSubstr("bad.json"));
  EXPECT_THAT(problems.front(), HasSubstr(GetParam().problem));
}

// The first two cases parse as handlers but cannot be bound to CallRecorder; the other three name
// a value or an asset that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindings,
    ::testing::Values(
        BadCase{"UnknownMethod",
                R"({"name": "B", "children": [{"name": "T", "components": [{"type": "CallRecorder"}]}],
                    "components": [{"type": "Button", "onClick": [{"target": {"ref": "T"}, "method": "Nope"}]}]})",
                "has a method \"Nope\""},
        BadCase{"WrongArgumentKind",
                R"({"name": "B", "children": [{"name": "T", "components": [{"type": "CallRecorder"}]}],
                    "components": [{"type": "Button", "onClick": [{"target": {"ref": "T"}, "method": "Record", "arg": 3}]}]})",
                "takes a string"},
        BadCase{"UnknownTriggerEvent",
                R"({"name": "B", "components": [{"type": "EventTrigger", "triggers": [{"eventID": "Hover"}]}]})",
                "unknown name \"Hover\""},
        BadCase{"UnknownSprite", R"({"name": "B", "components": [{"type": "Image", "sprite": "NoSuchSprite"}]})",
                "NoSuchSprite"},
        BadCase{"BadFillMethod", R"({"name": "B", "components": [{"type": "Image", "fillMethod": "Spiral"}]})",
                "Spiral"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
