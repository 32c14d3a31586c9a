#include "view/frame3d.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "numeric/checked.h"
#include "view/frame2d.h"

namespace velmora {
namespace {

bool InWindow(int x, int y) { return x >= 0 && x <= kDrawableWidth && y >= 0 && y <= kDrawableHeight; }

bool Finite(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

EyeCoordinates ViewOf(const Camera3D& c, const BodyRow& b) {
  return ToEyeCoordinates(c, b[slot::X], b[slot::Y], b[slot::Z]);
}

// (numerator x Focal) / depth. One that cannot be formed from finite values
// is NaN, and one that overflows is infinite: no pixel is taken from either,
// as the checked conversions refuse them. (A plain double rather than an
// optional one: it is formed for every body of every frame.)
double Perspective(const Camera3D& c, double numerator, double depth) {
  if (depth == 0 || !Finite(numerator, depth, c.Focal)) return std::numeric_limits<double>::quiet_NaN();
  return numerator * c.Focal / depth;
}

// The first-eye pixel: (u Focal) / d + 359 and 245 - (w Focal) / d; each
// coordinate that cannot be formed or stored keeps its value.
void StoreFirstEyePixel(const Camera3D& c, const EyeCoordinates& p, std::int16_t& x, std::int16_t& y) {
  AssignRounded(x, Perspective(c, p.h, p.d) + kPlotCentreX);
  AssignRounded(y, kPlotCentreY - Perspective(c, p.v, p.d));
}

// The second eye sees the point at the depth d2 = d - Ojos(2, 3) and shifted
// by Ojos(2, 1): (u - Ojos(2, 1)) Focal / d2, before the centre is added.
double SecondEyeOffset(const Camera3D& c, double u, double d2) { return Perspective(c, u - c.Ojos[2][1], d2); }

// The trail points take the second-eye column as a single-precision pixel;
// the plot takes the nearest whole column.
std::optional<int> SecondEyeColumn(const Camera3D& c, double u, double d2) {
  return CheckedRound<int>(static_cast<float>(SecondEyeOffset(c, u, d2) + kPlotCentreX));
}

void PhasePlot(SimulationState& s, Canvas& canvas, LawType law, DisplacementMomentum order) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    double momentum = b[slot::Vx] * b[slot::Mass];
    if (law == kTrajectories)
      momentum = order == DisplacementMomentum::RateTimesMass ? (s.Incrementox[i] / s.Deltat) * b[slot::Mass]
                                                               : (s.Incrementox[i] * b[slot::Mass]) / s.Deltat;
    AssignRounded(s.Pixelx[i], (b[slot::X] - s.Esquinax) * s.Escalax);
    AssignRounded(s.Pixely[i], (s.Esquinay - momentum) * s.Escalay);
    if (InWindow(s.Pixelx[i], s.Pixely[i])) canvas.SetPixel(s.Pixelx[i], s.Pixely[i], s.Colorcuerpo[i]);
  }
}

// The white mark of the centre of mass, recomputed, when it lies in front of
// the eye. It is never erased, so successive marks leave a trail.
void MarkCentreOfMass(SimulationState& s, const Camera3D& c, Canvas& canvas) {
  if (!s.Sistema || s.Masatotal == 0) return;
  double x = 0, y = 0, z = 0;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    x = x + b[slot::Mass] * b[slot::X];
    y = y + b[slot::Mass] * b[slot::Y];
    z = z + b[slot::Mass] * b[slot::Z];
  }
  s.Xcm = x / s.Masatotal;
  s.Ycm = y / s.Masatotal;
  s.Zcm = z / s.Masatotal;
  const EyeCoordinates p = ToEyeCoordinates(c, s.Xcm, s.Ycm, s.Zcm);
  s.Derivadaz[0] = p.d;
  if (!(p.d > 0)) return;
  s.Derivadax[0] = p.h;
  s.Derivaday[0] = p.v;
  StoreFirstEyePixel(c, p, s.Pixelx[0], s.Pixely[0]);
  canvas.SetPixel(s.Pixelx[0], s.Pixely[0], kWhite);
}

// With glasses each eye's point reads the plot first: where the other eye's
// colour (or the mix) already lies, the two images meet and the mix shows.
void AnaglyphPoint(SimulationState& s, Canvas& canvas, int x, int y, Rgb own, Rgb other, Rgb mix) {
  s.Colorleido = canvas.GetPixel(x, y);
  canvas.SetPixel(x, y, s.Colorleido == other || s.Colorleido == mix ? mix : own);
}

// One point per body in front of the eye, in body order; a pixel outside the
// visibility window is parked at (11000, 8000).
void TrailPoints(SimulationState& s, const Camera3D& c, Canvas& canvas) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const EyeCoordinates p = ViewOf(c, s.Constantes[static_cast<size_t>(i)]);
    s.Derivadaz[i] = p.d;
    if (!(p.d > 0)) continue;
    s.Derivadax[i] = p.h;
    s.Derivaday[i] = p.v;
    StoreFirstEyePixel(c, p, s.Pixelx[i], s.Pixely[i]);
    if (!InWindow(s.Pixelx[i], s.Pixely[i])) {
      s.Pixelx[i] = static_cast<std::int16_t>(kDrawableWidth);
      s.Pixely[i] = static_cast<std::int16_t>(kDrawableHeight);
    }
    const int x = s.Pixelx[i], y = s.Pixely[i];
    if (!c.Gafas3d) {
      canvas.SetPixel(x, y, s.Colorcuerpo[i]);
      continue;
    }
    AnaglyphPoint(s, canvas, x, y, c.Colorizquierdo, c.Colorderecho, c.Colormezcla);
    s.Derivadaz[i] = p.d - c.Ojos[2][3];
    if (const auto x2 = SecondEyeColumn(c, p.h, s.Derivadaz[i]))
      AnaglyphPoint(s, canvas, *x2, y, c.Colorderecho, c.Colorizquierdo, c.Colormezcla);
  }
}

// Paints the body `b` when it lies in front of the eye: a disc in its colour,
// or with glasses a first-eye disc and then a second-eye disc of the same
// radius and row. The nearest body of the frame (`nearest`) takes its
// second-eye column rounded down before the centre is added; every other
// body takes it rounded to the nearest column.
void PaintDisc(SimulationState& s, const Camera3D& c, Canvas& canvas, int b, bool nearest) {
  const double d = s.Derivadaz[b];
  if (!(d > 0)) {
    s.Cuerpovisible[b] = false;
    return;
  }
  s.Cuerpovisible[b] = true;
  const std::int16_t x = s.Pixelx[b], y = s.Pixely[b];
  if (!c.Gafas3d) {
    DrawDisc(canvas, x, y, s.Radiopixel[b], s.Colorcuerpo[b], s.Colorcuerpo[b]);
    return;
  }
  DrawDisc(canvas, x, y, s.Radiopixel[b], c.Colorizquierdo, c.Colorizquierdo);
  s.Derivadaz[b] = d - c.Ojos[2][3];
  const double offset = SecondEyeOffset(c, s.Derivadax[b], s.Derivadaz[b]);
  if (nearest) {
    if (const auto column = CheckedConvert<std::int16_t>(std::floor(offset) + kPlotCentreX)) s.Pixelx2[b] = *column;
  } else {
    AssignRounded(s.Pixelx2[b], offset + kPlotCentreX);
  }
  DrawDisc(canvas, s.Pixelx2[b], y, s.Radiopixel[b], c.Colorderecho, c.Colorderecho);
}

// Whether no body of the drawing order is deeper than the one before it
// (false where a depth is NaN). The order of the last frame mostly still
// holds, and then OrderByDepth would exchange nothing.
bool InOrderOfDepth(const SimulationState& s) {
  for (int k = 2; k <= s.Totalcuerpos; ++k)
    if (!(s.Derivadaz[s.Ordencuerpos[k]] <= s.Derivadaz[s.Ordencuerpos[k - 1]])) return false;
  return true;
}

// Position k takes a body of the greatest depth among positions k..N,
// exchanged with each deeper body in turn; equal depths are never
// exchanged. The body at k is held aside while the others are read.
void OrderByDepth(SimulationState& s) {
  const int n = s.Totalcuerpos;
  auto& order = s.Ordencuerpos;
  for (int k = 1; k <= n - 1; ++k) {
    std::uint8_t deepest = order[k];
    double depth = s.Derivadaz[deepest];
    for (int j = k + 1; j <= n; ++j) {
      const double d = s.Derivadaz[order[j]];
      if (depth < d) std::swap(deepest, order[j]), depth = d;
    }
    order[k] = deepest;
  }
}

// Erases the discs of the last disc frame, projects every body, then paints
// the discs from the farthest body to the nearest, so that nearer bodies
// cover farther ones. The order goes on from the one the last frame left.
void DiscFrame(SimulationState& s, const Camera3D& c, Canvas& canvas) {
  const int n = s.Totalcuerpos;
  for (int i = 1; i <= n; ++i) {
    if (s.Cuerpovisible[i]) {
      DrawDisc(canvas, s.Pixelx[i], s.Pixely[i], s.Radiopixel[i], c.Colorfondo, kBlack);
      if (c.Gafas3d) DrawDisc(canvas, s.Pixelx2[i], s.Pixely[i], s.Radiopixel[i], c.Colorfondo, kBlack);
    }
    const EyeCoordinates p = ViewOf(c, s.Constantes[static_cast<size_t>(i)]);
    s.Derivadax[i] = p.h;
    s.Derivaday[i] = p.v;
    s.Derivadaz[i] = p.d;
    StoreFirstEyePixel(c, p, s.Pixelx[i], s.Pixely[i]);
    // The window test looks at the pixel, not the depth: a body behind the
    // eye gets a radius of its own sign and is never painted.
    if (InWindow(s.Pixelx[i], s.Pixely[i]))
      AssignSingle(s.Radiopixel[i], s.Radiofocal[i] / p.d);
    else
      s.Radiopixel[i] = 0;
  }
  if (!InOrderOfDepth(s)) OrderByDepth(s);
  for (int k = 1; k <= n - 1; ++k) PaintDisc(s, c, canvas, s.Ordencuerpos[k], false);
  if (n >= 1) PaintDisc(s, c, canvas, s.Ordencuerpos[n], true);
}

}  // namespace

void DrawFrame3D(SimulationState& s, const Camera3D& camera, Canvas& canvas, LawType law,
                 DisplacementMomentum momentum) {
  if (s.fase) {
    PhasePlot(s, canvas, law, momentum);
    return;
  }
  DrawPerspectiveFrame3D(s, camera, canvas);
}

void DrawPerspectiveFrame3D(SimulationState& s, const Camera3D& camera, Canvas& canvas) {
  MarkCentreOfMass(s, camera, canvas);
  if (s.Tr)
    TrailPoints(s, camera, canvas);
  else
    DiscFrame(s, camera, canvas);
}

void ResetDrawingOrder(SimulationState& s) {
  for (int k = 1; k <= s.Totalcuerpos; ++k) s.Ordencuerpos[k] = static_cast<std::uint8_t>(k);
}

}  // namespace velmora
