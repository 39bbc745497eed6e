/*
 * Feeds raw input events to InputSystem and reads back the state Input reports after each frame.
 * An event fed between frames shows once the next frame has run, so each test alternates Feed and
 * Frames. States that mark a change, such as a key going down or a touch ending, are expected to
 * last a single frame, which is why many tests run one more frame to see them gone. Parameterised
 * fixtures repeat the same script for mouse and finger, and for each pair of axis keys.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Handheld.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/testing/TestGame.h"

namespace engine {
namespace {

using testing::TestGame;

// The defaults let it also build events that carry no position or finger, such as Back, Quit and
// FocusLost.
InputEvent Ev(InputEvent::Type type, Vec2 pos = {}, int64_t finger = 0) {
  InputEvent e;
  e.type = type;
  e.position = pos;
  e.fingerId = finger;
  return e;
}

InputEvent Key(InputEvent::Type type, KeyCode k) {
  InputEvent e;
  e.type = type;
  e.key = k;
  return e;
}

// googletest builds a new fixture for each test, so every test gets its own game, with an empty
// scene made before its body runs.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { game.NewScene(); }
  TestGame game;
};

// One finger's life, frame by frame, for both the mouse (as a touch) and a real finger.
struct PointerCase {
  const char* name;
  InputEvent::Type down, move, up;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter while InputTest itself remains a plain fixture, usable
// with TEST_F.
class PointerPhases : public InputTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerPhases, BeganStationaryMovedEndedThenGone) {
  const PointerCase& c = GetParam();
  InputSystem::Feed(Ev(c.down, {10, 20}, 42));
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
  // The event's id was 42. Input hands out small ids of its own, starting from 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // the finger drives the mouse too, and the mouse is the finger

  // No event is fed for this frame, and a finger that is down without news counts as Stationary.
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // Two moves in one frame merge into one: the delta runs from the last frame's position, (15, 30)
  // - (10, 20) = (5, 10), and the position is the latest.
  InputSystem::Feed(Ev(c.move, {13, 24}, 42));
  InputSystem::Feed(Ev(c.move, {15, 30}, 42));
  game.Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 10));
  EXPECT_EQ(Input::mousePosition(), Vec3(15, 30, 0));

  InputSystem::Feed(Ev(c.up, {15, 30}, 42));
  game.Frames(1);
  // A lifted finger is still listed for the frame in which it ends, so game code can see the Ended
  // phase.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  game.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_P(PointerPhases, TapWithinOneFrameIsSeenBeganThenEnded) {
  const PointerCase& c = GetParam();
  InputSystem::Feed(Ev(c.down, {5, 5}, 7));
  // Down and up both arrive before the frame. The up is held back to the next frame, since
  // otherwise a quick tap would go unseen by code that looks for Began.
  InputSystem::Feed(Ev(c.up, {5, 5}, 7));
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  game.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

// The last argument names each case after its source, so a failure reads as Mouse or Finger
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Sources, PointerPhases,
                         ::testing::Values(PointerCase{"Mouse", InputEvent::MouseDown, InputEvent::MouseMove, InputEvent::MouseUp},
                                           PointerCase{"Finger", InputEvent::TouchDown, InputEvent::TouchMove, InputEvent::TouchUp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, MultiTouchReportsEveryFingerAndReusesIds) {
  InputSystem::Feed(Ev(InputEvent::TouchDown, {1, 1}, 1001));
  InputSystem::Feed(Ev(InputEvent::TouchDown, {2, 2}, 1002));
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(2, 2));

  InputSystem::Feed(Ev(InputEvent::TouchUp, {1, 1}, 1001));
  // Two frames: the touch shows as Ended in the first and is gone in the second, which frees id 0.
  game.Frames(2);
  InputSystem::Feed(Ev(InputEvent::TouchDown, {3, 3}, 1003));
  game.Frames(1);
  // Index and fingerId are different things: after this the touch at index 0 has id 1. Code that
  // follows a finger across frames must go by the id.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // still in the order they began
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFinger) {
  Input::SetMultiTouchEnabled(false);
  InputSystem::Feed(Ev(InputEvent::TouchDown, {1, 1}, 1));
  InputSystem::Feed(Ev(InputEvent::TouchDown, {9, 9}, 2));
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));

  InputSystem::Feed(Ev(InputEvent::TouchMove, {8, 8}, 2));  // the ignored finger stays ignored
  InputSystem::Feed(Ev(InputEvent::MouseDown, {4, 4}));    // and so does the mouse as a second touch
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  // Had the ignored finger's move to (8, 8) been applied to the first touch, the phase would be
  // Moved.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));
}

TEST_F(InputTest, MouseAsTouchOffLeavesOnlyTheMouse) {
  Input::SetMouseAsTouch(false);
  InputSystem::Feed(Ev(InputEvent::MouseDown, {4, 4}));
  game.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
  InputSystem::Feed(Key(InputEvent::KeyDown, KeyCode::Space));
  InputSystem::Feed(Key(InputEvent::KeyDown, KeyCode::Space));  // a repeat is not a new press
  game.Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::anyKeyDown());
  game.Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  // GetKey stays true for as long as the key is held, while GetKeyDown is true only in the frame
  // of the press.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::anyKey());
  InputSystem::Feed(Key(InputEvent::KeyUp, KeyCode::Space));
  game.Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  game.Frames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, BackKeyIsEscapeForOneFrameAndQuitAsksTheEngine) {
  InputSystem::Feed(Ev(InputEvent::Back));
  game.Frames(1);
  EXPECT_TRUE(Input::backPressed());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  game.Frames(1);
  EXPECT_FALSE(Input::backPressed());
  // No release is fed: a Back event stands for a whole press, and the key comes up by itself one
  // frame later.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(game.engine().QuitRequested());
  InputSystem::Feed(Ev(InputEvent::Quit));
  game.Frames(1);
  EXPECT_TRUE(game.engine().QuitRequested());
}

TEST_F(InputTest, FocusLossCancelsTouchesAndReleasesKeys) {
  InputSystem::Feed(Ev(InputEvent::TouchDown, {1, 1}, 5));
  InputSystem::Feed(Key(InputEvent::KeyDown, KeyCode::D));
  // The second frame takes the touch and the key past their first-frame state, so what follows is
  // due to the loss of focus alone.
  game.Frames(2);
  InputSystem::Feed(Ev(InputEvent::FocusLost));
  game.Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  // The finger also held mouse button 0, so cancelling the touch has to release the button too.
  EXPECT_FALSE(Input::GetMouseButton(0));
  game.Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

// Axis smoothing: 3 per second towards the held direction, 3 per second back, snap through 0 on reversal.
struct AxisCase {
  const char* axis;
  KeyCode positive, negative;
};

// The key is printed as well because two cases share each axis name.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.axis << " " << KeyCodeName(c.positive); }

class AxisSmoothing : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisSmoothing, RisesToOneAndReturns) {
  const AxisCase& c = GetParam();
  InputSystem::Feed(Key(InputEvent::KeyDown, c.positive));
  game.Frames(1);
  // The raw axis jumps straight to the held direction; only GetAxis is smoothed.
  EXPECT_EQ(Input::GetAxisRaw(c.axis), 1.0f);
  EXPECT_NEAR(Input::GetAxis(c.axis), 3.0f / 60, 1e-5);
  // 10 frames in all at 3/60 = 0.05 a frame make 0.5.
  game.Frames(9);
  EXPECT_NEAR(Input::GetAxis(c.axis), 0.5f, 1e-4);
  // 21 frames would give 1.05, so this shows the clamp at 1. The frame beyond the 20 needed
  // absorbs rounding, which allows an exact comparison.
  game.Frames(11);
  EXPECT_EQ(Input::GetAxis(c.axis), 1.0f);

  InputSystem::Feed(Key(InputEvent::KeyUp, c.positive));
  // The fall has the same speed: 10 frames take 1 down to 0.5, and the 11 after them end at
  // exactly 0 without passing below it.
  game.Frames(10);
  EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f);
  EXPECT_NEAR(Input::GetAxis(c.axis), 0.5f, 1e-4);
  game.Frames(11);
  EXPECT_EQ(Input::GetAxis(c.axis), 0.0f);

  InputSystem::Feed(Key(InputEvent::KeyDown, c.positive));
  game.Frames(30);
  InputSystem::Feed(Key(InputEvent::KeyUp, c.positive));
  InputSystem::Feed(Key(InputEvent::KeyDown, c.negative));
  game.Frames(1);
  // A plain change of direction from 1 would give 0.95 after one frame. Starting again from 0
  // gives -0.05 instead.
  EXPECT_NEAR(Input::GetAxis(c.axis), -3.0f / 60, 1e-5);  // snapped through 0
  EXPECT_EQ(Input::GetAxisRaw(c.axis), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, AxisSmoothing,
                         ::testing::Values(AxisCase{"Horizontal", KeyCode::RightArrow, KeyCode::LeftArrow},
                                           AxisCase{"Horizontal", KeyCode::D, KeyCode::A},
                                           AxisCase{"Vertical", KeyCode::UpArrow, KeyCode::DownArrow},
                                           AxisCase{"Vertical", KeyCode::W, KeyCode::S}));

TEST_F(InputTest, UnknownAxisReadsZero) {
  InputSystem::Feed(Key(InputEvent::KeyDown, KeyCode::D));
  // Long enough for a known axis to reach 1, so a zero means the name was not matched.
  game.Frames(30);
  EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("horizontal"), 0.0f);  // names are exact
}

TEST_F(InputTest, BadTouchIndexReadsAsNoFinger) {
  game.Frames(1);
  // An index past the end yields a touch marked Canceled, so a caller that reads without checking
  // touchCount does not take it for a live finger.
  Touch t = Input::GetTouch(3);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::touches().empty());
}

TEST(KeyCodeNames, RoundTrip) {
  for (KeyCode k : {KeyCode::A, KeyCode::Z, KeyCode::Alpha7, KeyCode::Space, KeyCode::Escape, KeyCode::LeftArrow,
                    KeyCode::F11, KeyCode::LeftShift})
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
  EXPECT_EQ(KeyCodeFromName("SPACE"), KeyCode::Space);
  // A name that matches no key gives None, which callers can test for.
  EXPECT_EQ(KeyCodeFromName("f13"), KeyCode::None);
  EXPECT_EQ(KeyCodeFromName("banana"), KeyCode::None);
}

TEST(HandheldTest, VibrateIsCountedAndReachesTheHandler) {
  // The count is static and lasts beyond one test, so only the difference is checked.
  int before = Handheld::VibrateCount();
  int reached = 0;
  Handheld::SetVibrateHandler([&] { ++reached; });
  Handheld::Vibrate();
  // An empty function removes the handler, which refers to this test's local `reached`. The second
  // Vibrate is then counted but reaches nobody.
  Handheld::SetVibrateHandler({});
  Handheld::Vibrate();
  EXPECT_EQ(Handheld::VibrateCount() - before, 2);
  EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace engine
