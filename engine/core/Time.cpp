/*
 * Answers game-time queries by asking the current Engine on each call. With no engine current,
 * those getters fall back to neutral values: zero, a fixed step of 0.02 s or a time scale of 1.
 * Real time comes instead from the monotonic steady clock, which RealTimeClock turns into frame
 * lengths.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {
namespace {
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

float Time::deltaTime() { return Engine::Current() ? Engine::Current()->deltaTime() : 0.0f; }
float Time::unscaledDeltaTime() { return Engine::Current() ? Engine::Current()->unscaledDeltaTime() : 0.0f; }
float Time::time() { return float(timeAsDouble()); }
double Time::timeAsDouble() { return Engine::Current() ? Engine::Current()->time() : 0.0; }
float Time::unscaledTime() { return float(unscaledTimeAsDouble()); }
double Time::unscaledTimeAsDouble() { return Engine::Current() ? Engine::Current()->unscaledTime() : 0.0; }
float Time::fixedDeltaTime() { return Engine::Current() ? Engine::Current()->fixedDeltaTime() : 0.02f; }
float Time::fixedTime() { return Engine::Current() ? float(Engine::Current()->fixedTime()) : 0.0f; }
float Time::timeScale() { return Engine::Current() ? Engine::Current()->timeScale() : 1.0f; }
void Time::SetTimeScale(float s) {
  if (Engine::Current()) Engine::Current()->SetTimeScale(s);
}
uint64_t Time::frameCount() { return Engine::Current() ? Engine::Current()->frameCount() : 0; }
float Time::realtimeSinceStartup() {
  static const int64_t start = NowNs();
  // Subtracting as 64-bit integers keeps the difference exact until it is scaled and narrowed to
  // float.
  return float(double(NowNs() - start) * 1e-9);
}

RealTimeClock::RealTimeClock() = default;

double RealTimeClock::NextFrameSeconds() {
  int64_t now = NowNs();
  // Measuring against an m_last of 0 would return the whole time since the clock's epoch, so the
  // first call only stamps it.
  if (m_first) {
    m_first = false;
    m_last = now;
    return 1.0 / 60.0;
  }
  double dt = double(now - m_last) * 1e-9;
  m_last = now;
  if (dt < 0) dt = 0;
  return dt;
}

namespace detail {
// Scaled waits read the fixed-step clock rather than time(), so they advance only with fixed
// steps.
double RoutineNowScaled() { return Engine::Current() ? Engine::Current()->fixedTime() : 0.0; }
double RoutineNowUnscaled() { return Time::unscaledTimeAsDouble(); }
uint64_t RoutineFrame() { return Time::frameCount(); }
uint64_t RoutineStep() { return Engine::Current() ? Engine::Current()->fixedStepCount() : 0; }
}  // namespace detail

}  // namespace engine
