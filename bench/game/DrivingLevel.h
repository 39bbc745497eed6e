#pragma once
// Level 3 built and driving for the benchmarks that time a frame of the real game: a car of two platforms and five
// small tyres built through the HUD, the Go control held, 0.02 s frames (one fixed step each).
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "game/core/CarManager.h"

namespace bench {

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
  DrivingLevel(const DrivingLevel&) = delete;
  DrivingLevel& operator=(const DrivingLevel&) = delete;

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
  /// Rewinds only a car about to finish.
  void KeepDriving() {
    if (!driving()) Rewind();
  }
  void Step() { m_game.Frames(1); }

 private:
  static constexpr const char* kStrip = "HUD/EverythingElse/ExceptZoom/StripView/ButtonsBG/";
  static constexpr const char* kGo = "HUD/EverythingElse/ExceptZoom/GoButton";
  static constexpr const char* kSmallTyres =
      "HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell1/TyreBtn1";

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

}  // namespace bench
