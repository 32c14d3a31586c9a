#include "view/scan_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velmora {
namespace {

// The largest w >= 0 with w^2 <= n, for 0 <= n < 2^62.
long long IntegerSquareRoot(long long n) {
  auto w = static_cast<long long>(std::sqrt(static_cast<double>(n)));
  while (w * w > n) --w;
  while ((w + 1) * (w + 1) <= n) ++w;
  return w;
}

// Pixels x0..x1 of a row, clipped to the plot.
inline void FillSpan(PixelWord* row, long long x0, long long x1, PixelWord word) {
  x0 = std::max(x0, 0LL);
  x1 = std::min(x1, static_cast<long long>(kPlotWidth - 1));
  for (long long x = x0; x <= x1; ++x) row[x] = word;
}

// One row of a disc centred on column cx: the fill out to wi pixels from the
// centre (none when wi < 0), the rim from there out to w.
inline void DiscRow(PixelWord* row, long long cx, long long w, long long wi, PixelWord rim, PixelWord fill) {
  if (wi < 0 || rim == fill) {
    FillSpan(row, cx - w, cx + w, rim);
    return;
  }
  FillSpan(row, cx - w, cx - wi - 1, rim);
  FillSpan(row, cx - wi, cx + wi, fill);
  FillSpan(row, cx + wi + 1, cx + w, rim);
}

}  // namespace

void ScanLines::Fill(Rgb colour) {
  for (int y = 0; y < kPlotHeight; ++y) std::fill_n(Row(y), kPlotWidth, WordOf(colour));
}

void ScanLines::Line(int x1, int y1, int x2, int y2, Rgb colour, int width) {
  // Bresenham. Coordinates far outside the plot are clamped first so that
  // the walk stays short.
  const auto clampCoord = [](int v) { return std::clamp(v, -4 * kPlotWidth, 4 * kPlotWidth); };
  x1 = clampCoord(x1), y1 = clampCoord(y1), x2 = clampCoord(x2), y2 = clampCoord(y2);
  const int half = std::max(width, 1) / 2;
  const PixelWord word = WordOf(colour);
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    for (int y = std::max(y1 - half, 0); y <= std::min(y1 + half, kPlotHeight - 1); ++y)
      FillSpan(Row(y), x1 - half, x1 + half, word);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void ScanLines::FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  if (radius < 0) return;
  const long long r = radius, outer = r * r, inner = (r - 1) * (r - 1);
  // Rows cy - dy and cy + dy share their half-widths, which only shrink as
  // dy grows; dy runs over the distances of the plot's rows from cy.
  const long long toFirstRow = cy, toLastRow = kPlotHeight - 1 - static_cast<long long>(cy);
  const long long dyFirst = toFirstRow < 0 ? -toFirstRow : toLastRow < 0 ? -toLastRow : 0;
  const long long dyLast = std::min(r, std::max(std::llabs(toFirstRow), std::llabs(toLastRow)));
  if (dyFirst > dyLast) return;
  const long long dy2First = dyFirst * dyFirst;
  long long w = dyFirst == 0 ? r : IntegerSquareRoot(outer - dy2First);
  long long wi = r == 0 || inner < dy2First ? -1 : dyFirst == 0 ? r - 1 : IntegerSquareRoot(inner - dy2First);
  const PixelWord rimWord = WordOf(rim), fillWord = WordOf(fill);
  for (long long dy = dyFirst; dy <= dyLast; ++dy) {
    const long long dy2 = dy * dy;
    while (w * w > outer - dy2) --w;
    while (wi >= 0 && wi * wi > inner - dy2) --wi;
    if (dy <= toFirstRow) DiscRow(Row(static_cast<int>(cy - dy)), cx, w, wi, rimWord, fillWord);
    if (dy > 0 && dy <= toLastRow) DiscRow(Row(static_cast<int>(cy + dy)), cx, w, wi, rimWord, fillWord);
  }
}

}  // namespace velmora
