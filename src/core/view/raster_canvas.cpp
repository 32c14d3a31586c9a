#include "view/raster_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace velmora {

RasterCanvas::RasterCanvas() : pixels_(static_cast<size_t>(kPlotWidth) * kPlotHeight, kBlack) {}

void RasterCanvas::Clear(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void RasterCanvas::SetPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= kPlotWidth || y >= kPlotHeight) return;
  pixels_[static_cast<size_t>(y) * kPlotWidth + static_cast<size_t>(x)] = colour;
}

Rgb RasterCanvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kPlotWidth || y >= kPlotHeight) return kBlack;
  return pixels_[static_cast<size_t>(y) * kPlotWidth + static_cast<size_t>(x)];
}

void RasterCanvas::Line(int x1, int y1, int x2, int y2, Rgb colour, int width) {
  // Bresenham, with a square brush for wider lines. Coordinates far outside
  // the plot are clamped first so that the walk stays short.
  const auto clampCoord = [](int v) { return std::clamp(v, -4 * kPlotWidth, 4 * kPlotWidth); };
  x1 = clampCoord(x1), y1 = clampCoord(y1), x2 = clampCoord(x2), y2 = clampCoord(y2);
  const int half = std::max(width, 1) / 2;
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    for (int oy = -half; oy <= half; ++oy)
      for (int ox = -half; ox <= half; ++ox) SetPixel(x1 + ox, y1 + oy, colour);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void RasterCanvas::FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  if (radius < 0) return;
  const long long outer = static_cast<long long>(radius) * radius;
  const long long inner = static_cast<long long>(radius - 1) * (radius - 1);
  const int x0 = std::max(cx - radius, 0), x1 = std::min(cx + radius, kPlotWidth - 1);
  const int y0 = std::max(cy - radius, 0), y1 = std::min(cy + radius, kPlotHeight - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const long long d = static_cast<long long>(x - cx) * (x - cx) + static_cast<long long>(y - cy) * (y - cy);
      if (d > outer) continue;
      SetPixel(x, y, radius == 0 || d > inner ? rim : fill);
    }
}

int RasterCanvas::Count(Rgb colour) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), colour));
}

}  // namespace velmora
