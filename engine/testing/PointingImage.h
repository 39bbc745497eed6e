#pragma once
/// Following a pointing image (a tutorial's hand) the way a player does: wait until it rests, see what it points
/// at, and touch that. Nothing here knows what the image or its targets are; it reads only the image's rectangle,
/// the event system's raycasts and the main camera.
///
/// The image's fingertip is its RectTransform pivot and it points along its own up axis as seen on the screen (so
/// an image turned by 180° points down). From the fingertip the walk goes along that direction, up to a reach,
/// to the first thing a finger could use there:
///  - where a UI element catches the touch, the topmost one counts, and only when a press there would go to an
///    object with a pointer handler that is not a non-interactable Selectable; anything else on the UI (a panel,
///    a locked button) takes the touch and the walk goes on beyond it;
///  - where no UI element catches the touch, a 3D object with a collider under the main camera's ray counts when
///    its own position (the point a hand is aimed at) lies on the pointing line, or the fingertip lies on the
///    object's vertical as the camera sees it (a hand aimed at a point some world units below it, pointing up);
///    so the table a hand rests on is passed over, and the tyre it points up at is found.
/// The image itself and its children never count. Where a drag ends (Use::Drop) every collider the camera shows
/// counts, triggers too: what is carried there is let go, not touched.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Core.h"

namespace engine::testing {

class Pointer;

/// Where a pointing image points, in screen pixels from the bottom-left corner.
struct PointingPose {
  Vec2 tip;
  /// Unit direction on the screen.
  Vec2 direction{0, 1};
  /// The image's height on the screen: the scale of reaches and tolerances.
  float length = 0;
};

/// The image's pose, or empty (with `why`) when it is inactive or not on an enabled canvas.
std::optional<PointingPose> PoseOf(GameObject* image, std::string* why = nullptr);

/// What a pose points at.
struct Pointee {
  GameObject* object = nullptr;
  /// Where a finger touches it: a UI element's centre (or the middle of where the walk crossed it, when something
  /// covers the centre), a 3D object's screen point.
  Vec2 touch;
  bool ui = false;
};

struct PointingRules {
  /// How far from the fingertip the walk looks, in pixels; 0 for four times the image's height.
  float reach = 0;
};

/// What the thing pointed at is for: to be touched (tapped, pressed, picked up), or to have something dropped on
/// it (the end of a drag, which may be a trigger a finger could never touch).
enum class Use { Touch, Drop };

/// The first usable thing along the pose's walk (see the header comment), skipping `image` and its children.
std::optional<Pointee> PointedAt(const PointingPose& pose, GameObject* image, const PointingRules& rules = {},
                                 Use use = Use::Touch);

/// Plays the verbs `follow IMAGE tap|press|drag`: waits for the image to rest, then touches what it points at.
/// One per script run: it remembers where the last step followed the image, so that an image still resting
/// where it was followed (before the game moves it on) is not followed there again unless it points at the same
/// usable thing.
class PointerFollower {
 public:
  enum class Action { Tap, Press, Drag };
  /// `frame` runs one frame the way the caller does (the pointer's frames go through `pointer`).
  PointerFollower(Engine& engine, Pointer& pointer, std::function<void()> frame);

  /// Follows `image` within `seconds` of game time. On success returns true and sets `did` to what was touched;
  /// otherwise false with `error` saying what went wrong (the image never shown or never at rest, pointing at
  /// nothing, a swipe that shows nothing). A drag lifts its finger on every path.
  /// `atRest`, when given, runs once the image rests on its target, before the touch (a script takes its picture
  /// there); false from it (with `error` set) ends the step.
  bool Follow(GameObject* image, Action action, double seconds, const PointingRules& rules, std::string& did,
              std::string& error, const std::function<bool(std::string& error)>& atRest = {});

  /// How long the image must hold still to count as resting: longer than a hand waits where it is shown before
  /// its first move.
  static constexpr double kRestSeconds = 0.75;

 private:
  struct Rest {
    PointingPose pose;
    Pointee pointee;
  };
  /// Runs frames until the image rests on something usable; false with `error` when the time runs out first.
  bool WaitForRest(GameObject* image, int64_t& framesLeft, const PointingRules& rules, Rest& rest, std::string& error);
  /// With the finger down on the drag's start: watches the image's swipe for its far end; false at time-out.
  bool WatchSwipe(GameObject* image, const PointingPose& start, int64_t& framesLeft, PointingPose& far,
                  std::string& error);
  void Frame();
  /// The last followed pose on today's screen (a first picture may have changed the screen's size since).
  PointingPose LastPoseNow() const;

  Engine& m_engine;
  Pointer& m_pointer;
  std::function<void()> m_frame;
  // Where the previous step followed an image.
  Ref<GameObject> m_lastImage;
  PointingPose m_lastPose;
  Vec2 m_lastScreen;
  Ref<GameObject> m_lastTarget;
};

}  // namespace engine::testing
