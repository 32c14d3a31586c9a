#pragma once
// One drawn frame of a 3D run: the phase-space plot, or the perspective view
// through the camera with the white centre-of-mass mark and the bodies as
// trail points or as depth-ordered discs, plain or as a red/blue anaglyph
// pair.
//
// The frame uses the law results Derivadax, Derivaday, Derivadaz as scratch
// for the view coordinates of each projected point (u screen-right, w
// screen-up, d the depth): element i for body i, element 0 for the centre of
// mass. The next step overwrites them before it reads them.
//
// A pixel is rounded half to even into 16 bits (Pixelx, Pixely, Pixelx2); a
// pixel that cannot be formed or does not fit keeps its previous value. Bodies
// are drawn only within 0..11000 x 0..8000 (the canvas clips what lies beyond
// the plot); the centre-of-mass mark is set without that test.

#include <cstdint>

#include "formula/operation.h"
#include "model/state.h"
#include "view/camera.h"
#include "view/canvas.h"

namespace velmora {

// How the phase plot of a trajectory law turns the last step's x
// displacement into a momentum: the timed steppers take (displacement /
// Deltat) x mass, the untimed ones (displacement x mass) / Deltat. The two
// may differ in the last bit.
enum class DisplacementMomentum : std::uint8_t { RateTimesMass, DisplacementTimesMassOverStep };

// `fase` set: the phase-space plot, x against momentum, in the run's 2D view
// window, and nothing else. Otherwise the centre-of-mass mark (when `Sistema`
// is set), then the trail points (`Tr` set) or the disc frame.
void DrawFrame3D(SimulationState& s, const Camera3D& camera, Canvas& canvas, LawType law,
                 DisplacementMomentum momentum);

// The perspective view alone, whatever `fase` holds (the Runge-Kutta steppers
// have no phase-space plot): the centre-of-mass mark, then the trail points
// or the disc frame.
void DrawPerspectiveFrame3D(SimulationState& s, const Camera3D& camera, Canvas& canvas);

// The drawing order of a new 3D run: positions 1..N hold bodies 1..N.
void ResetDrawingOrder(SimulationState& s);

}  // namespace velmora
