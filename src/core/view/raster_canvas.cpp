/*
 * Allocates the plot as kPlotWidth x kPlotHeight black pixel words in one row-major vector; Count
 * matches exact words.
 */
#include "view/raster_canvas.h"

#include <algorithm>

namespace velmora {

RasterCanvas::RasterCanvas() : words_(static_cast<size_t>(kPlotWidth) * kPlotHeight, WordOf(kBlack)) {}

int RasterCanvas::Count(Rgb colour) const {
  return static_cast<int>(std::count(words_.begin(), words_.end(), WordOf(colour)));
}

}  // namespace velmora
