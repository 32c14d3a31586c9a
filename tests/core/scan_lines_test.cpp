// The plot's primitives drawn straight into rows of pixel words: the disc is
// the set of pixels within its radius with a one-pixel rim, wherever it lies
// and however large it is, and nothing is written outside the plot's pixels.
#include "view/scan_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "view/raster_canvas.h"

namespace velmora {
namespace {

constexpr Rgb kFill = MakeRgb(10, 200, 30);
constexpr Rgb kRim = MakeRgb(250, 5, 90);
constexpr Rgb kBackground = MakeRgb(1, 2, 3);

// What the disc (cx, cy, radius) holds at (x, y): rim, fill or nothing.
Rgb DiscAt(long long x, long long y, long long cx, long long cy, long long radius) {
  const long long d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  if (d > radius * radius + radius) return kBackground;
  return radius == 0 || d > radius * radius - radius ? kRim : kFill;
}

// How many pixels of the plot differ from the disc (cx, cy, radius) drawn on
// the background.
int WrongPixels(int cx, int cy, int radius) {
  RasterCanvas canvas;
  canvas.Clear(kBackground);
  canvas.FilledCircle(cx, cy, radius, kFill, kRim);
  int wrong = 0;
  for (int y = 0; y < kPlotHeight; ++y)
    for (int x = 0; x < kPlotWidth; ++x) wrong += canvas.GetPixel(x, y) != DiscAt(x, y, cx, cy, radius);
  return wrong;
}

TEST(ScanLines, ADiscIsThePixelsWithinItsRadiusWithAOnePixelRim) {
  struct Case {
    int cx, cy, radius;
  } cases[] = {
      {100, 100, 0}, {100, 100, 1}, {100, 100, 2}, {300, 200, 7}, {359, 245, 40},
      {0, 0, 12},                         // cut by two edges
      {717, 488, 30},                     // the last pixel
      {-20, 250, 25},                     // centre left of the plot
      {400, 520, 40},                     // centre below it
      {359, 245, 600},                    // covers the plot, its rim outside
      {-30000, -30000, 16384},            // too far away to reach the plot
      {-21181, 245, 29999},               // from far left of the plot, covers it
      {-21181, 245, 21400},               // from there, reaches columns 0..219
      {-30000, 30000, 42936},             // from far below left, its rim takes the corner (717, 0)
      {359, 245, INT_MAX},                // the largest radius the canvas takes
      {INT_MAX, 245, INT_MAX},            // its rim just reaches pixel (0, 245)
      {0, INT_MIN, INT_MAX},              // ends one row above the plot
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrongPixels(c.cx, c.cy, c.radius), 0) << c.cx << ", " << c.cy << " radius " << c.radius;
  }
  // The disc from far left of the plot, counted on its centre's row.
  RasterCanvas canvas;
  canvas.FilledCircle(-21181, 245, 21400, kFill, kRim);
  EXPECT_EQ(canvas.GetPixel(218, 245), kFill);
  EXPECT_EQ(canvas.GetPixel(219, 245), kRim);
  EXPECT_EQ(canvas.GetPixel(220, 245), kBlack);
}

// The small discs as a user sees them: round outlines with no lone pixel at
// their four ends ('#' rim, 'o' fill).
TEST(ScanLines, SmallDiscsAreRound) {
  const std::vector<std::vector<std::string>> pictures = {
      {"###",
       "#o#",
       "###"},
      {" ### ",
       "#ooo#",
       "#ooo#",
       "#ooo#",
       " ### "},
      {"  ###  ",
       " #ooo# ",
       "#ooooo#",
       "#ooooo#",
       "#ooooo#",
       " #ooo# ",
       "  ###  "},
  };
  for (int radius = 1; radius <= 3; ++radius) {
    RasterCanvas canvas;
    canvas.Clear(kBackground);
    canvas.FilledCircle(50, 50, radius, kFill, kRim);
    std::vector<std::string> drawn;
    for (int y = 50 - radius; y <= 50 + radius; ++y) {
      std::string row;
      for (int x = 50 - radius; x <= 50 + radius; ++x) {
        const Rgb c = canvas.GetPixel(x, y);
        row += c == kRim ? '#' : c == kFill ? 'o' : ' ';
      }
      drawn.push_back(row);
    }
    EXPECT_EQ(drawn, pictures[static_cast<size_t>(radius - 1)]) << "radius " << radius;
  }
}

// Small discs, the bodies' usual size, are drawn from a table of row widths
// when they lie wholly within the plot, and clipped otherwise: every radius
// around the table's end, touching each edge of the plot from inside and
// reaching one pixel over it.
TEST(ScanLines, SmallDiscsAtTheEdgesOfThePlot) {
  const auto expectDisc = [](int cx, int cy, int radius) {
    EXPECT_EQ(WrongPixels(cx, cy, radius), 0) << cx << ", " << cy << " radius " << radius;
  };
  for (int radius = 0; radius <= 34; ++radius) {
    for (const int over : {0, 1}) {
      expectDisc(radius - over, radius - over, radius);
      expectDisc(kPlotWidth - 1 - radius + over, kPlotHeight - 1 - radius + over, radius);
    }
  }
}

// Rows may be longer than the plot (an image pads them): drawing through
// padded rows gives the plot's pixels and leaves the padding alone.
TEST(ScanLines, RowsLongerThanThePlotKeepTheirPadding) {
  constexpr int kPadding = 3;
  constexpr PixelWord kSentinel = 0x12345678;
  std::vector<PixelWord> rows(static_cast<size_t>(kPlotWidth + kPadding) * kPlotHeight, kSentinel);
  ScanLines padded(rows.data(), kPlotWidth + kPadding);
  std::vector<PixelWord> plainRows(static_cast<size_t>(kPlotWidth) * kPlotHeight);
  ScanLines plain(plainRows.data(), kPlotWidth);
  for (ScanLines* canvas : {&padded, &plain}) {
    canvas->Fill(kBackground);
    canvas->FilledCircle(710, 480, 30, kFill, kRim);
    canvas->FilledCircle(-5, 10, 20, kRim, kFill);
    canvas->Line(-100, 3, 900, 470, kRim, 1);
    canvas->Line(700, 0, 730, 500, kFill, 3);
    canvas->SetPixel(717, 488, kFill);
    canvas->SetPixel(718, 0, kRim);  // beyond the row's end: not drawn
  }
  for (int y = 0; y < kPlotHeight; ++y) {
    for (int x = 0; x < kPlotWidth; ++x)
      ASSERT_EQ(ReadPixel(rows.data(), kPlotWidth + kPadding, x, y), ReadPixel(plainRows.data(), kPlotWidth, x, y))
          << x << ", " << y;
    const auto rowEnd = rows.begin() + static_cast<std::ptrdiff_t>(y + 1) * (kPlotWidth + kPadding);
    ASSERT_EQ(std::count(rowEnd - kPadding, rowEnd, kSentinel), kPadding) << "row " << y;
  }
}

}  // namespace
}  // namespace velmora
