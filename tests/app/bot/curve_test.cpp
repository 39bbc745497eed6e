// The difficulty curve: the command line that asks for it, the shape line over tables of efforts, and the plot
// (bars and the parts line where the frame puts them, a PNG of the asked size that reads back the same).
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>

#include "app/bot/BotOptions.h"
#include "app/bot/Curve.h"

namespace {

using bot::CurveRow;
using bot::Trend;
namespace colour = bot::plot_colour;

// Builds one row per entry of builds, so parts must be at least as long. Attempts differ from
// builds by 13, which keeps the two fields distinguishable, and the rows start as proven wins that
// a test can then mark as lost.
std::vector<CurveRow> Table(const std::vector<int>& builds, const std::vector<int>& parts, int firstLevel = 1) {
  std::vector<CurveRow> rows;
  for (size_t i = 0; i < builds.size(); ++i)
    rows.push_back({.level = firstLevel + int(i),
                    .ok = true,
                    .winnable = true,
                    .builds = builds[i],
                    .attempts = builds[i] + 13,
                    .parts = parts[i],
                    .seconds = 0.5});
  return rows;
}

// A bare --curve parses with an empty level list, unlike a command line with no arguments, which
// is refused for having no level.
TEST(CurveOptions, CurveTakesALevelRangeOrNoneAndPlotOnlyWithIt) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int> levels;
    const char* error;  // empty: parses
  } cases[] = {
      {{"--curve"}, {}, ""},
      {{"--curve", "3-5", "--plot", "out/c.png"}, {3, 4, 5}, ""},
      {{"--emit-campaign", "1-3"}, {1, 2, 3}, ""},
      {{"--plot", "c.png", "3"}, {}, "--plot needs --curve"},
      {{"--curve", "--plot"}, {}, "needs a value"},
      {{"--curve", "--emit-script", "3"}, {}, "cannot be combined"},
      {{"--emit-campaign", "5-2"}, {}, "5-2"},
      {{"--emit-campaign", "1-3", "7"}, {}, "no other level"},
      {{"--curve", "0"}, {}, "\"0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const bot::BotParse r = bot::ParseBotArgs(c.args);
    // An empty error text marks a row that must parse; for the others the levels are not compared,
    // as the parse has failed.
    if (*c.error) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
      continue;
    }
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.levels, c.levels);
  }
  // The table compares levels alone, so the flags and the plot path are checked here on separate
  // parses.
  const bot::BotParse plot = bot::ParseBotArgs({"--curve", "3-5", "--plot", "out/c.png"});
  EXPECT_TRUE(plot.options.curve);
  EXPECT_EQ(plot.options.plot, "out/c.png");
  EXPECT_TRUE(bot::ParseBotArgs({"--emit-campaign", "1-3"}).options.emitCampaign);
}

// A dip is a level below the one just before it, not below the highest so far: in 40, 42, 38, 41
// the 38 is a dip and the 41 is not. It is deep when more than half is lost: 30 to 12 loses 18,
// over 15, while 30 to 25 loses 5. Dips are listed whatever the trend, so a steady fall has one at
// each level after the first.
TEST(CurveShape, TrendAndDipsOverTablesOfEfforts) {
  struct Case {
    const char* what;
    std::vector<int> values;
    Trend trend;
    std::vector<int> dips, deep;  // level numbers, from 1
  } cases[] = {
      {"a steady rise", {10, 20, 30, 40}, Trend::Rises, {}, {}},
      {"a rise with a small dip", {10, 30, 25, 40, 50}, Trend::Rises, {3}, {}},
      {"a rise with a deep dip", {10, 30, 12, 40, 50}, Trend::Rises, {3}, {3}},
      {"a fall", {50, 40, 30, 10}, Trend::Falls, {2, 3, 4}, {4}},
      {"flat with noise", {40, 42, 38, 41}, Trend::Flat, {3}, {}},
      {"one level", {40}, Trend::Flat, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> levels;
    // Levels count from 1 while the values are indexed from 0, so the third value is reported as
    // level 3.
    for (size_t i = 0; i < c.values.size(); ++i) levels.push_back(int(i) + 1);
    const bot::CurveShape s = bot::ShapeOf(c.values, levels);
    EXPECT_EQ(s.trend, c.trend);
    EXPECT_EQ(s.dips, c.dips);
    EXPECT_EQ(s.deepDips, c.deep);
  }
  // The table starts at level 3, so the drop from 47 to 11 falls at level 5 and the text must give
  // level numbers, not row indexes. The parts start and end at 6, which counts as flat.
  const std::string line = bot::DescribeShape(Table({4, 47, 11, 60}, {6, 5, 4, 6}, 3));
  EXPECT_NE(
      line.find("the effort rises (4 builds at level 3 to 60 at level 6) with dips at 5 (more than half lost at 5)"),
      std::string::npos)
      << line;
  EXPECT_NE(line.find("the parts stay flat"), std::string::npos) << line;
  std::vector<CurveRow> lost = Table({4, 47, 11}, {6, 5, 4});
  // The second row keeps its 47 builds; the flags alone make it unproven.
  lost[1].ok = lost[1].winnable = false;
  EXPECT_NE(bot::DescribeShape(lost).find("not proven: 2"), std::string::npos);
  EXPECT_NE(bot::CurveTable(lost).find("no win found"), std::string::npos);
}

TEST(CurvePlot, BarsAndThePartsLineStandWhereTheFramePutsThemAndThePngReadsBack) {
  std::vector<CurveRow> rows = Table({10, 40, 25}, {3, 6, 4});
  rows[2].ok = false;  // won carelessly: its bar is marked
  const int w = 640, h = 360;
  const bot::Rgba img = bot::DrawCurve(rows, w, h);
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  // The frame must come from the same rows and size as the drawing, since the pixel positions
  // below are read from it.
  const bot::PlotFrame f = bot::FrameFor(rows, w, h);
  EXPECT_EQ(f.buildsMax, 40);
  EXPECT_EQ(f.partsMax, 6);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // A bar from the axis up to its value, on the left part of its slot (the parts dot sits at its centre).
    const int x = f.BarLeft(i) + 2, top = f.YForBuilds(rows[size_t(i)].builds);
    const uint32_t bar = rows[size_t(i)].ok ? colour::kBar : colour::kUnproven;
    // Rows of pixels count downwards, so bottom - 2 is just above the axis, top + 2 just inside
    // the bar's upper end and top - 3 just over it.
    EXPECT_EQ(img.At(x, f.bottom - 2), bar);
    EXPECT_EQ(img.At(x, top + 2), bar);
    EXPECT_NE(img.At(x, top - 3), bar) << "nothing above the bar's value";
    EXPECT_EQ(img.At(f.CentreX(i), f.YForParts(rows[size_t(i)].parts)), colour::kParts);
    EXPECT_EQ(img.At(f.SlotLeft(i) + 1, f.bottom - 2), colour::kBackground) << "a gap between the bars";
  }
  EXPECT_EQ(img.At(f.left, (f.top + f.bottom) / 2), colour::kAxis);

  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "curve_plot" / "curve.png";
  // Removing the folder first means that the write has to create it, and that no earlier picture
  // can be read back.
  std::filesystem::remove_all(file.parent_path());
  std::string error;
  ASSERT_TRUE(bot::WriteCurvePng(rows, file, error, w, h)) << error;
  int rw = 0, rh = 0, channels = 0;
  // The last argument asks for four channels per pixel whatever the file stores, to match the
  // drawn image's layout.
  unsigned char* png = stbi_load(file.string().c_str(), &rw, &rh, &channels, 4);
  ASSERT_NE(png, nullptr) << stbi_failure_reason();
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  // The comparison reads as many values from the decoded buffer as the drawn image holds, so it
  // relies on the two having equal sizes.
  EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), png));
  stbi_image_free(png);
  // No folder can be made under /proc, so the write must report failure through its result.
  EXPECT_FALSE(bot::WriteCurvePng(rows, "/proc/no/such/dir/curve.png", error, w, h));
}

}  // namespace
