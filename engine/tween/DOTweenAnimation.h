#pragma once
/// A tween set up in content that code plays, pauses, restarts, rewinds or rebuilds with a new end value.
///
///   { "type": "DOTweenAnimation", "animationType": "LocalMove", "endValueV3": [0, 2, 0], "duration": 1.5,
///     "easeType": "OutBack", "loops": -1, "loopType": "Yoyo", "autoPlay": true,
///     "onComplete": [ {"target": {"ref": "Hurdle"}, "method": "ConnectedStarters"} ] }
///
/// The tween is made when the component wakes (played at once with autoPlay, else paused until DOPlay); start
/// values are taken when it first advances. `target` names the object animated (this one when empty):
/// transform types act on its transform, Color and Fade on the first component with a registered colour,
/// FillAmount and Float on a registered number property (TweenTargets.h). A target without the needed
/// component is reported once and the animation does nothing. Like every tween it runs whether or not its
/// object is active; destroying the component or its target ends it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/ContentEvent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class DOTweenAnimation : public Behaviour {
 public:
  enum class AnimationType {
    None = 0,
    Move = 1,
    LocalMove = 2,
    Rotate = 3,
    LocalRotate = 4,
    Scale = 5,
    Color = 6,
    Fade = 7,
    FillAmount = 8,
    Float = 9,  ///< the registered number property named by `property`
    PunchPosition = 10,
    PunchRotation = 11,
    PunchScale = 12,
    ShakePosition = 13,
    ShakeRotation = 14,
    ShakeScale = 15,
  };

  Ref<GameObject> target;
  AnimationType animationType = AnimationType::Move;
  /// Move, rotate (Euler degrees), scale, punch, and shake strength per axis.
  Vec3 endValueV3{};
  /// Fade (alpha), FillAmount, Float, and a uniform Scale when `useFloatForScale`.
  float endValueFloat = 0.0f;
  Color endValueColor = Color::White();
  bool useFloatForScale = false;
  /// Float: which registered number property to tween.
  std::string property;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease easeType = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::string id;
  bool isRelative = false;
  bool isFrom = false;
  /// Runs with unscaled time.
  bool isIndependentUpdate = false;
  /// Fixed: advances after each fixed step, by the step's length, so a collider it moves moves the same at every
  /// frame rate.
  UpdateType updateType = UpdateType::Normal;
  bool autoPlay = true;
  bool autoKill = true;
  RotateMode rotateMode = RotateMode::Fast;
  int vibrato = 10;
  float elasticity = 1.0f;
  float randomness = 90.0f;
  bool snapping = false;
  bool fadeOut = true;
  ContentEvent onStart;
  ContentEvent onStepComplete;
  ContentEvent onComplete;

  /// Makes the tween from the current fields. With an existing live tween nothing happens unless
  /// `regenerateIfExists`, which kills it first. Plays it when `andPlay`, else leaves it paused.
  void CreateTween(bool regenerateIfExists = false, bool andPlay = true);
  /// Kills the tween and makes it again from the current fields (after changing endValueV3, say); it plays
  /// when autoPlay is set.
  void RecreateTween();
  /// Plays (resumes) the tween; makes a new one if the last has been killed (auto-kill after completing).
  void DOPlay();
  void DOPause();
  void DOTogglePause();
  /// From the start again, delay included.
  void DORestart();
  void DORewind();
  void DOComplete();
  void DOKill();
  Tween GetTween() const { return m_tween; }

  void Awake() override;
  void OnDestroy() override;

 private:
  Tween Build();
  Tween m_tween;
  bool m_reported = false;
};

template <>
struct EnumNames<DOTweenAnimation::AnimationType> {
  using A = DOTweenAnimation::AnimationType;
  static constexpr EnumName<A> kItems[] = {
      {A::None, "None"},
      {A::Move, "Move"},
      {A::LocalMove, "LocalMove"},
      {A::Rotate, "Rotate"},
      {A::LocalRotate, "LocalRotate"},
      {A::Scale, "Scale"},
      {A::Color, "Color"},
      {A::Fade, "Fade"},
      {A::FillAmount, "FillAmount"},
      {A::Float, "Float"},
      {A::PunchPosition, "PunchPosition"},
      {A::PunchRotation, "PunchRotation"},
      {A::PunchScale, "PunchScale"},
      {A::ShakePosition, "ShakePosition"},
      {A::ShakeRotation, "ShakeRotation"},
      {A::ShakeScale, "ShakeScale"},
  };
};
template <>
struct FieldCodec<DOTweenAnimation::AnimationType> : NamedEnumCodec<DOTweenAnimation::AnimationType> {};

}  // namespace engine
