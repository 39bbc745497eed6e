/*
 * Advances a stored percent along a spline and writes the matching position and rotation to the
 * transform. Of the three update callbacks, the one chosen by updateMethod feeds Step, which turns
 * elapsed time into progress along the current run, maps that to m_percent by direction, deals
 * with the far end and calls Apply. In duration mode m_time carries the progress from step to
 * step, so code that moves m_percent has to set both.
 */
#include "engine/tween/SplineFollower.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/SplineComputer.h"

namespace engine {

SplineComputer* SplineFollower::Resolve() {
  SplineComputer* s = spline.Get();
  // The fallback is not stored in `spline`, so a component added later is still found; m_warned
  // limits the error to one per follower.
  if (!s) s = GetComponent<SplineComputer>();
  if (!s && !m_warned) {
    m_warned = true;
    spdlog::error("{}: SplineFollower has no spline (set 'spline' or add a SplineComputer)", gameObject()->Path());
  }
  return s;
}

void SplineFollower::Start() {
  m_percent = Clamp01(float(startPercent));
  // m_time counts from the end where the run begins: startPercent 0.25 going Backward over 4
  // seconds is 0.75 of the run, so 3 seconds.
  m_time = float(direction == Direction::Forward ? m_percent : 1.0 - m_percent) * followDuration;
  if (follow) Apply();
}

void SplineFollower::StartFollowing() {
  follow = true;
  Apply();
}

void SplineFollower::Restart() {
  SetPercent(startPercent);
  follow = true;
}

void SplineFollower::SetPercent(double percent) {
  m_percent = Clamp01(float(percent));
  m_time = float(direction == Direction::Forward ? m_percent : 1.0 - m_percent) * followDuration;
  // Clearing both flags lets the next arrival raise its event again, even in Default mode.
  m_endRaised = m_beginRaised = false;
  Apply();
}

Vec3 SplineFollower::GetPosition() {
  SplineComputer* s = Resolve();
  return s ? s->EvaluatePosition(m_percent) : transform()->position();
}

void SplineFollower::Update() {
  if (updateMethod == UpdateMethod::Update) Step(Time::deltaTime());
}
void SplineFollower::FixedUpdate() {
  if (updateMethod == UpdateMethod::FixedUpdate) Step(Time::fixedDeltaTime());
}
void SplineFollower::LateUpdate() {
  if (updateMethod == UpdateMethod::LateUpdate) Step(Time::deltaTime());
}

void SplineFollower::Step(float dt) {
  if (!follow || dt <= 0) return;
  SplineComputer* s = Resolve();
  if (!s) return;
  const bool forward = direction == Direction::Forward;
  // Progress along the current run, 0 at its start end and 1 at its far end.
  double run;
  if (followDuration > 0) {
    m_time += dt;
    run = double(m_time / followDuration);
  } else {
    float length = s->CalculateLength();
    double along = forward ? m_percent : 1.0 - m_percent;
    // Speed 2 for 0.5 s on a length of 10 adds 0.1. A spline without length adds a whole run,
    // which avoids the division and counts as arriving.
    run = along + (length > 0 ? double(followSpeed * dt / length) : 1.0);
  }
  // Reads `direction` at call time, not `forward`, so after a PingPong turn the progress is
  // measured from the new starting end.
  auto place = [&](double r) {
    double eased = followDuration > 0 ? double(Evaluate(ease, float(r))) : r;
    m_percent = direction == Direction::Forward ? eased : 1.0 - eased;
  };
  if (run < 1.0) {
    place(run);
    if (m_percent < 1.0) m_endRaised = false;
    if (m_percent > 0.0) m_beginRaised = false;
    Apply();
    return;
  }
  // Reached the far end of this run.
  bool endIsForward = forward;
  double over = run - 1.0;
  switch (wrapMode) {
    case Wrap::Default:
      place(1.0);
      Apply();
      break;
    case Wrap::Loop:
      // Time past the end carries into the next run: with a duration of 2, m_time 2.1 gives run
      // 1.05 and restarts at 0.1.
      m_time = followDuration > 0 ? float(over) * followDuration : 0.0f;
      place(over);
      Apply();
      break;
    case Wrap::PingPong:
      // Flipped before place and Apply, so the object already faces back: 0.1 past the forward end
      // becomes percent 0.9 with linear progress.
      direction = forward ? Direction::Backward : Direction::Forward;
      m_time = followDuration > 0 ? float(over) * followDuration : 0.0f;
      place(over);
      Apply();
      break;
  }
  // The event fires once per arrival; a stopped follower at the end does not raise it again.
  bool& raised = endIsForward ? m_endRaised : m_beginRaised;
  if (wrapMode == Wrap::Default && raised) return;
  // Set before Invoke, so a listener that calls Restart or SetPercent keeps its cleared flags.
  // Loop and PingPong store false and so raise the event on every arrival.
  raised = wrapMode == Wrap::Default;
  (endIsForward ? onEndReached : onBeginningReached).Invoke();
}

void SplineFollower::Apply() {
  SplineComputer* s = Resolve();
  if (!s) return;
  Transform* t = transform();
  if (applyPosition) t->SetPosition(s->EvaluatePosition(m_percent));
  // A spline without length has no direction to face, so the rotation is left as it was.
  if (applyRotation && s->CalculateLength() > 0) {
    Vec3 dir = s->EvaluateDirection(m_percent);
    if (direction == Direction::Backward) dir = -dir;
    t->SetRotation(Quat::LookRotation(dir));
  }
}

GAPCAR_REFLECT(engine::SplineFollower, engine::Behaviour) {
  t.Field("spline", &SplineFollower::spline);
  t.Field("follow", &SplineFollower::follow);
  t.Field("followSpeed", &SplineFollower::followSpeed);
  t.Field("followDuration", &SplineFollower::followDuration);
  t.Field("ease", &SplineFollower::ease);
  t.Field("startPercent", &SplineFollower::startPercent);
  t.Field("wrapMode", &SplineFollower::wrapMode);
  t.Field("direction", &SplineFollower::direction);
  t.Field("applyPosition", &SplineFollower::applyPosition);
  t.Field("applyRotation", &SplineFollower::applyRotation);
  t.Field("updateMethod", &SplineFollower::updateMethod);
  t.Field("onEndReached", &SplineFollower::onEndReached);
  t.Field("onBeginningReached", &SplineFollower::onBeginningReached);
  t.Method("StartFollowing", &SplineFollower::StartFollowing);
  t.Method("StopFollowing", &SplineFollower::StopFollowing);
  t.Method("Restart", &SplineFollower::Restart);
}

}  // namespace engine
