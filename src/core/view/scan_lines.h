#pragma once
// The plot's pixels as 32-bit words 0xffRRGGBB, one row after another (the
// layout of a 32-bit RGB image), and the drawing of the canvas primitives
// straight into those rows. The in-memory canvas and the window's image both
// draw through it, so the window shows exactly the pixels the core draws.

#include <cstddef>
#include <cstdint>

#include "view/canvas.h"

namespace velmora {

using PixelWord = std::uint32_t;

constexpr PixelWord WordOf(Rgb c) {
  return 0xFF000000u | static_cast<PixelWord>(RedOf(c)) << 16 | static_cast<PixelWord>(GreenOf(c)) << 8 |
         static_cast<PixelWord>(BlueOf(c));
}
constexpr Rgb ColourOf(PixelWord w) {
  return MakeRgb(static_cast<int>(w >> 16 & 0xFF), static_cast<int>(w >> 8 & 0xFF), static_cast<int>(w & 0xFF));
}

// The colour at (x, y) of the rows as ScanLines takes them; black outside the plot.
inline Rgb ReadPixel(const PixelWord* rows, std::ptrdiff_t wordsPerRow, int x, int y) {
  if (x < 0 || y < 0 || x >= kPlotWidth || y >= kPlotHeight) return kBlack;
  return ColourOf(rows[y * wordsPerRow + x]);
}

// A view of kPlotWidth x kPlotHeight pixels; it owns nothing. Everything
// drawn is clipped to the plot.
class ScanLines {
 public:
  // `rows` holds kPlotHeight rows that begin `wordsPerRow` words apart.
  ScanLines(PixelWord* rows, std::ptrdiff_t wordsPerRow) : rows_(rows), wordsPerRow_(wordsPerRow) {}

  void Fill(Rgb colour);
  void SetPixel(int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < kPlotWidth && y < kPlotHeight) Row(y)[x] = WordOf(colour);
  }
  // Both end pixels belong to the line; a wider line is drawn with a square
  // brush of that width around each pixel of the one-pixel line.
  void Line(int x1, int y1, int x2, int y2, Rgb colour, int width);
  // The pixels within `radius` of the centre, a pixel counting as within
  // when its centre lies closer than radius + 1/2 (squared distance at most
  // radius^2 + radius), so that the outline is round with no lone pixel at
  // its four ends; those not within radius - 1 form the rim. Radius 0 is one
  // pixel of the rim colour.
  void FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim);

 private:
  PixelWord* Row(int y) const { return rows_ + y * wordsPerRow_; }
  // A disc of a radius of the table that lies wholly within the plot.
  void SmallDisc(int cx, int cy, int radius, PixelWord fill, PixelWord rim);

  PixelWord* rows_;
  std::ptrdiff_t wordsPerRow_;
};

}  // namespace velmora
