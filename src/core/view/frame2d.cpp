/*
 * Turns world coordinates into 16-bit body pixels through the corner `Esquinax`/`Esquinay` and the
 * scales, and draws one frame of a 2D run. The frame is fixed, a phase plot, or relative to the
 * centre of mass or to a followed body, offset by `Desplazx`/`Desplazy`, which PlaceOrigin sets.
 * Except in a phase plot or with `Tr` set, each frame first paints black the discs at the stored
 * pixels and then stores and draws the new ones, so the pixels kept in `Pixelx`/`Pixely` are what
 * the next frame erases. The centre-of-mass mark borrows body 1's pixel slot until the bodies are
 * placed.
 */
#include "view/frame2d.h"

#include "numeric/checked.h"

namespace velmora {
namespace {

// Both bounds are inclusive.
bool Visible(int x, int y) { return x >= 0 && x <= kDrawableWidth && y >= 0 && y <= kDrawableHeight; }

void StorePixel(SimulationState& s, int i, double x, double y) {
  AssignRounded(s.Pixelx[i], x);
  AssignRounded(s.Pixely[i], y);
}

void EraseDiscs(SimulationState& s, Canvas& canvas) {
  // Each disc is erased where it was last drawn, with black fill and rim.
  for (int i = 1; i <= s.Totalcuerpos; ++i) DrawDisc(canvas, s.Pixelx[i], s.Pixely[i], s.Radiopixel[i], kBlack, kBlack);
}

void DrawBody(SimulationState& s, Canvas& canvas, int i) {
  const std::int16_t x = s.Pixelx[i], y = s.Pixely[i];
  if (!Visible(x, y)) return;
  // With `Tr` only the single pixel is set, and because discs are not erased in that mode, trails
  // stay on the plot.
  if (s.Tr)
    canvas.SetPixel(x, y, s.Colorcuerpo[i]);
  else
    DrawDisc(canvas, x, y, s.Radiopixel[i], s.Colorcuerpo[i], kBlack);
}

void PhasePlot(SimulationState& s, Canvas& canvas, LawType law) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    // With the trajectories law the momentum is the step's displacement over the step times the
    // mass: 0.2 / 0.1 x 3 = 6.
    const double momentum =
        law == kTrajectories ? (s.Incrementox[i] * b[slot::Mass]) / s.Deltat : b[slot::Vx] * b[slot::Mass];
    // The vertical coordinate is the momentum, measured downward from `Esquinay`.
    StorePixel(s, i, (b[slot::X] - s.Esquinax) * s.Escalax, (s.Esquinay - momentum) * s.Escalay);
    if (Visible(s.Pixelx[i], s.Pixely[i])) canvas.SetPixel(s.Pixelx[i], s.Pixely[i], s.Colorcuerpo[i]);
  }
}

void FixedFrame(SimulationState& s, Canvas& canvas, LawType law) {
  // Nothing is erased here, so the phase points build up from frame to frame.
  if (s.fase) {
    PhasePlot(s, canvas, law);
    return;
  }
  if (!s.Tr) EraseDiscs(s, canvas);
  // The mark is drawn only when the total mass is not zero.
  if (s.Sistema && RecomputeCentreOfMass(s)) {
    // The mark borrows body 1's pixel until the bodies are placed; it is
    // never erased, so the centre of mass leaves a white trail.
    StorePixel(s, 1, (s.Xcm - s.Esquinax) * s.Escalax, (s.Esquinay - s.Ycm) * s.Escalay);
    canvas.SetPixel(s.Pixelx[1], s.Pixely[1], kWhite);
  }
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    StorePixel(s, i, (b[slot::X] - s.Esquinax) * s.Escalax, (s.Esquinay - b[slot::Y]) * s.Escalay);
    DrawBody(s, canvas, i);
  }
}

// The centre of mass relative to the followed body `c`. A mark whose pixel
// does not fit 16 bits is not drawn as a line.
void MarkCentreOfMass(SimulationState& s, Canvas& canvas, const BodyRow& c, CentreOfMassMark mark) {
  // Positions relative to the followed body, shifted to its pixel origin.
  const double x = (s.Xcm - c[slot::X]) * s.Escalax + s.Desplazx;
  const double y = (c[slot::Y] - s.Ycm) * s.Escalay + s.Desplazy;
  if (mark == CentreOfMassMark::Point) {
    StorePixel(s, 1, x, y);
    canvas.SetPixel(s.Pixelx[1], s.Pixely[1], kWhite);
    return;
  }
  const auto px = CheckedRound<std::int16_t>(x), py = CheckedRound<std::int16_t>(y);
  // A two-pixel diagonal stroke, drawn only when both rounded coordinates fit 16 bits.
  if (px && py) canvas.Line(*px + 1, *py + 1, *px, *py, kWhite, 1);
}

void MovingFrame(SimulationState& s, Canvas& canvas, Frame frame, CentreOfMassMark mark) {
  const bool centreOfMass = frame.kind == FrameKind::CentreOfMass;
  // With a body outside the table, bodies keep their old pixels but are still drawn.
  const bool bodyInTable = frame.body >= 0 && frame.body <= kMaxBodies;
  if (!s.Tr) EraseDiscs(s, canvas);
  if (s.Sistema) {
    // The centre is zeroed first, so with zero total mass it stays at 0 and no mark is drawn.
    s.Xcm = 0;
    s.Ycm = 0;
    if (RecomputeCentreOfMass(s) && !centreOfMass && bodyInTable)
      MarkCentreOfMass(s, canvas, s.Constantes[static_cast<size_t>(frame.body)], mark);
  }
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    if (centreOfMass) {
      StorePixel(s, i, (b[slot::X] - s.Xcm) * s.Escalax + s.Desplazx, (s.Ycm - b[slot::Y]) * s.Escalay + s.Desplazy);
    } else if (bodyInTable) {
      const BodyRow& c = s.Constantes[static_cast<size_t>(frame.body)];
      StorePixel(s, i, (b[slot::X] - c[slot::X]) * s.Escalax + s.Desplazx,
                 (c[slot::Y] - b[slot::Y]) * s.Escalay + s.Desplazy);
    }
    DrawBody(s, canvas, i);
  }
}

}  // namespace

void DrawDisc(Canvas& canvas, std::int16_t x, std::int16_t y, float radius, Rgb fill, Rgb rim) {
  // A negative or NaN radius draws nothing; a radius that has no int value fills the whole canvas
  // with the fill colour.
  if (!(radius >= 0)) return;
  if (const auto r = CheckedRound<int>(radius))
    canvas.FilledCircle(x, y, *r, fill, rim);
  else
    canvas.Clear(fill);
}

bool RecomputeCentreOfMass(SimulationState& s) {
  // Zero total mass leaves `Xcm` and `Ycm` as they were.
  if (s.Masatotal == 0) return false;
  const MassMoment m = MassMomentOf(s);
  s.Xcm = m.x / s.Masatotal;
  s.Ycm = m.y / s.Masatotal;
  return true;
}

void DrawFrame2D(SimulationState& s, Canvas& canvas, Frame frame, LawType law, CentreOfMassMark mark) {
  if (frame.Moving())
    MovingFrame(s, canvas, frame, mark);
  else
    FixedFrame(s, canvas, law);
}

void PlaceOrigin(SimulationState& s, Frame frame) {
  switch (frame.kind) {
    case FrameKind::Fixed: return;
    case FrameKind::CentreOfMass:
      // The offset is the centre of mass's pixel in the fixed frame, so the moving view starts
      // where the fixed view had the centre.
      s.Desplazx = (s.Xcm - s.Esquinax) * s.Escalax;
      s.Desplazy = (s.Esquinay - s.Ycm) * s.Escalay;
      return;
    case FrameKind::MovingWithBody: {
      // An out-of-range body leaves the offsets unchanged.
      if (frame.body < 0 || frame.body > kMaxBodies) return;
      const BodyRow& b = s.Constantes[static_cast<size_t>(frame.body)];
      s.Desplazx = (b[slot::X] - s.Esquinax) * s.Escalax;
      s.Desplazy = (s.Esquinay - b[slot::Y]) * s.Escalay;
      return;
    }
  }
}

}  // namespace velmora
