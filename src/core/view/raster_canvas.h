#pragma once
// A plot held in memory: the Canvas the core tests and the probe draw on.

#include <vector>

#include "view/canvas.h"

namespace velmora {

class RasterCanvas final : public Canvas {
 public:
  RasterCanvas();

  void Clear(Rgb colour) override;
  void SetPixel(int x, int y, Rgb colour) override;
  Rgb GetPixel(int x, int y) const override;
  void Line(int x1, int y1, int x2, int y2, Rgb colour, int width) override;
  void FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) override;

  // How many pixels hold `colour`.
  int Count(Rgb colour) const;

 private:
  std::vector<Rgb> pixels_;
};

}  // namespace velmora
