#pragma once
/// Frame timelines and trajectory hashes: what shows that a run plays the same whatever the frame rate, the path
/// into a level and the moment of the inputs. Tests and the level bot use them.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Core.h"

namespace engine::testing {

/// Frames of a chosen length, or uneven frames drawn from [minSeconds, maxSeconds] by a seeded generator of our
/// own (the same sequence on every machine and standard library).
class TimelineClock final : public Clock {
 public:
  explicit TimelineClock(double frameSeconds) : m_min(frameSeconds), m_max(frameSeconds) {}
  TimelineClock(double minSeconds, double maxSeconds, uint32_t seed)
      : m_min(minSeconds), m_max(maxSeconds), m_state(seed ? seed : 1) {}
  double NextFrameSeconds() override;
  bool IsRealTime() const override { return false; }
  double NominalFrameSeconds() const override { return 0.5 * (m_min + m_max); }

 private:
  double m_min, m_max;
  uint32_t m_state = 1;
};

/// Hashes the world pose of `target` at every fixed step it lives through (bit for bit), from when it is added
/// until the target is gone or `until` holds; a pose repeated on the next step is hashed once. Two runs with equal
/// hashes and step counts took the same path.
class StepHasher : public MonoBehaviour {
 public:
  Ref<GameObject> target;
  uint64_t hash = 1469598103934665603ull;
  int steps = 0;
  /// With `keepPoses`, every hashed pose (position, then rotation x y z w), to find where two runs part.
  bool keepPoses = false;
  std::vector<std::array<float, 7>> poses;
  /// The run is decided (a win, a loss): hashing ends at the first step that sees it. An outcome lands on a fixed
  /// step, but whoever watches for it sees it only after the frame, and a frame may run more steps than one.
  std::function<bool()> until;

  void FixedUpdate() override;

 private:
  float m_last[7] = {};
  bool m_ended = false;
};

}  // namespace engine::testing
