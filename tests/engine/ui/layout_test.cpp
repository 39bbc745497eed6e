// Rect layout against the canvas: anchors, pivot, offsets, scale, layout groups and fitters, on several screens.
#include "UiTest.h"

namespace uitest {
namespace {

using engine::Vec2;

struct ScreenCase {
  int width, height;
  float match;  // CanvasScaler: 0 width, 1 height
};

class LayoutOnScreens : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutOnScreens, AnchorsPivotsAndOffsetsFollowTheScreen) {
  const ScreenCase sc = GetParam();
  engine::GameObject* canvas = MakeCanvas("Canvas", 0, sc.match);
  // Stretched over the canvas, 20/30 in from the left/bottom and 40/50 from the right/top.
  engine::GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  RT(panel)->SetOffsetMin({20, 30});
  RT(panel)->SetOffsetMax({-40, -50});
  // Pinned to the top-right corner by its own top-right corner.
  engine::GameObject* corner = MakeRect("Corner", canvas, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100});
  // Bottom-centre of the panel, scaled ×2 around its bottom edge.
  engine::GameObject* badge = MakeRect("Badge", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 5}, {100, 50});
  badge->transform()->SetLocalScale({2, 2, 1});

  engine::Screen::SetResolution(sc.width, sc.height, 400);
  game.Frames(1);

  const float W = float(sc.width), H = float(sc.height);
  const float s = std::exp2(std::log2(W / 1080) * (1 - sc.match) + std::log2(H / 1920) * sc.match);
  auto [pMin, pMax] = Corners(panel);
  EXPECT_NEAR(pMin.x, 20 * s, 1e-2);
  EXPECT_NEAR(pMin.y, 30 * s, 1e-2);
  EXPECT_NEAR(pMax.x, W - 40 * s, 1e-2);
  EXPECT_NEAR(pMax.y, H - 50 * s, 1e-2);

  auto [cMin, cMax] = Corners(corner);
  EXPECT_NEAR(cMax.x, W - 10 * s, 1e-2);
  EXPECT_NEAR(cMax.y, H - 10 * s, 1e-2);
  EXPECT_NEAR(cMin.x, W - 210 * s, 1e-2);
  EXPECT_NEAR(cMin.y, H - 110 * s, 1e-2);

  const float panelCentreX = (20 * s + W - 40 * s) / 2;
  auto [bMin, bMax] = Corners(badge);
  EXPECT_NEAR(bMin.x, panelCentreX - 100 * s, 1e-2);
  EXPECT_NEAR(bMax.x, panelCentreX + 100 * s, 1e-2);
  EXPECT_NEAR(bMin.y, 30 * s + 5 * s, 1e-2);
  EXPECT_NEAR(bMax.y, 30 * s + 5 * s + 100 * s, 1e-2);

  // The rectangle reads back in canvas units, whatever the screen.
  EXPECT_NEAR(RT(corner)->rect().width, 200, 1e-4);
  EXPECT_NEAR(RT(panel)->rect().width, W / s - 60, 1e-2);
  EXPECT_EQ(RT(corner)->anchoredPosition(), Vec2(-10, -10));
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutOnScreens,
                         ::testing::Values(ScreenCase{1080, 1920, 0}, ScreenCase{1080, 2400, 0},
                                           ScreenCase{1536, 2048, 1}));

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* hand = MakeRect("Hand", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  game.Frames(1);
  // A tween of the world position on an overlay moves to screen pixels.
  hand->transform()->SetPosition({540, 960, 0});
  game.Frames(1);
  EXPECT_NEAR(RT(hand)->anchoredPosition().x, 540, 1e-3);
  EXPECT_NEAR(RT(hand)->anchoredPosition().y, 960, 1e-3);
  auto [mn, mx] = Corners(hand);
  EXPECT_NEAR((mn.x + mx.x) / 2, 540, 1e-3);
  // A resize keeps the anchored position, not the pixels, as anchors are meant to.
  engine::Screen::SetResolution(540, 960, 200);
  game.Frames(1);
  EXPECT_NEAR(RT(hand)->anchoredPosition().x, 540, 1e-3);
  EXPECT_NEAR(hand->transform()->position().x, 270, 1e-3);
}

TEST_F(UiTest, HorizontalStripWidthFollowsItsActiveButtons) {
  // The build strip: cells of 310 with 60 of inner margin left and right, sized by a fitter.
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* strip = MakeRect("Strip", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 200});
  auto* group = strip->AddComponent<engine::HorizontalLayoutGroup>();
  group->padding.left = group->padding.right = 60;
  group->spacing = 0;
  group->childForceExpandWidth = false;
  group->childAlignment = engine::TextAnchor::MiddleLeft;
  auto* fit = strip->AddComponent<engine::ContentSizeFitter>();
  fit->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  std::vector<engine::GameObject*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), strip, {}, {}, {0.5f, 0.5f}, {}, {310, 150}));
  game.Frames(1);
  EXPECT_NEAR(RT(strip)->rect().width, 60 + 4 * 310 + 60, 1e-3);
  for (int i = 0; i < 4; ++i) {
    auto [mn, mx] = Corners(cells[size_t(i)]);
    EXPECT_NEAR(mn.x, 60 + 310 * i, 1e-3) << i;
    EXPECT_NEAR((mn.y + mx.y) / 2, 100, 1e-3) << i;  // centred in the strip's height
  }
  cells[1]->SetActive(false);
  game.Frames(1);
  EXPECT_NEAR(RT(strip)->rect().width, 60 + 3 * 310 + 60, 1e-3);
  EXPECT_NEAR(Corners(cells[2]).first.x, 60 + 310, 1e-3);
  // Padding set by code takes effect on the next layout.
  group->padding.left = group->padding.right = 0;
  game.Frames(1);
  EXPECT_NEAR(RT(strip)->rect().width, 3 * 310, 1e-3);
}

TEST_F(UiTest, VerticalGroupControlsAndExpandsChildren) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* column = MakeRect("Column", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 1000});
  auto* group = column->AddComponent<engine::VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 0};
  group->spacing = 10;
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandWidth = true;
  group->childForceExpandHeight = false;
  engine::GameObject* a = MakeRect("A", column, {}, {}, {0.5f, 0.5f}, {}, {});
  a->AddComponent<engine::LayoutElement>()->preferredHeight = 100;
  engine::GameObject* b = MakeRect("B", column, {}, {}, {0.5f, 0.5f}, {}, {});
  auto* le = b->AddComponent<engine::LayoutElement>();
  le->preferredHeight = 50;
  le->flexibleHeight = 1;
  game.Frames(1);
  // A takes its preferred height from the top; B takes the rest of the column.
  auto [aMin, aMax] = Corners(a);
  EXPECT_NEAR(aMax.y, 1000 - 20, 1e-3);
  EXPECT_NEAR(aMin.y, 1000 - 120, 1e-3);
  EXPECT_NEAR(aMin.x, 10, 1e-3);
  EXPECT_NEAR(aMax.x, 390, 1e-3);
  auto [bMin, bMax] = Corners(b);
  EXPECT_NEAR(bMax.y, 1000 - 130, 1e-3);
  EXPECT_NEAR(bMin.y, 0, 1e-3);
}

TEST_F(UiTest, UiTweensReachTheirEndValues) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = MakeRect("Fade", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
  auto* img = go->AddComponent<engine::Image>();
  img->type = engine::Image::Type::Filled;
  engine::GameObject* view = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 100});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  engine::GameObject* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {}, {900, 0});
  scroll->content = RT(content);
  game.Frames(1);
  engine::DOFade(img, 0, 0.5f);
  engine::DOFillAmount(img, 0.25f, 0.5f);
  engine::DOScale(RT(go), 2, 0.5f);
  engine::DOAnchorPos(RT(go), {40, -20}, 0.5f);
  engine::DOHorizontalNormalizedPos(scroll, 1, 0.5f);
  game.Seconds(0.6);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
  EXPECT_EQ(go->transform()->localScale(), engine::Vec3(2, 2, 2));
  EXPECT_EQ(RT(go)->anchoredPosition(), Vec2(40, -20));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-3);
}

}  // namespace
}  // namespace uitest
