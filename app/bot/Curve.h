#pragma once
// The difficulty curve over the levels: per level the bot's search effort (builds tried up to the first proven
// win), the winning build's size and the search time, as a text table, a line on its shape and a plot (PNG).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bot {

struct CurveRow {
  int level = 0;
  /// Proven: winnable and lost by the careless car.
  bool ok = false;
  bool winnable = false;
  /// Builds the search played up to and including the first that won everywhere (the proof's replays not counted).
  int builds = 0;
  /// Every attempt of the level: the careless car, the probe, the builds and the proof's replays.
  int attempts = 0;
  /// Parts on the winning car (0 when none won).
  int parts = 0;
  double seconds = 0;
};

/// The table as the bot prints it, one line per level under a header.
std::string CurveTable(const std::vector<CurveRow>& rows);

enum class Trend { Rises, Flat, Falls };

struct CurveShape {
  Trend trend = Trend::Flat;
  /// Levels whose effort is below the level's before it.
  std::vector<int> dips;
  /// The dips that lose more than half of the effort before them.
  std::vector<int> deepDips;
};

/// The effort's shape: the least-squares slope over the levels against the mean effort (a change across the
/// range of less than a fifth of the mean is flat), and the dips.
CurveShape ShapeOf(const std::vector<int>& values, const std::vector<int>& levels);
/// "Effort rises (17 to 83 builds, a level adds 3.1 on average) with dips at 4, 7 and 11; parts rise ...".
std::string DescribeShape(const std::vector<CurveRow>& rows);

struct Rgba {
  int width = 0;
  int height = 0;
  /// Row-major from the top-left, four bytes a pixel.
  std::vector<uint8_t> pixels;

  uint32_t At(int x, int y) const;
  void Set(int x, int y, uint32_t rgba);
};

/// Colours of the plot, 0xRRGGBBAA.
namespace plot_colour {
constexpr uint32_t kBackground = 0xFFFFFFFF;
constexpr uint32_t kAxis = 0x202020FF;
constexpr uint32_t kGrid = 0xE4E4E4FF;
constexpr uint32_t kBar = 0x4C7FC0FF;
/// A level the bot could not prove: its bar shows the effort spent.
constexpr uint32_t kUnproven = 0xD04A3CFF;
constexpr uint32_t kParts = 0xE08A1EFF;
}  // namespace plot_colour

/// Where the plot puts things: the plot area (pixels, top-left origin, right and bottom exclusive), each level's
/// bar and the scales of both series.
struct PlotFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  int count = 0;
  /// Top of the builds scale (left axis) and of the parts scale (right axis), and their tick steps.
  int buildsMax = 1, buildsStep = 1, partsMax = 1, partsStep = 1;

  int SlotLeft(int i) const;
  int SlotRight(int i) const;
  int BarLeft(int i) const;
  int BarRight(int i) const;
  int CentreX(int i) const;
  int YForBuilds(double v) const;
  int YForParts(double v) const;
};

PlotFrame FrameFor(const std::vector<CurveRow>& rows, int width, int height);
/// Builds per level as bars on the left scale, parts as a line with dots on the right scale, ticks, level numbers
/// under the bars, axis titles and a legend.
Rgba DrawCurve(const std::vector<CurveRow>& rows, int width = 1200, int height = 600);
/// Draws and writes the PNG; false with `error` set when it cannot be written.
bool WriteCurvePng(const std::vector<CurveRow>& rows, const std::filesystem::path& file, std::string& error,
                   int width = 1200, int height = 600);

}  // namespace bot
