// Frames drawn by the real renderer on Mesa's software GL, checked by reading pixels back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Light.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestGame.h"

#if GAPCAR_HAVE_OUTLINE
#include "engine/tween/Outline.h"
#endif

namespace engine {
namespace {

struct Rgb {
  int r, g, b;
};

// Gives each test a GL context, a game drawing into it, a camera and render settings. A test
// places its boxes, calls Render, then samples pixels with At.
class OffscreenTest : public ::testing::Test {
 protected:
  static constexpr int kW = 270, kH = 480;
  void SetUp() override {
    ctx = std::make_unique<platform::OffscreenContext>(kW, kH);
    // The skip returns from SetUp and the test body does not run. TearDown still does, and
    // resetting the empty pointers is harmless.
    if (!ctx->ok()) GTEST_SKIP() << "no offscreen GL context on this machine";
    game = std::make_unique<testing::TestGame>();
    game->NewScene();
    GameObject* c = game->Spawn("Main Camera");
    c->SetTag("MainCamera");
    c->transform()->SetPosition({0, 0, -5});
    cam = c->AddComponent<Camera>();
    settings = game->Spawn("Settings")->AddComponent<RenderSettings>();
    // Fog would mix into the colours that the tests compare.
    settings->fog = false;
  }
  void TearDown() override {
    // The game goes first, while the context its GL resources belong to still exists.
    game.reset();
    ctx.reset();
  }
  MeshRenderer* Box(Vec3 pos, Vec3 scale, Color color, ShaderKind shader) {
    GameObject* b = game->Spawn("Box");
    b->transform()->SetPosition(pos);
    b->transform()->SetLocalScale(scale);
    b->AddComponent<MeshFilter>()->SetMesh(MeshLibrary::Find("Box"));
    auto* r = b->AddComponent<MeshRenderer>();
    r->material()->shader = shader;
    r->material()->color = color;
    return r;
  }
  /// The frame's pixel at a screen point (origin bottom-left).
  Rgb At(Vec3 screen) {
    // Clamping keeps edge points in the image: x = 270 on a 270 wide frame reads column 269.
    int x = std::clamp(int(screen.x), 0, w - 1), y = std::clamp(int(screen.y), 0, h - 1);
    // Rows are stored top first while screen y counts from the bottom, so y = 479 of 480 reads row
    // 0. Each pixel takes 4 bytes, and the fourth is dropped.
    const uint8_t* p = &pixels[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Must run before At, which reads the pixels and size stored here. A failed ASSERT leaves only
  // this helper, and the calling test carries on.
  void Render() {
    game->Frames(1);
    ASSERT_TRUE(RenderDevice::ReadPixels(pixels, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  std::unique_ptr<platform::OffscreenContext> ctx;
  std::unique_ptr<testing::TestGame> game;
  Camera* cam = nullptr;
  RenderSettings* settings = nullptr;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
};

TEST_F(OffscreenTest, RedBoxIsRedAtItsCentreAndTheCornerIsSky) {
  MeshRenderer* box = Box({0, 0, 0}, {1, 1, 1}, Color::Red(), ShaderKind::Unlit);
  box->transform()->SetEulerAngles({20, 30, 0});
  Render();
  Rgb c = At(cam->WorldToScreenPoint(box->transform()->position()));
  EXPECT_GT(c.r, 230);
  EXPECT_LT(c.g, 20);
  EXPECT_LT(c.b, 20);
  // Top-left corner: looking up and out, the sky is a blend of its horizon and top colours.
  Rgb s = At({0, float(kH - 1), 0});
  Color top = settings->skyTopColor, hor = settings->skyHorizonColor;
  // Either colour may be the brighter, hence min and max, with 8 levels of slack. Ends of 0.5 and
  // 0.75 accept 119 to 199.
  auto between = [](int v, float a, float b) { return v >= int(std::min(a, b) * 255) - 8 && v <= int(std::max(a, b) * 255) + 8; };
  EXPECT_TRUE(between(s.r, top.r, hor.r) && between(s.g, top.g, hor.g) && between(s.b, top.b, hor.b))
      << s.r << " " << s.g << " " << s.b;
  EXPECT_GT(RenderDevice::lastStats().drawCalls, 0);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(OffscreenTest, TheSunCastsAShadowOnTheGround) {
  cam->transform()->SetPosition({0, 6, -6});
  cam->transform()->LookAt({0, 0, 0});
  GameObject* sun = game->Spawn("Sun");
  sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
  auto* light = sun->AddComponent<Light>();
  light->shadowStrength = 1;
  // Centred at -0.05 and 0.1 thick, the ground has its top at y = 0, where both sample points lie.
  Box({0, -0.05f, 0}, {20, 0.1f, 20}, Color(0.6f, 0.6f, 0.6f), ShaderKind::Standard);
  // The slab reaches 0.75 from the middle, so light from straight above leaves z = -0.4 in shadow
  // and x = 2.5 lit. The camera sees the shaded point past the slab's near edge.
  Box({0, 1.5f, 0}, {1.5f, 0.2f, 1.5f}, Color::White(), ShaderKind::Standard);
  Render();
  Rgb under = At(cam->WorldToScreenPoint({0, 0, -0.4f}));
  Rgb open = At(cam->WorldToScreenPoint({2.5f, 0, -0.4f}));
  // The margin of 60 is on the sum of three channels, so rounding alone cannot pass for a shadow.
  EXPECT_LT(under.r + under.g + under.b + 60, open.r + open.g + open.b)
      << "under " << under.r << "," << under.g << "," << under.b << " open " << open.r << "," << open.g << "," << open.b;
}

TEST_F(OffscreenTest, TwoDimensionalLayerDrawsOverTheSceneInsideItsClip) {
  Box({0, 0, 0}, {3, 3, 3}, Color::Red(), ShaderKind::Unlit);
  Draw2D::PushClip({0, 0, float(kW) / 2, float(kH)});
  Draw2D::FillRect({0, 0, float(kW), float(kH) / 2}, Color::Blue());
  Draw2D::PopClip();
  Render();
  // Both points are inside the blue rectangle's height, but only the left one is inside the clip,
  // which ends at x = 135.
  Rgb left = At({kW * 0.25f, kH * 0.25f, 0});
  Rgb right = At({kW * 0.75f, kH * 0.25f, 0});
  EXPECT_GT(left.b, 230);
  EXPECT_LT(left.r, 20);
  EXPECT_GT(right.r, 230) << "the clip keeps the right half of the scene";
  EXPECT_TRUE(Draw2D::commands().batches.empty()) << "the list is emptied at the end of the frame";
}

#if GAPCAR_HAVE_OUTLINE
TEST_F(OffscreenTest, AnEnabledOutlineRingsItsObject) {
  MeshRenderer* box = Box({0, 0, 0}, {1, 1, 1}, Color::Red(), ShaderKind::Unlit);
  auto* o = box->gameObject()->AddComponent<Outline>();
  o->OutlineColor = Color::Green();
  o->OutlineWidth = 16;  // at 1920 high; 4 pixels here
  // The middle of the front face's right edge. Two pixels further out is halfway across the 4
  // pixel ring.
  Vec3 edge = cam->WorldToScreenPoint({0.5f, 0, -0.5f});
  Render();
  Rgb ring = At({edge.x + 2, edge.y, 0});
  EXPECT_GT(ring.g, 200);
  EXPECT_LT(ring.r, 40);
  o->SetEnabled(false);
  Render();
  Rgb none = At({edge.x + 2, edge.y, 0});
  EXPECT_LT(none.g, 250);
  EXPECT_GT(none.b, none.g) << "sky again";
}
#endif

// A content texture is found by its header alone; its pixels are decoded when it is drawn, or read, and let go
// once the GPU holds them.
TEST_F(OffscreenTest, AContentTextureIsDecodedWhenDrawnOrReadAndLetGoOnceUploaded) {
  TexturePtr drawn = TextureLibrary::Find("ButtonRed"), read = TextureLibrary::Find("ButtonGreen");
  ASSERT_TRUE(drawn && read);
  EXPECT_GT(drawn->width, 0);
  EXPECT_GT(drawn->height, 0);
  EXPECT_TRUE(drawn->pixels.empty()) << "decoded before anything drew it";
  MeshRenderer* box = Box({0, 0, 0}, {3, 3, 1}, Color::White(), ShaderKind::Unlit);
  box->material()->mainTexture = drawn;
  Render();
  EXPECT_TRUE(drawn->pixels.empty()) << "uploaded, so no second copy is kept";
  Rgb c = At(cam->WorldToScreenPoint(box->transform()->position()));
  EXPECT_GT(c.r, c.g + 60) << "the red button's face is drawn";
  // Red is in the top byte, green in the next and alpha in the lowest.
  const uint32_t face = drawn->PixelRGBA(drawn->width / 2, drawn->height / 2);
  EXPECT_GT(face >> 24, ((face >> 16) & 0xff) + 60) << "decoded again when read";
  Render();
  c = At(cam->WorldToScreenPoint(box->transform()->position()));
  EXPECT_GT(c.r, c.g + 60) << "still drawn after the read";
  EXPECT_TRUE(read->pixels.empty()) << "never drawn";
  EXPECT_GT(read->PixelRGBA(read->width / 2, read->height / 2) & 0xff, 200u);
  // A texture that was read but not uploaded keeps its decoded pixels.
  EXPECT_FALSE(read->pixels.empty());
}

}  // namespace
}  // namespace engine
