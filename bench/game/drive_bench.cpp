// One drive step through the whole game: level 3 with every component of the template live (car hub, parts,
// wheels, camera, HUD, course), a car of two platforms and five tyres built through the HUD, and Go held. Each
// iteration is one 0.02 s frame, which runs exactly one fixed step of the drive. The car is put back at the start
// before it reaches the finish, so every timed step is one of a car on its way.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CarManager.h"

namespace {

constexpr const char* kStrip = "HUD/EverythingElse/ExceptZoom/StripView/ButtonsBG/";
constexpr const char* kGo = "HUD/EverythingElse/ExceptZoom/GoButton";
constexpr const char* kSmallTyres = "HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell1/TyreBtn1";

/// Level 3 built and driving, the Go control held.
class DrivingLevel {
 public:
  DrivingLevel() : m_game(Options()), m_finger(m_game.engine()) {
    m_game.NewScene("Gameplay");
    m_root = engine::Instantiate(engine::PrefabRef{"Level_3"});
    if (!m_root) return;
    m_game.Seconds(4.0);  // the intro, until the build view is up
    for (int i = 0; i < 2; ++i) Tap(std::string(kStrip) + "PlatformButton");
    Tap(std::string(kStrip) + "TyreButton");
    for (int i = 0; i < 5; ++i) Tap(kSmallTyres, 0.6);
    m_ok = m_finger.Down(At(kGo));
    m_game.Seconds(1.0);  // Go, the stand drops, full speed
  }
  ~DrivingLevel() {
    if (m_finger.held()) m_finger.Up();
  }

  bool ok() const { return m_ok && CarManager::Instance() && CarManager::Instance()->MoveBool; }
  /// Before the finish line: the car is still on its way.
  bool driving() const { return CarManager::Instance()->transform()->position().x < 9.5f; }
  /// Puts the car back at the head of the start table, still driving: the course is then driven again.
  void Rewind() {
    CarManager* hub = CarManager::Instance();
    engine::Transform* car = hub->transform();
    const engine::Vec3 p = car->position();
    car->SetPosition({1.0f, p.y, p.z});
    if (engine::Rigidbody* body = hub->Body()) body->SetVelocity({});
  }
  void Step() { m_game.Frames(1); }

 private:
  static engine::testing::TestGameOptions Options() {
    engine::testing::TestGameOptions o;
    o.frameSeconds = 0.02;
    return o;
  }
  engine::GameObject* At(const std::string& path) const {
    engine::Transform* t = m_root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  void Tap(const std::string& path, double settle = 0.4) {
    m_finger.Tap(At(path));
    m_game.Seconds(settle);
  }

  engine::testing::TestGame m_game;
  engine::testing::Pointer m_finger;
  engine::GameObject* m_root = nullptr;
  bool m_ok = false;
};

void BM_DriveStepLevel3(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto level = std::make_unique<DrivingLevel>();
  if (!level->ok()) {
    state.SkipWithError("level 3 did not load, build or start driving");
    return;
  }
  int64_t steps = 0;
  for (auto _ : state) {
    if (!level->driving()) {
      // Before the finish line the car goes back to the start; that is not part of a step.
      state.PauseTiming();
      level->Rewind();
      state.ResumeTiming();
    }
    level->Step();
    ++steps;
  }
  state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriveStepLevel3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
