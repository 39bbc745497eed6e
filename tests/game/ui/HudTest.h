#pragma once
// The HUD prefab on a level with the car prefab. The car is instantiated from the car prefab's text with the
// test's CarManager fields (and, for a pre-built level, a CarBuilt recipe) written into it, as a level template
// carries them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/ui/UIManager.h"

namespace hudtest {

class HudTest : public ::testing::Test {
 protected:
  engine::testing::TestGame game;
  engine::testing::Pointer finger{game.engine()};

  using Edit = std::function<void(nlohmann::json& root)>;
  /// Instantiates the level: a main camera and the objects the car expects, the car (with `carFields` on its
  /// CarManager and `carBuilt`, when not null, as its CarBuilt recipe), then the HUD prefab's text changed by
  /// `editHud`. Fails the test on any content problem.
  void Load(const nlohmann::json& carFields = nlohmann::json::object(), const Edit& editHud = {},
            const nlohmann::json& carBuilt = nullptr);

  UIManager* hud() const { return UIManager::Instance(); }
  CarManager* car() const { return CarManager::Instance(); }
  /// An object by its path from a root ("HUD/EverythingElse/…", "Car/…").
  engine::GameObject* Obj(const std::string& path) const;
  engine::Button* Btn(const std::string& path) const;
  /// Taps a control through the event system; fails the test when it cannot be tapped.
  void Tap(const std::string& path);
  void Tap(engine::Component* c);
  std::string Label(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
  /// Loads the level with `offer` as the car's tyre offer (TyreTypes2) and `more` car fields (a tyre limit of 6
  /// unless given), then lets `settle` seconds pass.
  void LoadOffer(nlohmann::json offer, nlohmann::json more, double settle) {
    more["TyreTypes2"] = std::move(offer);
    if (!more.contains("TyreLimit")) more["TyreLimit"] = 6;
    Load(more);
    game.Seconds(settle);
  }
};

/// A tyre offer: one entry per size with its quota (counter), in the first design.
inline nlohmann::json Offer(std::initializer_list<std::pair<int, int>> sizeAndCounter) {
  nlohmann::json list = nlohmann::json::array();
  for (auto [size, counter] : sizeAndCounter)
    list.push_back({{"TyreEnumSize", size}, {"TyreEnumDesign", 0}, {"counter", counter}});
  return list;
}

/// The component `type` of the object at `path` (from the file's root) in a prefab's JSON.
nlohmann::json& ComponentIn(nlohmann::json& root, const std::string& path, const std::string& type);

/// Paths of the HUD's controls.
inline const std::string kStrip = "HUD/EverythingElse/ExceptZoom/StripView/ButtonsBG";
inline const std::string kPopUp = "HUD/EverythingElse/ExceptZoom/TyrePopUp";
inline const std::string kRow = kPopUp + "/TyrePopupBG/TyrePopupObj";
inline std::string TyreBtn(int i) { return kRow + "/Cell" + std::to_string(i) + "/TyreBtn" + std::to_string(i); }

}  // namespace hudtest
