// The plot's primitives drawn straight into rows of pixel words: the disc is
// the set of pixels within its radius with a one-pixel rim, wherever it lies
// and however large it is, and nothing is written outside the plot's pixels.
#include "view/scan_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
  if (d > radius * radius) return kBackground;
  return radius == 0 || d > (radius - 1) * (radius - 1) ? kRim : kFill;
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
      {359, 245, INT_MAX},                // the largest radius the canvas takes
      {INT_MAX, 245, INT_MAX},            // its rim just reaches pixel (0, 245)
      {0, INT_MIN, INT_MAX},              // ends one row above the plot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << ", " << c.cy << " radius " << c.radius);
    RasterCanvas canvas;
    canvas.Clear(kBackground);
    canvas.FilledCircle(c.cx, c.cy, c.radius, kFill, kRim);
    int wrong = 0;
    for (int y = 0; y < kPlotHeight; ++y)
      for (int x = 0; x < kPlotWidth; ++x) wrong += canvas.GetPixel(x, y) != DiscAt(x, y, c.cx, c.cy, c.radius);
    EXPECT_EQ(wrong, 0);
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
