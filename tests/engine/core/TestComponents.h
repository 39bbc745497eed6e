#pragma once
#include <functional>
// Small components that record what the engine does to them.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"

namespace coretest {

/// A test game on the tiny assets of tests/fixtures/core.
inline engine::testing::TestGameOptions Fixture() {
  engine::testing::TestGameOptions o;
  o.assetsDir = GAPCAR_FIXTURES_DIR "/core";
  return o;
}

/// Every hook appends "id:Hook" to one shared log.
std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
 public:
  std::string id = "r";
  engine::Ref<engine::GameObject> self;
  engine::Ref<engine::GameObject> other;
  std::vector<engine::Ref<engine::GameObject>> targets;
  int calls = 0;
  void Awake() override { Journal().push_back(id + ":Awake"); }
  void OnEnable() override { Journal().push_back(id + ":OnEnable"); }
  void Start() override { Journal().push_back(id + ":Start"); }
  void Update() override { if (logUpdates) Journal().push_back(id + ":Update"); }
  void OnDisable() override { Journal().push_back(id + ":OnDisable"); }
  void OnDestroy() override { Journal().push_back(id + ":OnDestroy"); }
  std::function<void()> onPing;
  void Ping() {
    ++calls;
    Journal().push_back(id + ":Ping@" + std::to_string(engine::Time::frameCount()));
    if (onPing) onPing();
  }
  void PingOther() { Journal().push_back(id + ":PingOther"); Invoke("Ping", 0); }
  bool logUpdates = false;
};

class TestManager : public engine::Singleton<TestManager> {
 public:
  std::string label;
};

/// Keeps the first instance across loads; a later copy destroys itself when created.
/// One per object at most.
class TestSingle : public engine::Behaviour {
 public:
  std::string label;
};

class TestKeeper : public engine::Behaviour {
 public:
  static inline engine::Ref<TestKeeper> first;
  void Awake() override {
    if (first && first.Get() != this) {
      engine::Destroy(gameObject());
      return;
    }
    first = this;
    engine::DontDestroyOnLoad(gameObject());
  }
};

}  // namespace coretest
