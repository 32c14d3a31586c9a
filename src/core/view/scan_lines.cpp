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

}  // namespace

void ScanLines::Fill(Rgb colour) {
  for (int y = 0; y < kPlotHeight; ++y) std::fill_n(Row(y), kPlotWidth, WordOf(colour));
}

void ScanLines::Span(int y, long long x0, long long x1, PixelWord word) {
  x0 = std::max(x0, 0LL);
  x1 = std::min(x1, static_cast<long long>(kPlotWidth - 1));
  if (x0 <= x1) std::fill(Row(y) + x0, Row(y) + x1 + 1, word);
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
      Span(y, x1 - half, x1 + half, word);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void ScanLines::FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  if (radius < 0) return;
  const long long r = radius, outer = r * r, inner = (r - 1) * (r - 1);
  const PixelWord rimWord = WordOf(rim), fillWord = WordOf(fill);
  const long long top = std::max(cy - r, 0LL), bottom = std::min(cy + r, static_cast<long long>(kPlotHeight - 1));
  for (long long y = top; y <= bottom; ++y) {
    const long long dy2 = (y - cy) * (y - cy);
    const long long w = IntegerSquareRoot(outer - dy2);
    const int row = static_cast<int>(y);
    Span(row, cx - w, cx + w, rimWord);
    if (r > 0 && dy2 <= inner) {
      const long long wi = IntegerSquareRoot(inner - dy2);
      Span(row, cx - wi, cx + wi, fillWord);
    }
  }
}

}  // namespace velmora
