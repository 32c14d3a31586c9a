#pragma once
// A plot held in memory: the Canvas the core tests and the probe draw on. It
// draws through ScanLines, as the window's image does.

#include <vector>

#include "view/canvas.h"
#include "view/scan_lines.h"

namespace velmora {

class RasterCanvas final : public Canvas {
 public:
  RasterCanvas();

  void Clear(Rgb colour) override { Pixels().Fill(colour); }
  void SetPixel(int x, int y, Rgb colour) override { Pixels().SetPixel(x, y, colour); }
  Rgb GetPixel(int x, int y) const override { return ReadPixel(words_.data(), kPlotWidth, x, y); }
  void Line(int x1, int y1, int x2, int y2, Rgb colour, int width) override {
    Pixels().Line(x1, y1, x2, y2, colour, width);
  }
  void FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) override {
    Pixels().FilledCircle(cx, cy, radius, fill, rim);
  }

  // How many pixels hold `colour`.
  int Count(Rgb colour) const;

 private:
  ScanLines Pixels() { return ScanLines(words_.data(), kPlotWidth); }
  std::vector<PixelWord> words_;
};

}  // namespace velmora
