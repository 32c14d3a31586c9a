#pragma once
// The 2D axes of the plot, their ticks and the places of the two rows of tick
// labels, in plot pixels (x to the right, y downward). The axes cross at
// (359, 245); tick k (1..20) of each axis lies k twentieths along it.

#include <string>

#include "view/canvas.h"

namespace velmora {

inline constexpr int kTickCount = 20;
inline constexpr int kTickLabels = 19;  // labels 0..18 belong to ticks 1..19
inline constexpr float kAxisCrossX = 359;
inline constexpr float kAxisCrossY = 245;

// A segment with single-precision ends, as the plot's line drawing takes them.
struct Segment {
  float x1, y1, x2, y2;
};

Segment HorizontalAxis();  // (0, 245)-(718, 245)
Segment VerticalAxis();    // (359, 0)-(359, 489)
// Tick k of the vertical axis: (359, k x 489/20)-(365, k x 489/20).
Segment VerticalAxisTick(int k);
// Tick k of the horizontal axis: (k x 718/20, 245)-(k x 718/20, 253).
Segment HorizontalAxisTick(int k);

// Draws a segment on the canvas; single-precision ends round to the nearest
// pixel (halves to even).
void DrawSegment(Canvas& canvas, const Segment& s, Rgb colour, int width = 1);

// Where the tick labels stand. `Coordx`(k-1), beside the vertical axis, shows
// the world y of tick k; `Coordy`(k-1), under the horizontal axis, its world x.
struct LabelPlace {
  float left, top;
};
LabelPlace CoordxPlace(int k);  // left 367, top k x 489/20 - 5
LabelPlace CoordyPlace(int k);  // left k x 718/20 - 5, top 255
inline constexpr float kTickLabelWidthHidden = 35;  // start-up width
inline constexpr float kTickLabelWidthShown = 103;  // width while a paused run shows them

// A tick label's caption: the number's text cut or filled with blanks to 16
// characters.
std::string TickCaption(double value);

// Paints the ticks 1..19 and both axes over in black. The labels are hidden by
// the window (the erase hides all 38 of them); tick 20, on the border of the
// drawing area, is left as it is.
void EraseAxes2D(Canvas& canvas);

}  // namespace velmora
