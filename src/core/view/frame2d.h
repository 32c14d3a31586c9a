#pragma once
// One drawn frame of a 2D run, in the fixed frame or in a moving frame, and
// the origin of a moving frame.
//
// Each body's pixel is stored in Pixelx, Pixely (16-bit, halves to even)
// whether or not the body is drawn, so that the next frame can paint its old
// disc over; a pixel that does not fit keeps its previous value. A body is
// drawn only when its pixel lies within 0..11000 x 0..8000; the canvas clips
// what lies beyond the plot.

#include <cstdint>

#include "formula/operation.h"
#include "model/reference_frame.h"
#include "model/state.h"
#include "view/canvas.h"

namespace velmora {

inline constexpr int kDrawableWidth = 11000;
inline constexpr int kDrawableHeight = 8000;

// A body's disc of a real pixel radius at a stored pixel, in 2D as in 3D:
// the nearest whole radius, drawn exactly however far the pixel lies from the
// plot; none when the radius is negative or no number. A radius past the int
// range fills the plot: from a 16-bit pixel it reaches far beyond every corner.
void DrawDisc(Canvas& canvas, std::int16_t x, std::int16_t y, float radius, Rgb fill, Rgb rim);

// Fixed frame: the phase-space plot when `fase` is set (momentum against x,
// on the view's vertical scale; under the trajectory law the momentum comes
// from the last step's x displacement); otherwise the erase of the previous
// discs (discs mode), the white centre-of-mass mark (when `Sistema` is set)
// and the bodies as points (trails) or discs.
// Moving frames: no phase-space plot; the centre of mass is recomputed when
// `Sistema` is set and marked only in the frame that follows a body, as
// `mark` says; every body is drawn relative to the reference point at
// (Desplazx, Desplazy).
enum class CentreOfMassMark : std::uint8_t {
  Point,     // one white pixel, which passes through body 1's Pixelx, Pixely
  Diagonal,  // a white line from one pixel down-right of the mark to the mark
};
void DrawFrame2D(SimulationState& s, Canvas& canvas, Frame frame, LawType law,
                 CentreOfMassMark mark = CentreOfMassMark::Point);

// Xcm, Ycm := the mass-weighted mean position, from Masatotal as it stands;
// false (and nothing changed) when the total mass is 0.
bool RecomputeCentreOfMass(SimulationState& s);

// Puts the origin (Desplazx, Desplazy) of a moving frame at the reference
// point's pixel in the fixed view: the centre of mass (Xcm, Ycm as they
// stand) or the followed body. Nothing for the fixed frame, or for a body
// past the table.
void PlaceOrigin(SimulationState& s, Frame frame);

}  // namespace velmora
