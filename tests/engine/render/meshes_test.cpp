/*
 * Checks the CPU side of drawing: mesh lookup and loading, materials read from JSON, text layout
 * and the 2D draw list. Nothing here needs a window or a frame, since each test calls a library
 * directly and inspects the data it returns. The draw list is shared static state, so its test
 * clears it before and after use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

TEST(MeshesTest, PrimitivesHaveTheirSizesAndFaceOutwards) {
  // convex is false for the flat shapes and for the tyre, whose inner faces may point towards its
  // centre, so the outward check does not apply to them.
  struct Case { const char* name; Vec3 size; bool convex; };
  const Case cases[] = {
      {"Box", {1, 1, 1}, true},          {"Box(2,1,3)", {2, 1, 3}, true},
      {"RoundedBox(6,0.3,3,0.1)", {6, 0.3f, 3}, true}, {"Cylinder", {1, 2, 1}, true},
      {"Capsule", {1, 2, 1}, true},      {"Cone", {1, 1, 1}, true},
      {"Sphere", {1, 1, 1}, true},       {"Plane", {10, 0, 10}, false},
      {"Quad", {1, 1, 0}, false},        {"Tyre", {0.4f, 1, 1}, false},
  };
  for (const Case& c : cases) {
    MeshPtr m = MeshLibrary::Find(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    Vec3 s = m->bounds.size();
    EXPECT_NEAR(s.x, c.size.x, 0.021f) << c.name;
    EXPECT_NEAR(s.y, c.size.y, 0.021f) << c.name;
    EXPECT_NEAR(s.z, c.size.z, 0.021f) << c.name;
    EXPECT_EQ(m->indices.size() % 3, 0u);
    EXPECT_EQ(m->normals.size(), m->positions.size());
    if (!c.convex) continue;
    // Clockwise front faces: every face normal of a convex shape points away from its centre.
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      // The cross product follows the winding order, and its dot product with the line from the
      // mesh centre to the triangle's centre is negative if the triangle is wound inside out. A
      // triangle with no area gives 0 and passes.
      Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]], d = m->positions[m->indices[i + 2]];
      Vec3 n = Cross(b - a, d - a);
      ASSERT_GE(Dot(n, (a + b + d) / 3.0f - m->bounds.center), -1e-6f) << c.name << " triangle " << i / 3;
    }
  }
}

TEST(MeshesTest, UnknownOrMalformedNamesFindNothing) {
  for (const char* n : {"Boxx", "Box(a,b)", "Box(1,2", "models/missing.obj"}) EXPECT_EQ(MeshLibrary::Find(n), nullptr) << n;
}

TEST(MeshesTest, ObjFilesLoadIntoTheEngineFrameAndBadOnesSayWhy) {
  // The process id keeps test runs going on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("gapcar_obj_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner scope closes the stream, so the text is on disk before LoadObj reads it.
    std::ofstream f(dir / "tri.obj");
    // Two triangles give 6 indices, and the vertex at z -2 must arrive at z 2.
    f << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 -2\nf 1 2 3\nf 1 3 4\n";
  }
  std::string err;
  MeshPtr m = Primitives::LoadObj(dir / "tri.obj", &err);
  ASSERT_NE(m, nullptr) << err;
  EXPECT_EQ(m->indices.size(), 6u);
  EXPECT_NEAR(m->bounds.max().z, 2.0f, 1e-6f) << "right-handed z is mirrored";
  EXPECT_EQ(Primitives::LoadObj(dir / "none.obj", &err), nullptr);
  EXPECT_NE(err.find("none.obj"), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}

TEST(MaterialsTest, ContentObjectsReadEveryKeyAndNameBadOnes) {
  std::vector<std::string> problems;
  auto m = MaterialLibrary::FromJson(nlohmann::json::parse(R"({"shader": "Unlit", "color": "#ff0000",
      "renderMode": "Transparent", "tiling": [2, 3]})"), "", problems);
  ASSERT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(m->shader, ShaderKind::Unlit);
  EXPECT_EQ(m->renderMode, BlendMode::Transparent);
  EXPECT_EQ(m->mainTextureScale, Vec2(2, 3));
  // The list was still empty after the good material, so all three entries come from this one: the
  // unknown key first, then the shader, then the texture.
  MaterialLibrary::FromJson(nlohmann::json::parse(R"({"shader": "Shiny", "colour": 1, "texture": "NoSuchTexture"})"), "", problems);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("colour"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("/shader"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("NoSuchTexture"), std::string::npos) << problems[2];
}

TEST(TextTest, MeasureGrowsWithTextAndWrapsAtTheWidth) {
  FontPtr font = FontLibrary::Default();
  ASSERT_NE(font, nullptr);
  Vec2 one = font->Measure("Go", 40), two = font->Measure("Go Go Go", 40);
  // Three words plus two spaces are wider than three words alone.
  EXPECT_GT(two.x, one.x * 3);
  EXPECT_NEAR(one.y, font->Ascent(40) + font->Descent(40), 1e-3f);
  EXPECT_NEAR(font->Measure("Go", 80).x, one.x * 2, 1.0f) << "sizes scale linearly";
  TextLayout wrapped = font->Layout("Hold the button to drive", 40, one.x * 4);
  EXPECT_GT(wrapped.lines, 1);
  EXPECT_LE(wrapped.width, one.x * 4 + 1e-3f);
  EXPECT_EQ(font->Layout("a\nb\nc", 40).lines, 3);
}

TEST(TextTest, TheDrawListKeepsSubmissionOrderAndClips) {
  Draw2D::Clear();
  TextStyle st;
  st.size = 30;
  Draw2D::FillRect({0, 0, 100, 50}, Color::Red(), 8);
  Draw2D::PushClip({10, 10, 50, 50});
  Draw2D::Text("Coins 200", {0, 0, 300, 40}, st);
  Draw2D::PopClip();
  Draw2D::FillRect({0, 0, 10, 10}, Color::Blue());
  const DrawList2D& l = Draw2D::commands();
  // The blue quad cannot join the red one, although both are white-textured, because that would
  // move it ahead of the text.
  ASSERT_EQ(l.batches.size(), 3u) << "white quad, clipped text, white quad";
  EXPECT_EQ(l.batches[1].texture, st.font ? st.font->atlas() : FontLibrary::Default()->atlas());
  EXPECT_EQ(l.batches[1].clip, Rect(10, 10, 50, 50));
  // "Coins 200" has nine characters, and the space draws nothing: 8 quads of 6 indices make 48.
  EXPECT_EQ(l.batches[1].indexCount, 8u * 6u) << "one quad per visible letter";
  EXPECT_EQ(l.submissions, 3);
  Draw2D::Clear();
  EXPECT_TRUE(Draw2D::commands().vertices.empty());
}

}  // namespace
}  // namespace engine
