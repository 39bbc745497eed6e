/*
 * Loads a level into a fresh scene and plays it with one simulated finger. The constructor settles
 * the tutorial flags, instantiates the template and lets the intro run; after that, the helpers
 * turn HUD paths or world points into screen points, press there and let game time pass so the
 * effect is in place when the caller looks. The accessors read the game's singletons, so they need
 * a level that has loaded.
 */
#include "tests/game/core/CarLevel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/Camera.h"
#include "game/camera/CameraFollower.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/CarManager.h"
#include "game/tutorial/TutorialKeys.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"

namespace cartest {

CarLevel::CarLevel(int level, bool playIntro, Tutorials tutorials)
    : CarLevel("Level_" + std::to_string(level), playIntro, tutorials) {}

CarLevel::CarLevel(std::string_view levelTemplate, bool playIntro, Tutorials tutorials) : finger(game.engine()) {
  // Stored before the scene exists, so the level's objects find the flags already set when they
  // start.
  if (tutorials == Tutorials::Seen)
    for (const char* key : tutorial_keys::kAll) engine::PlayerPrefs::SetInt(key, 1);
  game.NewScene("Gameplay");
  const std::string name(levelTemplate);
  const std::filesystem::path fixture = std::filesystem::path(GAPCAR_FIXTURES_DIR) / "levels" / (name + ".json");
  if (std::ifstream in(fixture); in) {
    std::stringstream text;
    text << in.rdbuf();
    root = game.InstantiateJson(text.str(), nullptr, fixture.string());
  } else {
    root = engine::Instantiate(engine::PrefabRef{name});
  }
  if (!root) {
    // A constructor cannot use gtest's fatal assertions, so the failure is recorded and root stays
    // null. At needs a root, so nothing can be looked up afterwards.
    ADD_FAILURE() << name << " did not load";
    return;
  }
  // The intro: the start view, the table slide, then the camera comes back to the build view.
  if (playIntro) game.Seconds(4.0);
}

CarManager& CarLevel::hub() const { return *CarManager::Instance(); }
CameraFollower& CarLevel::camera() const { return *hub().MainCam.Get(); }
UIManager& CarLevel::hud() const { return *UIManager::Instance(); }

engine::GameObject* CarLevel::At(const std::string& path) const {
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

engine::Vec2 CarLevel::ScreenOf(engine::Vec3 world) const {
  engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

engine::Vec2 CarLevel::ScreenOfHud(const std::string& hudPath) const {
  std::string why;
  auto p = engine::testing::ScreenPointOf(At("HUD/" + hudPath), &why);
  EXPECT_TRUE(p.has_value()) << why;
  // A control that cannot be located fails the test but still yields a point, (0, 0), so the
  // caller runs on.
  return p.value_or(engine::Vec2{});
}

void CarLevel::Tap(const std::string& hudPath, double settle) {
  std::string why;
  EXPECT_TRUE(finger.Tap(At("HUD/" + hudPath), &why)) << why;
  game.Seconds(settle);
}

void CarLevel::TapWorld(engine::Vec3 world, double settle) {
  finger.Tap(ScreenOf(world));
  game.Seconds(settle);
}

void CarLevel::DragWorldTo(engine::Vec3 from, engine::Vec2 to) {
  const engine::Vec2 a = ScreenOf(from);
  finger.Down(a);
  constexpr int kMoves = 20;
  // Move i covers i/20 of the way, so the tenth is halfway and the last lands on the target.
  for (int i = 1; i <= kMoves; ++i) finger.Move(a + (to - a) * (float(i) / kMoves));
  for (int i = 0; i < 6; ++i) finger.Move(to);  // a finger resting on the target
  finger.Up();
  game.Frames(2);
}

void CarLevel::DragWorld(engine::Vec3 from, engine::Vec3 to) { DragWorldTo(from, ScreenOf(to)); }

void CarLevel::AddTyreFromPopUp(int button) {
  TyrePopUp* popup = hud().TyrePopUpObj.Get();
  const std::string path = "EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG/TyrePopupObj/Cell" + std::to_string(button) +
                           "/TyreBtn" + std::to_string(button);
  if (!At("HUD/EverythingElse/ExceptZoom/TyrePopUp/TyrePopupBG")->activeInHierarchy()) Tap("EverythingElse/ExceptZoom/StripView/ButtonsBG/TyreButton");
  // An unarmed pop-up gets two taps for one tyre, an armed one only the tap below.
  if (popup && !popup->OnetimeClick) Tap(path);
  Tap(path, 0.6);
}

int SlotNumber(const Tyre* t) {
  const TyrePosition* s = t ? t->currentTyrePos.Get() : nullptr;
  if (!s) return 0;
  // "TyrePos12" gives 12, and a name without the prefix gives 0. Digits must follow the prefix,
  // because std::stoi throws when there are none.
  const std::string& n = s->gameObject()->name();
  return n.rfind("TyrePos", 0) == 0 ? std::stoi(n.substr(7)) : 0;
}

}  // namespace cartest
