#pragma once
// A fresh headless game with an empty scene for each test, and a component whose methods content can bind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenSystem.h"

namespace tween_test {

/// Records the reflected calls it receives (bound in content by name).
class TweenProbe : public engine::Behaviour {
 public:
  int hits = 0;
  int lastArg = 0;
  std::vector<std::string> log;
  void Hit() {
    ++hits;
    log.push_back("Hit");
  }
  void HitWith(int v) {
    ++hits;
    lastArg = v;
    log.push_back("HitWith");
  }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { game.NewScene(); }
  engine::GameObject* Spawn(const std::string& name) { return game.Spawn(name); }
  engine::tweening::TweenManager& manager() { return game.engine().GetSystem<engine::TweenSystem>()->manager(); }

  engine::testing::TestGame game;
};

}  // namespace tween_test
