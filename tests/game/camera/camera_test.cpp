// The camera: the intro, the close build view, zooming, panning by swipe, following and the fall view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/camera/CameraFollower.h"
#include "game/camera/ChangeCameraAngle.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/CarLevel.h"

using cartest::CarLevel;
using cartest::kPlainBuild;
using engine::Vec3;

namespace {

// Checks the camera by comparing its position with the two views the follower works between, the
// start view and the close build view, and by reading the offset and flags that drive it. Time is
// stepped by hand, so each wait is chosen to land before, during or after a movement. Tests that
// watch the intro build the level with false as second argument and step through it themselves.
// Some set the follower's fields directly to reach a state without playing up to it. The last
// tests load real levels, to check the framing and to write pictures.
const char* kZoom = "EverythingElse/ZoomButton";
const char* kBody = "EverythingElse/ExceptZoom/StripView/ButtonsBG/PlatformButton";

Vec3 CamPos(CarLevel& l) { return l.camera().transform()->position(); }
// The start view is looked up again at each call, so the distance is to the view in force at that
// moment.
float ToStartView(CarLevel& l) { return engine::Distance(CamPos(l), l.camera().CurrentStartView()->position()); }
float ToCloseView(CarLevel& l) { return engine::Distance(CamPos(l), l.camera().StartingCameraParentPos); }

// The resolution is global, so the destructor puts it back even when an assertion leaves the test
// early. Declare it before the level: the level then starts with the new size and is destroyed
// before the reset.
struct ScreenSize {
  ScreenSize(int w, int h) { engine::Screen::SetResolution(w, h, engine::Screen::kDefaultDpi); }
  ~ScreenSize() { engine::Screen::ResetToDefault(); }
};

}  // namespace

TEST(Camera, ATallScreenGetsTheWiderFieldOfView) {
  struct Case {
    int w, h;
    float fov;
  };
  // The screens are about 1.78 and 2.17 times as tall as wide; the second gets 65 degrees in place
  // of 60.
  for (const Case& c : {Case{1080, 1920, 60.0f}, Case{1080, 2340, 65.0f}}) {
    ScreenSize screen(c.w, c.h);
    CarLevel l(kPlainBuild, false);
    l.game.Frames(1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->fieldOfView, c.fov) << c.w << " x " << c.h;
  }
}

TEST(Camera, TheIntroShowsTheStartViewSlidesTheTablesInAndComesBackToTheCar) {
  CarLevel l(kPlainBuild, false);
  CarManager& hub = l.hub();
  engine::Transform* table = hub.Tables.at(0).Get();
  // Without this precondition the later check for z = 0 could pass for a table that never moved.
  ASSERT_GT(table->localPosition().z, 1.0f) << "the course table starts away from its place";
  // The waits add up: the start view is checked at 1.1 s, the tables in place at 3.1 s and the
  // close view at 3.7 s.
  l.game.Seconds(1.1);
  EXPECT_LT(ToStartView(l), 0.01f);
  EXPECT_FALSE(l.hud().EverythingElse->activeSelf()) << "the HUD waits for the build view";
  l.game.Seconds(2.0);
  EXPECT_NEAR(table->localPosition().z, 0.0f, 1e-4f);
  EXPECT_NEAR(engine::Quat::Angle(table->localRotation(), engine::Quat::Identity()), 0.0f, 0.01f);
  l.game.Seconds(0.6);
  EXPECT_LT(ToCloseView(l), 0.02f);
  EXPECT_TRUE(l.hud().ScreenTapBool);
  EXPECT_TRUE(l.hud().EverythingElse->activeSelf());
  EXPECT_TRUE(l.camera().PositionBool);
  // The offset must agree with the view reached, or following would pull the camera away from it.
  EXPECT_EQ(l.camera().offset, l.camera().offsetZoomedIN);
}

TEST(Camera, ZoomShowsTheStartViewAndReturnsByItselfAfterTwoSeconds) {
  CarLevel l(kPlainBuild);
  const Vec3 close = CamPos(l);
  l.Tap(kZoom, 0.7);
  EXPECT_TRUE(l.camera().ZoomBool);
  EXPECT_LT(ToStartView(l), 0.01f);
  EXPECT_FALSE(l.hud().ExceptZoom->activeSelf());
  // The zoom button has to stay usable while the rest of the HUD is hidden, since a second tap on
  // it zooms back.
  EXPECT_TRUE(l.hud().ZoomButton->interactable());
  // With the 0.7 s of the tap this makes 2.7 s, which covers the two seconds of waiting and the
  // way back.
  l.game.Seconds(2.0);
  EXPECT_FALSE(l.camera().ZoomBool);
  EXPECT_LT(engine::Distance(CamPos(l), close), 0.02f);
  EXPECT_TRUE(l.hud().ExceptZoom->activeSelf());
}

TEST(Camera, TwoZoomTapsZoomOutAndBackAndCancelTheAutomaticReturn) {
  CarLevel l(kPlainBuild);
  const Vec3 close = CamPos(l);
  l.Tap(kZoom, 0.7);
  // This tap comes 0.7 s after the first, while the automatic return is still pending.
  l.Tap(kZoom, 0.7);
  EXPECT_FALSE(l.camera().ZoomBool);
  EXPECT_LT(engine::Distance(CamPos(l), close), 0.02f);
  // The pending call is a toggle. Left in place, it would find the camera zoomed in and send it
  // out again.
  EXPECT_FALSE(l.camera().IsInvoking("ZoomToggle"));
  l.game.Seconds(2.0);
  EXPECT_FALSE(l.camera().ZoomBool) << "no zoom-out from a pending call";
  EXPECT_LT(engine::Distance(CamPos(l), close), 0.02f);
}

TEST(Camera, MoveBackAwayFromTheStartViewRestoresTheHudWithoutMoving) {
  CarLevel l(kPlainBuild);
  CameraFollower& cam = l.camera();
  UIManager& hud = l.hud();
  // These lines fake a moment when the HUD is hidden and the camera is away from the start view.
  // The offset is an arbitrary one, so that any change to it would show.
  hud.EverythingElse->SetActive(false);
  hud.ScreenTapBool = false;
  cam.PositionBool = false;
  cam.offset = {0.3f, 1.0f, -2.0f};
  const Vec3 before = CamPos(l);
  // The intro's tap-anywhere button calls MoveBack(1).
  hud.ScreenTapZoomIn->gameObject()->SetActive(true);
  // No time is run after the tap, so the exact comparison of positions below is not disturbed by
  // later movement.
  l.Tap("ScreenTapZoomIn", 0.0);
  EXPECT_EQ(CamPos(l), before);
  EXPECT_EQ(cam.offset, Vec3(0.3f, 1.0f, -2.0f));
  EXPECT_TRUE(hud.ScreenTapBool);
  EXPECT_TRUE(hud.EverythingElse->activeSelf());
  EXPECT_TRUE(hud.ExceptZoom->activeSelf());
  EXPECT_FALSE(hud.ScreenTapZoomIn->gameObject()->activeSelf());
  EXPECT_FALSE(cam.ZoomBool);
}

TEST(Camera, SwipesPanSidewaysWithinTheRangeThePlatformsOpen) {
  CarLevel l(kPlainBuild);
  // Swiping starts once the build view is open to taps, after the intro.
  ASSERT_TRUE(l.game.RunUntil([&] { return l.hud().ScreenTapBool; }, 10));
  CameraFollower& cam = l.camera();
  const float base = cam.offset.x;
  // Equal limits mean that there is no room to pan until a platform is added.
  ASSERT_FLOAT_EQ(cam.MinLimit, cam.MaxLimit);
  // An empty patch of table in front of the car: a swipe there picks nothing up.
  const Vec3 table{0.4f, 0.0f, -0.75f};
  // Each frame the finger moves pans by one fixed-step length, against the finger's direction.
  auto swipe = [&](float step, int moves) {
    // The point is projected afresh for each swipe, because the camera may have moved and an old
    // screen position could then lie on the car.
    engine::Vec2 p = l.ScreenOf(table);
    l.finger.Down(p);
    for (int i = 0; i < moves; ++i) l.finger.Move(p += engine::Vec2{step, 0});
    l.finger.Up();
    l.game.Frames(2);
  };
  swipe(-8, 50);
  EXPECT_NEAR(cam.offset.x, base, 1e-4f) << "no platforms: no room to pan";

  l.Tap(kBody);
  l.Tap(kBody);
  // Two platforms open a range of 0.8, which is 0.4 for each.
  ASSERT_NEAR(cam.MaxLimit, cam.MinLimit + 0.8f, 1e-5f);
  l.game.Seconds(1.0);  // the build view re-frames the longer car; the panning range moves with the view
  // Sixty moves of 0.02 would pan 1.2, more than the range of 0.8, so the offset ends at its
  // limit. The 50 moves back would pan 1.0 and end at the other limit.
  swipe(8, 60);
  const float left = cam.offset.x;
  swipe(-8, 50);
  const float right = cam.offset.x;
  EXPECT_NEAR(right - left, cam.MaxLimit - cam.MinLimit, 1e-4f);
  swipe(8, 10);
  // Ten moves pan 10 x 0.02 = 0.2, which stays inside the range; the 8 pixels of each move play no
  // part in the length.
  EXPECT_NEAR(cam.offset.x, right - 0.02f * 10, 1e-4f);
  swipe(8, 60);
  // From 0.2 inside the range another 0.6 is left, less than the swipe's 1.2, so the offset lands
  // on the same limit as before.
  EXPECT_FLOAT_EQ(cam.offset.x, left);
}

TEST(Camera, FollowingMovesTowardTheTargetByDampingTimesTheStep) {
  CarLevel l(kPlainBuild);
  CameraFollower& cam = l.camera();
  const Vec3 target = cam.Target->position();
  cam.offset = {0.5f, 2.0f, -3.0f};
  const Vec3 start = CamPos(l);
  // Called directly so that exactly one step is taken and its length can be compared with the
  // formula.
  cam.FixedUpdate();  // one fixed step
  // For example, a damping of 5 with a step of 0.02 s gives 0.1, a tenth of the way. The clamp
  // keeps a large damping from overshooting the target.
  const float t = std::clamp(cam.Damping * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
  EXPECT_LT(engine::Distance(CamPos(l), engine::Lerp(start, target + cam.offset, t)), 1e-4f);
  l.game.Seconds(2.0);
  EXPECT_LT(engine::Distance(CamPos(l), target + cam.offset), 1e-3f);
}

TEST(Camera, AFallingCarIsWatchedFromAbove) {
  CarLevel l(kPlainBuild);
  CameraFollower& cam = l.camera();
  // The flags are set by hand in place of a real fall, so the car stands still and the point above
  // it can be worked out in advance.
  cam.PositionBool = false;
  cam.PositionFallBool = true;
  cam.TargetRot = l.hub().transform();
  cam.RotateBool = true;
  const Vec3 top = cam.Target->position() + Vec3{0.1f, 2, 0};
  l.game.Seconds(4.0);
  EXPECT_LT(engine::Distance(CamPos(l), top), 0.01f);
  EXPECT_EQ(cam.TargetTop, top);
  EXPECT_FLOAT_EQ(cam.DampingRot, 2.0f);
  const Vec3 look = (l.hub().transform()->position() - CamPos(l)).Normalized();
  EXPECT_GT(engine::Dot(cam.transform()->forward(), look), 0.99f);
}

TEST(Camera, TheTableSlideSoundPlaysOnlyInTheFirstLevelsFirstIntro) {
  struct Case {
    const char* what;
    int levelId;
    bool noSoundLevel;
    bool plays;
  };
  const Case cases[] = {
      {"first level", 0, false, true},
      {"a later level", 3, false, false},
      {"a level without the hurdle sound", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CarLevel l(kPlainBuild, false);
    // The level number is stored before the LevelManager is added, so that it is there however
    // early it is read.
    engine::PlayerPrefs::SetInt("LevelID", c.levelId);
    l.game.Spawn("LevelManager")->AddComponent<LevelManager>();
    engine::GameObject* sounds = l.game.Spawn("Sounds");
    auto* manager = sounds->AddComponent<SoundsManager>();
    // The sources sit on the manager's own object (it outlives scene loads).
    for (int i = 0; i <= int(SoundType::BGMusic); ++i) {
      auto* source = sounds->AddComponent<engine::AudioSource>();
      // A source that started by itself would make the isPlaying check below pass or fail for the
      // wrong reason.
      source->playOnAwake = false;
      if (i == int(SoundType::TableSliding)) source->clip = engine::AudioClip::Load("TableSliding");
      // Pushed in the order of the loop, so each source's index in the list equals the number of
      // its SoundType.
      manager->Sounds.push_back(source);
    }
    l.hub().isHurdleNoSoundLevel = c.noSoundLevel;
    engine::AudioSource* slide = manager->Sound(SoundType::TableSliding);
    l.game.Seconds(1.5);
    // At 1.5 s the sound is scheduled but has not begun; at 2.1 s it is playing. In the silent
    // cases neither may be true.
    EXPECT_EQ(slide->isDelayed(), c.plays);
    l.game.Seconds(0.6);
    EXPECT_EQ(slide->isPlaying(), c.plays);
  }
}

TEST(Camera, TheZoomSliderMovesBetweenTheCloseAndTheStartView) {
  CarLevel l(kPlainBuild);
  engine::Slider* slider = l.hud().ZoomSlider.Get();
  const Vec3 close = l.camera().StartingCameraParentPos;
  // No time is run between setting a value and measuring, so the slider has to move the camera at
  // once.
  slider->SetValue(1.0f);
  EXPECT_LT(ToStartView(l), 1e-3f);
  // Halfway on the slider is halfway along the straight line between the two views.
  slider->SetValue(0.5f);
  EXPECT_LT(engine::Distance(CamPos(l), engine::Lerp(close, l.camera().CurrentStartView()->position(), 0.5f)), 1e-3f);
  // The offset has to follow the slider, or the next follow step would draw the camera back to the
  // old view.
  EXPECT_LT(engine::Distance(l.camera().offset, CamPos(l) - l.camera().Target->position()), 1e-4f);
  slider->SetValue(0.0f);
  EXPECT_LT(engine::Distance(CamPos(l), close), 1e-3f);
}

TEST(Camera, ACourseTriggerSwingsTheCameraOnceWhenTheCarEntersIt) {
  CarLevel l(kPlainBuild);
  CameraFollower& cam = l.camera();
  engine::GameObject* trigger = l.game.Spawn("AngleTrigger");
  // The trigger first waits away from the car, so that the position and yaw taken below are those
  // before any contact.
  trigger->transform()->SetPosition({5, 0.5f, 0});
  auto* box = trigger->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({0.4f, 0.4f, 0.4f});
  trigger->AddComponent<ChangeCameraAngle>();
  l.game.Frames(3);
  const Vec3 before = CamPos(l);
  const float yaw = cam.transform()->eulerAngles().y;

  trigger->transform()->SetPosition(l.hub().transform()->position() + Vec3{0, 0.14f, 0});  // the course meets the car
  l.game.Frames(2);
  // The follower is off during the swing; left on, it would pull the camera back to its offset.
  EXPECT_FALSE(cam.enabled());
  l.game.Seconds(0.15);
  EXPECT_NEAR(CamPos(l).x, before.x - 1.5f, 1e-3f);
  // Adding 360 and taking the remainder handles a turn through zero: from 350 to 20 degrees the
  // difference is -330, which becomes 30.
  EXPECT_NEAR(std::fmod(cam.transform()->eulerAngles().y - yaw + 360.0f, 360.0f), 30.0f, 0.05f);
  l.game.Seconds(0.15);
  EXPECT_TRUE(cam.enabled());

  // The trigger is moved away and back, which makes a second entry. A second swing would show as a
  // disabled follower, as it did two frames after the first entry.
  trigger->transform()->SetPosition({5, 0.5f, 0});
  l.game.Frames(3);
  trigger->transform()->SetPosition(l.hub().transform()->position() + Vec3{0, 0.14f, 0});
  l.game.Frames(3);
  EXPECT_TRUE(cam.enabled()) << "once per scene load";
}

// Pictures for looking at the content by eye (run with --gtest_also_run_disabled_tests; PNGs go to
// $GAPCAR_SHOT_DIR, /tmp by default).
// The build view shows the whole car however long the player makes it, on a 16:9 phone and a tall one.
struct FrameCase {
  int level, w, h;
};

class BuildViewFraming : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BuildViewFraming, EveryLengthOfCarIsOnTheScreenWhole) {
  ScreenSize screen(GetParam().w, GetParam().h);
  CarLevel l(GetParam().level);
  ASSERT_TRUE(l.game.RunUntil([&] { return l.hud().ScreenTapBool; }, 10)) << "the intro never ended";
  const int most = l.hub().PlatformLimit;
  ASSERT_GE(most, 3) << "a level with room for a long car";
  // From the car the level starts with (the first level's comes long already) up to the limit.
  const int first = int(l.hub().ActivePlatforms.size()) + 1;
  // The active list leaves out the platform the car always has, hence the + 1 when counting. The
  // first pass checks the car as the level gives it and adds nothing.
  for (int platforms = first; platforms <= most; ++platforms) {
    SCOPED_TRACE(std::to_string(platforms) + " of " + std::to_string(most) + " platforms");
    if (platforms > first) l.Tap(kBody, 0.4);
    ASSERT_EQ(int(l.hub().ActivePlatforms.size()) + 1, platforms);
    l.game.Seconds(1.5);  // the camera glides to the new framing
    const engine::Camera* cam = engine::Camera::main();
    int drawn = 0;
    for (auto* r : l.hub().gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
      ++drawn;
      const engine::Bounds b = r->bounds();
      // The three bits of i choose min or max on x, y and z, which gives all eight corners: i = 5
      // is max x, min y, max z.
      for (int i = 0; i < 8; ++i) {
        const Vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                          i & 4 ? b.max().z : b.min().z};
        const Vec3 s = cam->WorldToScreenPoint(corner);
        // A depth above 0 is required as well, because a point behind the camera can still project
        // to coordinates inside the screen.
        EXPECT_TRUE(s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= GetParam().w && s.y <= GetParam().h)
            << r->gameObject()->Path() << " corner " << i << " at (" << s.x << ", " << s.y << ")";
      }
    }
    // If no renderer were active the corner checks would all be skipped, so at least one must have
    // been drawn.
    EXPECT_GT(drawn, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BuildViewFraming,
                         ::testing::Values(FrameCase{1, 1080, 1920}, FrameCase{1, 1080, 2340}, FrameCase{9, 1080, 1920},
                                           FrameCase{3, 540, 960}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ, which gives names such as Level1_1080x1920.
                           return "Level" + std::to_string(info.param.level) + "_" + std::to_string(info.param.w) +
                                  "x" + std::to_string(info.param.h);
                         });

TEST(CameraShots, ABuiltCarInTheBuildView) {
  // GAPCAR_SHOT_DIR keeps the pictures for a look; by default they go to a scratch folder.
  const char* dir = std::getenv("GAPCAR_SHOT_DIR");
  // The process id gives each run a scratch folder of its own.
  const std::filesystem::path out = dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() /
                                                                          ("gapcar_shots_" + std::to_string(::getpid()));
  std::filesystem::create_directories(out);
  for (int level : {1, 2}) {
    CarLevel l(level);
    if (level == 1) {  // the first level's car comes with its platforms and a small tyre
      // One tyre comes with the car and two are added, to reach the three asserted below.
      for (int button : {1, 2}) l.AddTyreFromPopUp(button);
    } else {  // a guided level gives one tyre and adds the others with the tyre button itself, up to its limit of 3
      l.Tap(kBody);
      for (int i = 0; i < 2; ++i) l.Tap("EverythingElse/ExceptZoom/StripView/ButtonsBG/TyreButton", 0.6);
    }
    l.Tap("EverythingElse/ExceptZoom/StripView/ButtonsBG/WeightButton", 1.2);
    ASSERT_EQ(l.hub().ActiveTyres.size(), 3u);
    ASSERT_EQ(l.hub().ActiveWeights.size(), 1u);
    ASSERT_EQ(l.hub().ActivePlatforms.size(), level == 1 ? 4u : 1u);
    engine::platform::WindowOptions o;
    const auto png = out / ("gapcar_level" + std::to_string(level) + "_built.png");
    // The time passed is a point on the engine's unscaled clock, so half a second is added to the
    // present reading to let the car settle before the picture.
    EXPECT_EQ(engine::platform::RunScreenshot(l.game.engine(), png, l.game.engine().unscaledTime() + 0.5, o), 0);
    EXPECT_TRUE(std::filesystem::exists(png) && std::filesystem::file_size(png) > 0) << png;
    l.hud().MeshSwitcher();
    const auto swapped = out / ("gapcar_level" + std::to_string(level) + "_switched.png");
    EXPECT_EQ(engine::platform::RunScreenshot(l.game.engine(), swapped, l.game.engine().unscaledTime() + 1.0, o), 0);
    EXPECT_TRUE(std::filesystem::exists(swapped) && std::filesystem::file_size(swapped) > 0) << swapped;
  }
  // A folder named by the variable belongs to the caller and is kept; the scratch folder is
  // deleted with its pictures.
  if (!dir) std::filesystem::remove_all(out);
}
