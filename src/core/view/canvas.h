#pragma once
// The drawing surface the core draws on: the 718 x 489 pixel plot. The window
// implements it on a QImage; tests may use the in-memory RasterCanvas.

#include <cstdint>

namespace velmora {

inline constexpr int kPlotWidth = 718;
inline constexpr int kPlotHeight = 489;

// 24-bit colour as red + 256 x green + 65536 x blue.
using Rgb = std::int32_t;
constexpr Rgb MakeRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int RedOf(Rgb c) { return c & 0xFF; }
constexpr int GreenOf(Rgb c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Rgb c) { return (c >> 16) & 0xFF; }
inline constexpr Rgb kBlack = MakeRgb(0, 0, 0);
inline constexpr Rgb kWhite = MakeRgb(255, 255, 255);

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Paints the whole surface in one colour.
  virtual void Clear(Rgb colour) = 0;
  virtual void SetPixel(int x, int y, Rgb colour) = 0;
  // The colour at (x, y); black outside the surface.
  virtual Rgb GetPixel(int x, int y) const = 0;
  virtual void Line(int x1, int y1, int x2, int y2, Rgb colour, int width) = 0;
  // A disc of `fill` with a one-pixel rim of `rim`.
  virtual void FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) = 0;
};

}  // namespace velmora
