/*
 * Builds the 2D plot's axes and ticks as single-precision segments in plot pixels, rounds them to
 * whole pixels when they are drawn, and gives the places and the 16-character captions of the tick
 * labels. EraseAxes2D paints ticks 1..19 and both axes in black.
 */
#include "view/axes2d.h"

#include "numeric/checked.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

// The products are formed in double precision and handed over as singles.
float Along(int k, double length) { return static_cast<float>(length / 20 * k); }

// A coordinate that has no int value is drawn at 0.
int Pixel(float coordinate) { return CheckedRound<int>(coordinate).value_or(0); }

}  // namespace

Segment HorizontalAxis() { return {0, kAxisCrossY, kPlotWidth, kAxisCrossY}; }
Segment VerticalAxis() { return {kAxisCrossX, 0, kAxisCrossX, kPlotHeight}; }

Segment VerticalAxisTick(int k) {
  // For k = 10, 489 / 20 x 10 = 244.5.
  const float y = Along(k, kPlotHeight);
  return {kAxisCrossX, y, kAxisCrossX + 6, y};
}

Segment HorizontalAxisTick(int k) {
  const float x = Along(k, kPlotWidth);
  return {x, kAxisCrossY, x, kAxisCrossY + 8};
}

void DrawSegment(Canvas& canvas, const Segment& s, Rgb colour, int width) {
  canvas.Line(Pixel(s.x1), Pixel(s.y1), Pixel(s.x2), Pixel(s.y2), colour, width);
}

LabelPlace CoordxPlace(int k) {
  // For k = 1 the top is 489 / 20 - 5 = 19.45.
  return {367, static_cast<float>(static_cast<double>(kPlotHeight) / 20 * k - 5)};
}

LabelPlace CoordyPlace(int k) {
  return {static_cast<float>(static_cast<double>(kPlotWidth) / 20 * k - 5), 255};
}

std::string TickCaption(double value) {
  std::string text = FormatSpanish(value);
  // Longer texts are cut to 16 characters, and shorter ones are padded with blanks.
  text.resize(16, ' ');
  return text;
}

void EraseAxes2D(Canvas& canvas) {
  // Tick 20 is not included and keeps its colour.
  for (int k = 1; k <= kTickLabels; ++k) {
    DrawSegment(canvas, VerticalAxisTick(k), kBlack);
    DrawSegment(canvas, HorizontalAxisTick(k), kBlack);
  }
  DrawSegment(canvas, HorizontalAxis(), kBlack);
  DrawSegment(canvas, VerticalAxis(), kBlack);
}

}  // namespace velmora
