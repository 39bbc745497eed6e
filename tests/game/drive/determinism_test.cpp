// A retry reloads the level on the same engine: the same build must drive the same way every time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/bot/LevelBot.h"
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestGame.h"

namespace {

// Every active body's placement after one frame, in scene order.
struct FrameState {
  std::vector<std::string> bodies;
  std::vector<float> values;  // position and rotation, 7 per body
};

struct Trace {
  std::vector<FrameState> frames;
  bot::AttemptResult result;
};

// The first frame where two traces part and the body that parts; empty when they agree bit for bit.
std::string FirstDifference(const Trace& a, const Trace& b) {
  const size_t n = std::min(a.frames.size(), b.frames.size());
  for (size_t f = 0; f < n; ++f) {
    const FrameState& x = a.frames[f];
    const FrameState& y = b.frames[f];
    if (x.bodies != y.bodies) return "frame " + std::to_string(f) + ": other bodies";
    // Frames before the level is placed (the splash, the map) have no bodies.
    if (x.values.empty() || std::memcmp(x.values.data(), y.values.data(), x.values.size() * sizeof(float)) == 0)
      continue;
    for (size_t i = 0; i < x.values.size(); ++i)
      if (std::memcmp(&x.values[i], &y.values[i], sizeof(float)) != 0)
        return "frame " + std::to_string(f) + ": " + x.bodies[i / 7] + " value " + std::to_string(i % 7) + " " +
               std::to_string(x.values[i]) + " vs " + std::to_string(y.values[i]);
  }
  if (a.frames.size() != b.frames.size())
    return std::to_string(a.frames.size()) + " frames vs " + std::to_string(b.frames.size());
  return "";
}

// Level 5 with the bot's winning build: two platforms and three small tyres where the pop-up puts them, Go held.
Trace PlayWinningBuild(engine::testing::TestGame& game) {
  bot::Addition build;
  build.platforms = 2;
  build.tyreButtons = {0, 0, 0};
  build.tyreSizes = {0, 0, 0};
  build.layout = bot::Layout::FirstFree;
  Trace t;
  bot::LevelBot player(game.engine(), 5);
  player.SetFrameObserver([&t] {
    FrameState s;
    for (engine::Rigidbody* rb : engine::FindObjectsOfType<engine::Rigidbody>()) {
      const engine::Vec3 p = rb->transform()->position();
      const engine::Quat q = rb->transform()->rotation();
      s.bodies.push_back(rb->gameObject()->Path());
      s.values.insert(s.values.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    t.frames.push_back(std::move(s));
  });
  t.result = player.Play({build});
  return t;
}

TEST(Determinism, RetriesOnOneEngineDriveExactlyLikeTheFirstAttempt) {
  engine::testing::TestGameOptions o;
  o.frameSeconds = 0.02;  // as the bot plays: one fixed step per frame
  engine::testing::TestGame game(std::move(o));
  std::vector<Trace> attempts;
  for (int i = 0; i < 3; ++i) attempts.push_back(PlayWinningBuild(game));
  for (size_t i = 0; i < attempts.size(); ++i) {
    EXPECT_EQ(attempts[i].result.kind, bot::AttemptResult::Kind::Won)
        << "attempt " << i + 1 << ": " << attempts[i].result.why;
    EXPECT_GT(attempts[i].frames.size(), 300u) << "attempt " << i + 1 << " was not played through";
  }
  for (size_t i = 1; i < attempts.size(); ++i)
    EXPECT_EQ(FirstDifference(attempts[0], attempts[i]), "") << "attempt " << i + 1 << " against the first";
}

}  // namespace
