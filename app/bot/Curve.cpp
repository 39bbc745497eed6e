/*
 * Turns the per-level search results into text and a picture. DescribeShape keeps the won levels,
 * gives each series to ShapeOf for its trend and dips, and Series puts the answer into words. For
 * the plot, FrameFor fixes the margins and both scales once, and DrawCurve asks that one PlotFrame
 * for every bar and dot position, so bars, ticks and lines agree. All drawing ends in Fill, which
 * clips to the image, since Rgba::Set checks no bounds. WriteCurvePng draws first and then stores
 * the pixels through stb_image_write.
 */
#include "app/bot/Curve.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace bot {

namespace {

// ---- the table and its shape ------------------------------------------------------------------------------------

std::string Levels(const std::vector<int>& levels) {
  // Joins with commas and a last "and": {4, 7, 11} gives "4, 7 and 11", {4} gives "4" and an empty
  // list gives an empty string.
  std::string s;
  for (size_t i = 0; i < levels.size(); ++i)
    s += (i == 0 ? "" : i + 1 == levels.size() ? " and " : ", ") + std::to_string(levels[i]);
  return s;
}

// Needs at least one value and one level, because it reads front() and back() of both;
// DescribeShape calls it only with two or more. The verb follows the last letter of the name: "the
// parts" rise, "the effort" rises.
std::string Series(const char* name, const char* unit, const std::vector<int>& values, const std::vector<int>& levels) {
  const CurveShape shape = ShapeOf(values, levels);
  const bool plural = std::string(name).back() == 's';
  std::string s = name;
  switch (shape.trend) {
    case Trend::Rises: s += plural ? " rise" : " rises"; break;
    case Trend::Falls: s += plural ? " fall" : " falls"; break;
    case Trend::Flat: s += plural ? " stay flat" : " stays flat"; break;
  }
  s += fmt::format(" ({} {} at level {} to {} at level {})", values.front(), unit, levels.front(), values.back(),
                   levels.back());
  // Leaving here loses no deep dips: ShapeOf lists a deep dip only after listing the same level as
  // a dip.
  if (shape.dips.empty()) return s + " without dips";
  s += " with dips at " + Levels(shape.dips);
  if (!shape.deepDips.empty()) s += " (more than half lost at " + Levels(shape.deepDips) + ")";
  return s;
}

// ---- drawing ----------------------------------------------------------------------------------------------------

// 5 x 7 glyphs, one byte a row, the leftmost column in bit 4.
struct Glyph {
  char c;
  uint8_t rows[7];
};
// GlyphOf searches this table from the front. Lower-case letters need no entry because it looks up
// the upper-case form.
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
};
constexpr int kScale = 2;
// Five columns and one blank column between letters, both scaled: 6 * 2 = 12 pixels from one
// letter to the next.
constexpr int kAdvance = 6 * kScale;
constexpr int kTextHeight = 7 * kScale;

// The cast to unsigned char is required, as toupper is undefined for negative values. Null means
// no glyph, which is how a space is drawn: Text leaves it blank but still advances.
const Glyph* GlyphOf(char c) {
  c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

// The gap after the last letter is not counted, so centred and right-aligned labels sit exactly:
// "PARTS" is 5 * 12 - 2 = 58 pixels wide.
int TextWidth(const std::string& s) { return s.empty() ? 0 : int(s.size()) * kAdvance - kScale; }

// x1 and y1 are exclusive. The corners are clamped to the image, so callers may pass shapes that
// stick out, and an empty or reversed rectangle paints nothing.
void Fill(Rgba& img, int x0, int y0, int x1, int y1, uint32_t c) {
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) img.Set(x, y, c);
}

void Text(Rgba& img, int x, int y, const std::string& s, uint32_t c) {
  for (char ch : s) {
    if (const Glyph* g = GlyphOf(ch))
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
          if (g->rows[r] & (0x10 >> col))
            Fill(img, x + col * kScale, y + r * kScale, x + (col + 1) * kScale, y + (r + 1) * kScale, c);
    x += kAdvance;
  }
}

// Bresenham's line in any direction, with a square stamped at each step. The square is centred as
// well as whole pixels allow: thickness 3 gives lo = -1 and hi = 2, so it covers x - 1 to x + 1.
void Line(Rgba& img, int x0, int y0, int x1, int y1, int thickness, uint32_t c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const int lo = -(thickness / 2), hi = thickness - thickness / 2;
  for (int err = dx + dy;;) {
    Fill(img, x0 + lo, y0 + lo, x0 + hi, y0 + hi, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once before either update, so that both tests see the same error. When both pass, the
    // step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// The extra radius in the limit rounds the disc out. For radius 5 the limit is 30, so (5, 2) with
// 29 is inside and each side ends in a flat edge five pixels long instead of a one-pixel tip.
void Dot(Rgba& img, int cx, int cy, int radius, uint32_t c) {
  for (int y = -radius; y <= radius; ++y)
    for (int x = -radius; x <= radius; ++x)
      if (x * x + y * y <= radius * radius + radius) Fill(img, cx + x, cy + y, cx + x + 1, cy + y + 1, c);
}

// A scale top of 1, 2 or 5 times a power of ten a tick, at most eight ticks, at least one.
void Scale(int maxValue, int& top, int& step) {
  // Zero or less is raised to 1, so top and step come out positive and the YFor methods can divide
  // by the top.
  maxValue = std::max(1, maxValue);
  for (step = 1;; step *= 10) {
    for (int m : {1, 2, 5})
      if (maxValue <= 8 * m * step) {
        // Up to here step holds the plain power of ten. For 83, steps of 1, 2, 5 and 10 reach only
        // 8, 16, 40 and 80, so the step becomes 20 and the top is 83 rounded up to 100.
        step *= m;
        top = (maxValue + step - 1) / step * step;
        return;
      }
  }
}

}  // namespace

// The last column tests ok before winnable, so "won carelessly" marks a level that was won but not
// proven. Parts shows a dash when no build won, rather than a misleading 0.
std::string CurveTable(const std::vector<CurveRow>& rows) {
  std::string s = fmt::format("{:>5}  {:>12}  {:>8}  {:>5}  {:>8}  {}\n", "Level", "Builds tried", "Attempts", "Parts",
                              "Search", "Proof");
  for (const CurveRow& r : rows)
    s += fmt::format("{:>5}  {:>12}  {:>8}  {:>5}  {:>6.1f} s  {}\n", r.level, r.builds, r.attempts,
                     r.winnable ? std::to_string(r.parts) : "-", r.seconds,
                     r.ok         ? "proven"
                     : r.winnable ? "won carelessly"
                                  : "no win found");
  return s;
}

// Compares only as many pairs as both lists have. With fewer than two pairs the trend stays Flat
// and there are no dips. Each dip is measured against the value just before it in the list, not
// against the highest so far.
CurveShape ShapeOf(const std::vector<int>& values, const std::vector<int>& levels) {
  CurveShape shape;
  const size_t n = std::min(values.size(), levels.size());
  for (size_t i = 1; i < n; ++i) {
    if (values[i] >= values[i - 1]) continue;
    shape.dips.push_back(levels[i]);
    // Doubling avoids the rounding of an integer division: 10 to 5 is a plain dip, 10 to 4 is
    // deep, and 5 to 2 is deep as well.
    if (2 * values[i] < values[i - 1]) shape.deepDips.push_back(levels[i]);
  }
  if (n < 2) return shape;
  double mx = 0, my = 0;
  for (size_t i = 0; i < n; ++i) mx += levels[i], my += values[i];
  mx /= double(n), my /= double(n);
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < n; ++i) {
    sxy += (levels[i] - mx) * (values[i] - my);
    sxx += (levels[i] - mx) * (levels[i] - mx);
  }
  // Zero when all the levels are the same number; a slope would then divide by zero.
  if (sxx <= 0) return shape;
  // The fitted slope times the level range. Values 10, 20, 30 at levels 1 to 3 give a change of 20
  // against a threshold of 0.2 * 20 = 4, so the trend rises. Values 20, 21, 22 change by 2 against
  // 4.2 and stay flat.
  const double change = sxy / sxx * double(levels[n - 1] - levels[0]);
  // The test for zero matters when the mean is zero too: the threshold is then 0 and would let a
  // change of 0 through as a fall.
  if (std::abs(change) >= 0.2 * std::abs(my) && change != 0) shape.trend = change > 0 ? Trend::Rises : Trend::Falls;
  return shape;
}

// Levels without a win are left out of both series, so a dip compares a level with the last won
// level before it. A level won but not proven stays in the curve and is also listed under "not
// proven".
std::string DescribeShape(const std::vector<CurveRow>& rows) {
  std::vector<int> levels, builds, parts;
  for (const CurveRow& r : rows)
    if (r.winnable) {
      levels.push_back(r.level);
      builds.push_back(r.builds);
      parts.push_back(r.parts);
    }
  std::string unproven;
  std::vector<int> lost;
  for (const CurveRow& r : rows)
    if (!r.ok) lost.push_back(r.level);
  if (!lost.empty()) unproven = "; not proven: " + Levels(lost);
  if (levels.size() < 2) return "Shape: fewer than two levels won, no curve" + unproven + ".";
  return "Shape: " + Series("the effort", "builds", builds, levels) + "; " +
         Series("the parts", "parts", parts, levels) + unproven + ".";
}

// The index is worked out in size_t so that large images do not overflow int. x and y must lie
// inside the image.
uint32_t Rgba::At(int x, int y) const {
  const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Stores red first whatever the machine's byte order, which is the layout the PNG writer takes:
// 0x4C7FC0FF becomes 4C, 7F, C0, FF.
void Rgba::Set(int x, int y, uint32_t c) {
  uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
}

// Each edge is rounded from the whole width, so rounding errors do not add up and neighbouring
// slots share an edge. With the area from 90 to 1120 and 7 levels, slot 1 starts at 90 + 147 = 237
// and the last slot ends at 1120. A count of 0 divides by 1.
int PlotFrame::SlotLeft(int i) const { return left + int(std::lround(double(right - left) * i / std::max(1, count))); }
int PlotFrame::SlotRight(int i) const { return SlotLeft(i + 1); }
// A fifth of the slot stays empty on each side: a slot of 147 pixels has margins of 29 and a bar
// of 89. Slots under 5 pixels have no margin.
int PlotFrame::BarLeft(int i) const { return SlotLeft(i) + (SlotRight(i) - SlotLeft(i)) / 5; }
int PlotFrame::BarRight(int i) const { return SlotRight(i) - (SlotRight(i) - SlotLeft(i)) / 5; }
int PlotFrame::CentreX(int i) const { return (SlotLeft(i) + SlotRight(i)) / 2; }
// Zero lands on bottom and buildsMax on top, as y grows downwards. With top 90 and bottom 530, 50
// of 100 is at 530 - 220 = 310.
int PlotFrame::YForBuilds(double v) const { return bottom - int(std::lround((bottom - top) * v / buildsMax)); }
int PlotFrame::YForParts(double v) const { return bottom - int(std::lround((bottom - top) * v / partsMax)); }

// Every level counts for the builds scale, because unproven levels get a bar too; only won levels
// count for the parts scale. Both maxima start at 1, so an empty list still gives usable scales.
PlotFrame FrameFor(const std::vector<CurveRow>& rows, int width, int height) {
  PlotFrame f;
  f.left = 90, f.right = width - 80, f.top = 90, f.bottom = height - 70;
  f.count = int(rows.size());
  int builds = 1, parts = 1;
  for (const CurveRow& r : rows) {
    builds = std::max(builds, r.builds);
    if (r.winnable) parts = std::max(parts, r.parts);
  }
  Scale(builds, f.buildsMax, f.buildsStep);
  Scale(parts, f.partsMax, f.partsStep);
  return f;
}

// Later shapes cover earlier ones, so the order matters: grid, bars, the parts line with its dots,
// then the axes and the legend.
Rgba DrawCurve(const std::vector<CurveRow>& rows, int width, int height) {
  using namespace plot_colour;
  Rgba img;
  img.width = width, img.height = height;
  img.pixels.assign(size_t(width) * size_t(height) * 4, 0);
  Fill(img, 0, 0, width, height, kBackground);
  const PlotFrame f = FrameFor(rows, width, height);

  // Grid and ticks of the left scale, ticks of the right one.
  for (int v = 0; v <= f.buildsMax; v += f.buildsStep) {
    const int y = f.YForBuilds(v);
    // No grid line at zero, where the bottom axis is drawn later.
    if (v > 0) Fill(img, f.left + 1, y, f.right, y + 1, kGrid);
    Fill(img, f.left - 6, y, f.left, y + 1, kAxis);
    const std::string label = std::to_string(v);
    Text(img, f.left - 10 - TextWidth(label), y - kTextHeight / 2, label, kAxis);
  }
  for (int v = 0; v <= f.partsMax; v += f.partsStep) {
    const int y = f.YForParts(v);
    Fill(img, f.right, y, f.right + 6, y + 1, kAxis);
    Text(img, f.right + 10, y - kTextHeight / 2, std::to_string(v), kParts);
  }

  // Bars, and the level numbers under them (every k-th where they would crowd).
  const int slot = f.count ? (f.right - f.left) / f.count : 1;
  // Takes the first k whose k slots hold the last level's number plus 4 pixels. With 100 levels a
  // slot is 10 pixels and "100" needs 34 + 4 = 38, so every fifth level is numbered. If none fits,
  // k stays at 100.
  int every = 1;
  for (const int k : {1, 2, 5, 10, 20, 50, 100}) {
    every = k;
    if (TextWidth(std::to_string(rows.empty() ? 1 : rows.back().level)) + 4 <= slot * k) break;
  }
  for (int i = 0; i < f.count; ++i) {
    const CurveRow& r = rows[size_t(i)];
    Fill(img, f.BarLeft(i), f.YForBuilds(r.builds), f.BarRight(i), f.bottom, r.ok ? kBar : kUnproven);
    Fill(img, f.CentreX(i), f.bottom, f.CentreX(i) + 1, f.bottom + 5, kAxis);
    if ((f.count - 1 - i) % every == 0) {  // counted from the last level, which always gets its number
      const std::string label = std::to_string(r.level);
      Text(img, f.CentreX(i) - TextWidth(label) / 2, f.bottom + 9, label, kAxis);
    }
  }

  // Parts: a line through the won levels, a dot on each.
  int px = -1, py = -1;
  // A negative px means there is no point to start from yet. Levels without a win are skipped and
  // the line joins the won levels on either side of them.
  for (int i = 0; i < f.count; ++i) {
    const CurveRow& r = rows[size_t(i)];
    if (!r.winnable) continue;
    const int x = f.CentreX(i), y = f.YForParts(r.parts);
    if (px >= 0) Line(img, px, py, x, y, 3, kParts);
    px = x, py = y;
  }
  for (int i = 0; i < f.count; ++i)
    if (rows[size_t(i)].winnable) Dot(img, f.CentreX(i), f.YForParts(rows[size_t(i)].parts), 5, kParts);

  // Axes, titles and the legend.
  Fill(img, f.left - 1, f.top, f.left + 1, f.bottom + 1, kAxis);
  Fill(img, f.right - 1, f.top, f.right + 1, f.bottom + 1, kAxis);
  Fill(img, f.left - 1, f.bottom, f.right + 1, f.bottom + 2, kAxis);
  const std::string levels =
      rows.empty() ? ""
                   : " - LEVELS " + std::to_string(rows.front().level) + " TO " + std::to_string(rows.back().level);
  Text(img, f.left, 18, "DIFFICULTY CURVE" + levels, kAxis);
  Text(img, f.left - 60, f.top - 28, "BUILDS TRIED", kBar);
  Text(img, f.right - TextWidth("PARTS") + 40, f.top - 28, "PARTS", kParts);
  Text(img, (f.left + f.right - TextWidth("LEVEL")) / 2, f.bottom + 36, "LEVEL", kAxis);

  // The legend is laid out from left to right: each entry moves x past its 24-pixel sample, an
  // 8-pixel gap, its text and 28 pixels of space. "BUILDS TRIED" takes 32 + 142 + 28 = 202.
  int x = f.right - 560;
  const int y = 16;
  Fill(img, x, y, x + 24, y + 16, kBar);
  Text(img, x + 32, y + 1, "BUILDS TRIED", kAxis);
  x += 32 + TextWidth("BUILDS TRIED") + 28;
  Line(img, x, y + 8, x + 24, y + 8, 3, kParts);
  Dot(img, x + 12, y + 8, 5, kParts);
  Text(img, x + 32, y + 1, "PARTS", kAxis);
  x += 32 + TextWidth("PARTS") + 28;
  if (std::any_of(rows.begin(), rows.end(), [](const CurveRow& r) { return !r.ok; })) {
    Fill(img, x, y, x + 24, y + 16, kUnproven);
    Text(img, x + 32, y + 1, "NOT PROVEN", kAxis);
  }
  return img;
}

bool WriteCurvePng(const std::vector<CurveRow>& rows, const std::filesystem::path& file, std::string& error, int width,
                   int height) {
  const Rgba img = DrawCurve(rows, width, height);
  // A failure to create the folder is not reported by itself; if the folder is really missing, the
  // write below fails and sets the error.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4)) {
    error = "cannot write the plot to " + file.string();
    return false;
  }
  return true;
}

}  // namespace bot
