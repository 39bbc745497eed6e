#include "engine/testing/Timeline.h"

#include <cstring>

namespace engine::testing {

GAPCAR_REFLECT(StepHasher, engine::Behaviour) {}

double TimelineClock::NextFrameSeconds() {
  if (m_max <= m_min) return m_min;
  // xorshift32: tiny, and the same everywhere.
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return m_min + (m_max - m_min) * (double(m_state) / 4294967296.0);
}

void StepHasher::FixedUpdate() {
  GameObject* go = target.Get();
  if (!go || m_ended) return;
  if (until && until()) {
    m_ended = true;
    return;
  }
  const Vec3 p = go->transform()->position();
  const Quat q = go->transform()->rotation();
  const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  // A pose held over several steps counts once: how long something stood still (a rebuild, a wait for the camera)
  // is the player's time, not the trajectory.
  if (steps > 0 && std::memcmp(v, m_last, sizeof v) == 0) return;
  std::memcpy(m_last, v, sizeof v);
  if (keepPoses) poses.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  unsigned char bytes[sizeof v];
  std::memcpy(bytes, v, sizeof v);
  for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  ++steps;
}

}  // namespace engine::testing
