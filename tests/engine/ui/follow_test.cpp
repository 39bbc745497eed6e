// Following a pointing hand from a script: each touch lands on what the hand points at, found from the hand.
#include <sstream>

#include "UiTest.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/ScriptRunner.h"
#ifdef GAPCAR_UI_HAS_PHYSICS
#include "engine/physics/BoxCollider.h"
#endif

namespace uitest {

/// A hand as a tutorial moves it (positions in screen pixels). It glides to `stops[0]` and rests there; after
/// each click on the screen it lingers where it is, then glides to the next stop. With `swipeTo`, it swings from
/// where it rests to there and back for as long as a finger is down.
class DemoHand : public engine::Behaviour {
 public:
  std::vector<engine::Vec2> stops;
  std::optional<engine::Vec2> swipeTo;
  float glide = 0.3f;
  float linger = 0.6f;

  void Update() override {
    const float dt = engine::Time::deltaTime();
    if (m_clicks < Clicks()) {
      m_clicks = Clicks();
      m_leaveIn = linger;
    }
    if (m_leaveIn > 0 && (m_leaveIn -= dt) <= 0 && m_stop + 1 < int(stops.size())) StartGlide(stops[size_t(++m_stop)]);
    if (swipeTo && engine::Input::touchCount() > 0 && !m_gliding) {
      m_swing += dt / 0.6f;  // 0.6 s each way
      const float k = std::fmod(m_swing, 2.0f);
      Place(Rest() + (*swipeTo - Rest()) * (k < 1 ? k : 2 - k));
      return;
    }
    m_swing = 0;
    if (!m_gliding) {
      if (!m_started && !stops.empty()) StartGlide(stops[0]), m_started = true;
      else if (!stops.empty()) Place(Rest());
      return;
    }
    m_t = std::min(1.0f, m_t + dt / glide);
    Place(m_from + (m_to - m_from) * m_t);
    if (m_t >= 1) m_gliding = false;
  }

 private:
  static int Clicks() {
    int n = 0;
    for (const std::string& e : Events()) n += e.ends_with(":click");
    return n;
  }
  engine::Vec2 Rest() const { return stops.empty() ? engine::Vec2{} : stops[size_t(m_stop)]; }
  void StartGlide(engine::Vec2 to) {
    const engine::Vec3 p = transform()->position();
    m_from = {p.x, p.y};
    m_to = to;
    m_t = 0;
    m_gliding = true;
  }
  void Place(engine::Vec2 p) { transform()->SetPosition({p.x, p.y, 0}); }

  bool m_started = false, m_gliding = false;
  int m_stop = 0, m_clicks = 0;
  float m_t = 0, m_leaveIn = 0, m_swing = 0;
  engine::Vec2 m_from, m_to;
};

GAPCAR_REFLECT(uitest::DemoHand, engine::Behaviour) {}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class Follow : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas("Canvas");
  }
  /// A 180-pixel hand whose fingertip (its pivot) is the middle of its top edge, turned by `degrees`.
  DemoHand* MakeHand(std::vector<engine::Vec2> stops, float degrees = 0) {
    engine::GameObject* go = MakeRect("Hand", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f}, {0, 0}, {180, 180});
    go->AddComponent<engine::Image>()->raycastTarget = false;
    go->transform()->SetLocalEulerAngles({0, 0, degrees});
    auto* hand = go->AddComponent<DemoHand>();
    hand->stops = std::move(stops);
    return hand;
  }
  /// A button centred at a screen point (the canvas matches the 1080-wide screen, so units are pixels).
  engine::Button* ButtonAt(const std::string& name, engine::Vec2 screen, float size = 160) {
    return MakeButton(name, canvas, screen - kCentre, size);
  }
  int Run(const std::string& text) {
    engine::testing::ScriptOptions so;
    so.out = &out;
    return engine::testing::RunScriptText(game.engine(), text, "test.script", so);
  }
  static std::vector<std::string> Clicks() {
    std::vector<std::string> out;
    for (const std::string& e : Events())
      if (e.ends_with(":click")) out.push_back(e);
    return out;
  }

  static constexpr engine::Vec2 kCentre{540, 960};
  engine::GameObject* canvas = nullptr;
  std::ostringstream out;
};

struct Case {
  const char* name;
  /// Buttons by name and screen centre; the hand's stops and turn; the script; the clicks it must make.
  std::vector<std::pair<const char*, engine::Vec2>> buttons;
  std::vector<engine::Vec2> stops;
  float degrees;
  const char* script;
  std::vector<std::string> clicks;
  /// Buttons made non-interactable by their own click (a lesson's control, taught once).
  bool lockOnClick = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FollowCases : public Follow, public ::testing::WithParamInterface<Case> {};

TEST_P(FollowCases, TapWhereTheHandPoints) {
  const Case& c = GetParam();
  for (const auto& [name, at] : c.buttons) {
    engine::Button* b = ButtonAt(name, at);
    if (c.lockOnClick) b->onClick.AddListener([b] { b->SetInteractable(false); });
  }
  MakeHand(c.stops, c.degrees);
  EXPECT_EQ(Run(c.script), 0) << out.str();
  EXPECT_THAT(Clicks(), ElementsAreArray(c.clicks)) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Hands, FollowCases,
    ::testing::Values(
        // The fingertip 40 px under the button's edge: a tap at the fingertip would miss it.
        Case{"BelowAButtonPointingUp", {{"Near", {300, 600}}, {"Far", {800, 600}}}, {{300, 440}}, 0,
             "follow Hand tap\n", {"Near:click"}},
        // Turned about its fingertip to point down from above; the button beside it is not the one.
        Case{"AboveAButtonPointingDown", {{"Below", {540, 700}}, {"Beside", {740, 900}}}, {{540, 860}}, 180,
             "follow Hand tap\n", {"Below:click"}},
        // Turned to point up and left at a button beside it.
        Case{"BesideAButtonPointingAtIt", {{"Target", {300, 600}}, {"Above", {420, 800}}}, {{420, 550}}, 67.4f,
             "follow Hand tap\n", {"Target:click"}},
        // A control used twice: the hand stays on it and the second follow taps it again.
        Case{"RestingOnAControlToUseAgain", {{"Again", {540, 1200}}}, {{540, 1060}}, 0,
             "follow Hand tap\nfollow Hand tap within 2\n", {"Again:click", "Again:click"}},
        // After the tap the first button is locked and the hand lingers under it before it moves on; the
        // button beyond it on the same line is not what it shows next.
        Case{"LingeringBeforeItMovesOn",
             {{"First", {300, 600}}, {"Beyond", {300, 850}}, {"Next", {800, 600}}}, {{300, 440}, {800, 440}}, 0,
             "follow Hand tap\nfollow Hand tap\n", {"First:click", "Next:click"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Follow, PressLeavesTheFingerDownOnTheControl) {
  engine::GameObject* pad = MakeRect("Pad", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {200, 200});
  pad->AddComponent<engine::Image>();
  auto* rec = pad->AddComponent<HoldRecorder>();
  MakeHand({{540, 1140}});
  EXPECT_EQ(Run("follow Hand press\nwait 0.5\nexpect field Pad HoldRecorder.held == true\nrelease\n"), 0) << out.str();
  EXPECT_EQ(rec->clicks, 1);
  EXPECT_FALSE(rec->held);
}

TEST_F(Follow, ALockedButtonTakesTheTouchAndTheHandPointsPastIt) {
  ButtonAt("Locked", {540, 600})->SetInteractable(false);
  ButtonAt("Open", {540, 850});
  MakeHand({{540, 440}});
  EXPECT_EQ(Run("follow Hand tap\n"), 0) << out.str();
  EXPECT_THAT(Clicks(), ElementsAre("Open:click"));
}

#ifdef GAPCAR_UI_HAS_PHYSICS
/// A camera looking down at two boxes before a backdrop, each recording its touches.
class FollowInTheWorld : public Follow {
 protected:
  void SetUp() override {
    Follow::SetUp();
    engine::GameObject* cam = game.Spawn("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 6, -10});
    // Looking down: the world's up leans on the screen away from its middle, as a course seen from above does.
    cam->transform()->SetLocalEulerAngles({30, 0, 0});
    Box("Backdrop", {0, 0, 2}, {30, 30, 1});
    Box("Left", {-kSide, 0.5f, 0}, {0.6f, 0.6f, 0.6f});
    Box("Right", {kSide, 0.5f, 0}, {0.6f, 0.6f, 0.6f});
    game.Frames(2);
  }
  engine::GameObject* Box(const char* name, engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject* go = game.Spawn(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<HoldRecorder>();
    return go;
  }
  /// A trigger that no touch sees (layer "Ignore Raycast"), as a slot that takes a dragged part is.
  engine::GameObject* Zone(const char* name, engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject* go = Box(name, at, size);
    go->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    go->SetLayer(2);
    return go;
  }
  static constexpr float kSide = 3;
  /// The screen point of a world point lowered by `lower` units, as a hand aimed under it is placed.
  static engine::Vec2 Under(engine::Vec3 at, float lower) {
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(at - engine::Vec3{0, lower, 0});
    return {s.x, s.y};
  }
};

TEST_F(FollowInTheWorld, AHandUnderABoxPointsUpAtItOverWhatItRestsOn) {
  // Aimed 1.5 units under it, the fingertip is off the box's screen column (perspective) and rests on a wall
  // behind, whose own vertical runs through the fingertip with its middle above.
  const engine::Vec2 tip = Under({kSide, 0.5f, 0}, 1.5f);
  const engine::Ray ray = engine::Camera::main()->ScreenPointToRay({tip.x, tip.y, 0});
  const engine::Vec3 behind = ray.origin + ray.direction * ((1.5f - ray.origin.z) / ray.direction.z);
  Box("Wall", {behind.x, 2, 1.5f}, {1, 10, 0.2f});
  game.Frames(2);
  for (const float lower : {0.0f, 1.5f}) {
    SCOPED_TRACE(lower);
    Events().clear();
    DemoHand* hand = MakeHand({Under({kSide, 0.5f, 0}, lower)});
    EXPECT_EQ(Run("follow Hand tap\n"), 0) << out.str();
    EXPECT_THAT(Events(), ElementsAre("Right:down", "Right:up", "Right:click")) << out.str();
    hand->gameObject()->SetActive(false);
  }
}

TEST_F(FollowInTheWorld, ADragGoesFromWhereTheHandRestsToWhereItsSwipeEnds) {
  // The hand rests under the left box and, once the finger is down, swings to under a slot and back. The slot is
  // a trigger no touch sees, behind a panel whose middle is elsewhere; the left box sits in such a trigger too.
  const engine::Vec3 slot{kSide, -1, 0};
  Zone("Slot", slot, {0.5f, 0.5f, 0.5f});
  Box("Panel", slot + engine::Vec3{0.8f, 0.5f, -1}, {2.5f, 2, 0.2f});
  Zone("Around", {-kSide, 0.5f, 0}, {1.2f, 1.2f, 1.2f});
  game.Frames(2);
  DemoHand* hand = MakeHand({Under({-kSide, 0.5f, 0}, 0.8f)});
  hand->swipeTo = Under(slot, 0.8f);
  EXPECT_EQ(Run("follow Hand drag\n"), 0) << out.str();
  EXPECT_THAT(Events(), ElementsAre("Left:down", "Left:up")) << "a drag, not a click: " << out.str();
  EXPECT_THAT(out.str(), HasSubstr("dragged \"Left\" from"));
  EXPECT_THAT(out.str(), HasSubstr("to \"Slot\" at"));
  const engine::Vec3 right = engine::Camera::main()->WorldToScreenPoint(slot);
  const engine::Vec2 released = engine::EventSystem::current()->pointer().position;
  EXPECT_NEAR(released.x, right.x, 1) << out.str();
  EXPECT_NEAR(released.y, right.y, 1) << out.str();
}
#endif

struct Failure {
  const char* name;
  const char* script;
  bool shown;
  float degrees;
  const char* message;
  /// A failed drag lifts its finger where it pressed, which clicks a button there.
  bool touches = false;
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class FollowFailures : public Follow, public ::testing::WithParamInterface<Failure> {};

TEST_P(FollowFailures, AreScriptErrorsThatSayWhy) {
  const Failure& f = GetParam();
  ButtonAt("Button", {540, 600});
  DemoHand* hand = MakeHand({{540, 440}}, f.degrees);
  hand->gameObject()->SetActive(f.shown);
  EXPECT_EQ(Run(f.script), 2) << out.str();
  EXPECT_THAT(out.str(), HasSubstr(f.message));
  if (!f.touches) {
    EXPECT_THAT(Clicks(), ElementsAre());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FollowFailures,
    ::testing::Values(Failure{"NeverShown", "\nfollow Hand tap within 1\n", false, 0,
                              "test.script:2: script error: \"Canvas/Hand\" is not shown"},
                      // Turned away from the button: nothing within reach.
                      Failure{"PointingAtNothing", "follow Hand tap within 2\n", true, 180,
                              "test.script:1: script error: \"Canvas/Hand\": it rests at (540, 440) pointing at nothing"},
                      Failure{"ShowingNoSwipe", "follow Hand drag within 2\n", true, 0,
                              "shows no swipe from (540, 440) while the finger is down", true},
                      Failure{"BadAction", "follow Hand poke\n", true, 0, "expected tap, press or drag"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
