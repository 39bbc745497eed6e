#pragma once
/// Game time as components read it. Inside FixedUpdate and the physics step, deltaTime is fixedDeltaTime.
#include <cstdint>

namespace engine {

struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float fixedDeltaTime();
  static float fixedTime();
  static float timeScale();
  /// 0 pauses scaled time (fixed steps, scaled waits, delayed calls); unscaled time goes on.
  static void SetTimeScale(float s);
  static uint64_t frameCount();
  /// Real seconds since the engine started, from the wall clock (not the game clock).
  static float realtimeSinceStartup();
};

/// Where frame lengths come from.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since the previous call (the first call returns one frame).
  virtual double NextFrameSeconds() = 0;
  /// True when frames are paced to real time (a window); false when they run as fast as the CPU allows.
  virtual bool IsRealTime() const = 0;
  /// The usual length of a frame: what tests and scripts count a wait of seconds in.
  virtual double NominalFrameSeconds() const { return 1.0 / 60.0; }
};

/// Every frame is exactly `frameSeconds` long: headless runs are deterministic and unthrottled.
class FixedFrameClock final : public Clock {
 public:
  explicit FixedFrameClock(double frameSeconds = 1.0 / 60.0) : m_frame(frameSeconds) {}
  double NextFrameSeconds() override { return m_frame; }
  bool IsRealTime() const override { return false; }
  double NominalFrameSeconds() const override { return m_frame; }

 private:
  double m_frame;
};

/// Wall-clock frames, clamped so a stall (a dragged window, a debugger) does not explode the simulation.
class RealTimeClock final : public Clock {
 public:
  RealTimeClock();
  double NextFrameSeconds() override;
  bool IsRealTime() const override { return true; }

 private:
  int64_t m_last = 0;
  bool m_first = true;
};

}  // namespace engine
