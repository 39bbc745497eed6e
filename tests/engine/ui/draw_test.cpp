// What graphics add to the 2D draw list: filled images cover their share, sliced ones keep their borders.
#include "UiTest.h"

#include "engine/render/Draw2D.h"

namespace uitest {
namespace {

/// The screen area covered by the triangles of the draw list.
float CoveredArea() {
  const auto& l = engine::Draw2D::commands();
  float area = 0;
  for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
    engine::Vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
                 c = l.vertices[l.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return area;
}

struct FillCase {
  engine::Image::FillMethod method;
  int origin;
  float amount;
};

class Fills : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, CoverTheirShareOfTheRectangle) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = MakeRect("Bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
  go->transform()->SetLocalEulerAngles({0, 0, 30});  // turned, so the shapes go out as triangles
  auto* img = go->AddComponent<engine::Image>();
  img->type = engine::Image::Type::Filled;
  img->fillMethod = GetParam().method;
  img->fillOrigin = GetParam().origin;
  img->fillAmount = GetParam().amount;
  game.Frames(1);
  engine::Draw2D::Clear();
  engine::EventSystem::current()->DrawAll();
  EXPECT_NEAR(CoveredArea(), 400 * 400 * GetParam().amount, 400 * 400 * 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fills,
                         ::testing::Values(FillCase{engine::Image::FillMethod::Horizontal, 0, 0.3f},
                                           FillCase{engine::Image::FillMethod::Horizontal, 1, 0.7f},
                                           FillCase{engine::Image::FillMethod::Vertical, 1, 0.45f},
                                           FillCase{engine::Image::FillMethod::Radial360, 0, 0.25f},
                                           FillCase{engine::Image::FillMethod::Radial360, 0, 0.5f},
                                           FillCase{engine::Image::FillMethod::Radial360, 2, 0.75f},
                                           FillCase{engine::Image::FillMethod::Radial360, 3, 1.0f},
                                           FillCase{engine::Image::FillMethod::Radial360, 0, 0.625f}));

TEST_F(UiTest, SlicedSpritesFromTheAssetsKeepTheirBorders) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 300});
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = engine::SpriteLibrary::Find("ButtonGreen");
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(img->sprite->border, engine::Vec4(46, 58, 46, 46));
  img->type = engine::Image::Type::Sliced;
  game.Frames(1);
  engine::Draw2D::Clear();
  engine::EventSystem::current()->DrawAll();
  const auto& l = engine::Draw2D::commands();
  ASSERT_EQ(l.vertices.size(), 36u);  // nine quads
  // The lower-left corner quad keeps the sprite's border size on the screen: 46 × 58 canvas units.
  EXPECT_NEAR(l.vertices[2].position.x - l.vertices[0].position.x, 46, 1e-3);
  EXPECT_NEAR(l.vertices[2].position.y - l.vertices[0].position.y, 58, 1e-3);
  EXPECT_NEAR(CoveredArea(), 600 * 300, 1);
}

/// The texture row (v, 0 at the top of the picture) drawn at the topmost vertex of an image turned by `angle`.
TEST_F(UiTest, AnImageTurnedUpsideDownShowsItsPictureUpsideDown) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = MakeRect("Hand", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.9f}, {}, {200, 200});
  auto* img = go->AddComponent<engine::Image>();
  img->sprite = engine::SpriteLibrary::Find("Hand");
  ASSERT_TRUE(img->sprite);
  for (float angle : {0.0f, 180.0f}) {
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    game.Frames(1);
    engine::Draw2D::Clear();
    engine::EventSystem::current()->DrawAll();
    const auto& l = engine::Draw2D::commands();
    ASSERT_FALSE(l.vertices.empty());
    const engine::Vertex2D* top = &l.vertices[0];
    for (const engine::Vertex2D& v : l.vertices)
      if (v.position.y > top->position.y) top = &v;
    EXPECT_NEAR(top->uv.y, angle == 0 ? 0.0f : 1.0f, 1e-3) << "turned by " << angle;
    // Turned about its pivot, near the picture's top edge: upside down the picture stands above the pivot.
    const float above = (top->position.y - engine::Screen::height() / 2.0f) / canvas->transform()->lossyScale().y;
    EXPECT_NEAR(above, angle == 0 ? 20 : 180, 1) << "turned by " << angle;
  }
}

}  // namespace
}  // namespace uitest
