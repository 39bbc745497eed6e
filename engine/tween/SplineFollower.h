#pragma once
/// Moves its object along a SplineComputer: at a speed in world units per second, or end to end in a duration
/// with an ease. Stops, loops or turns back at the ends, and raises onEndReached / onBeginningReached there
/// (content-bound calls and code listeners).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/ContentEvent.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class SplineComputer;

class SplineFollower : public Behaviour {
 public:
  enum class Wrap {
    Default = 0,   ///< stop at the end; the event fires once per arrival
    Loop = 1,      ///< start over; the event fires each lap
    PingPong = 2,  ///< turn back at either end
  };
  enum class Direction { Forward = 0, Backward = 1 };
  enum class UpdateMethod { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

  /// The spline to follow; when empty, one on this object.
  Ref<SplineComputer> spline;
  /// Moving along the spline.
  bool follow = true;
  /// World units per second (used when followDuration is 0).
  float followSpeed = 1.0f;
  /// Seconds from one end to the other, eased by `ease`; 0 moves at followSpeed.
  float followDuration = 0.0f;
  Ease ease = Ease::Linear;
  /// Where the follower starts, 0..1 of the length.
  double startPercent = 0.0;
  Wrap wrapMode = Wrap::Default;
  Direction direction = Direction::Forward;
  bool applyPosition = true;
  /// Face along the direction of travel.
  bool applyRotation = true;
  UpdateMethod updateMethod = UpdateMethod::Update;
  ContentEvent onEndReached;
  ContentEvent onBeginningReached;

  /// Starts (or resumes) moving and places the object on the spline.
  void StartFollowing();
  void StopFollowing() { follow = false; }
  /// Back to startPercent, moving.
  void Restart();
  /// Jumps to `percent` (0..1) and places the object there.
  void SetPercent(double percent);
  double GetPercent() const { return m_percent; }
  /// The world point at the current percent.
  Vec3 GetPosition();
  bool IsAtEnd() const { return m_endRaised; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  SplineComputer* Resolve();
  void Step(float dt);
  void Apply();

  double m_percent = 0.0;
  float m_time = 0.0f;  // duration mode: seconds into the current run
  bool m_endRaised = false, m_beginRaised = false, m_warned = false;
};

template <>
struct EnumNames<SplineFollower::Wrap> {
  static constexpr EnumName<SplineFollower::Wrap> kItems[] = {{SplineFollower::Wrap::Default, "Default"},
                                                              {SplineFollower::Wrap::Loop, "Loop"},
                                                              {SplineFollower::Wrap::PingPong, "PingPong"}};
};
template <>
struct FieldCodec<SplineFollower::Wrap> : NamedEnumCodec<SplineFollower::Wrap> {};
template <>
struct EnumNames<SplineFollower::Direction> {
  static constexpr EnumName<SplineFollower::Direction> kItems[] = {{SplineFollower::Direction::Forward, "Forward"},
                                                                   {SplineFollower::Direction::Backward, "Backward"}};
};
template <>
struct FieldCodec<SplineFollower::Direction> : NamedEnumCodec<SplineFollower::Direction> {};
template <>
struct EnumNames<SplineFollower::UpdateMethod> {
  static constexpr EnumName<SplineFollower::UpdateMethod> kItems[] = {
      {SplineFollower::UpdateMethod::Update, "Update"},
      {SplineFollower::UpdateMethod::FixedUpdate, "FixedUpdate"},
      {SplineFollower::UpdateMethod::LateUpdate, "LateUpdate"}};
};
template <>
struct FieldCodec<SplineFollower::UpdateMethod> : NamedEnumCodec<SplineFollower::UpdateMethod> {};

}  // namespace engine
