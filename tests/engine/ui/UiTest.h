#pragma once
// A fixture that builds canvases in code on a headless engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UI.h"
#include "UiTestComponents.h"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::ResetToDefault();
    Events().clear();
    game.NewScene();
  }
  void TearDown() override { engine::Screen::ResetToDefault(); }

  /// A root overlay canvas scaled from 1080 × 1920 (matching the width unless told).
  engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0) {
    engine::GameObject* go = game.Spawn(name);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    auto* s = go->AddComponent<engine::CanvasScaler>();
    s->matchWidthOrHeight = match;
    return go;
  }

  /// An element with a RectTransform placed by anchors, pivot, anchored position and size.
  engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vec2 anchorMin,
                               engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject* go = game.Spawn(name, parent->transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
  }

  /// A centred square button that records its clicks into Events().
  engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 pos, float size = 200) {
    engine::GameObject* go = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {size, size});
    go->AddComponent<engine::Image>();
    auto* b = go->AddComponent<engine::Button>();
    b->onClick.AddListener([name] { Events().push_back(name + ":click"); });
    return b;
  }

  static engine::RectTransform* RT(engine::GameObject* go) { return engine::RectTransform::Of(go); }

  /// World corners (screen pixels for overlays): bottom-left and top-right.
  static std::pair<engine::Vec2, engine::Vec2> Corners(engine::GameObject* go) {
    engine::Vec3 w[4];
    RT(go)->GetWorldCorners(w);
    return {{w[0].x, w[0].y}, {w[2].x, w[2].y}};
  }

  engine::testing::TestGame game;
};

}  // namespace uitest
