#include "view/camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/checked.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

// The value of pi the camera has always used; it makes Focal at 45 degrees
// come out a little above 359.
constexpr double kPi = 3.1415926535;

double Dot(const double (&row)[4], double x, double y, double z) { return x * row[1] + y * row[2] + z * row[3]; }

// An axis end seen from one eye: its eye coordinates, the size of the terms
// they were computed from, and, when it lies in front of the eye, its pixel.
struct AxisEnd {
  double h = 0, v = 0, d = 0;
  double size = 0;
  double px = 0, py = 0;
};

// How far, relative to the size of its terms, a computed eye coordinate may
// stand from its exact value: the camera rows come from a unit direction and
// every coordinate is a few products and differences away from them.
constexpr double kRounding = 64 * std::numeric_limits<double>::epsilon();

double Length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// An axis that lies in the eye's plane, or runs through the eye, has no
// picture: its image is a point at infinity or a single point, and what the
// rounding of its coordinates makes of it points nowhere in particular. `u` is
// the axis direction in camera coordinates.
bool HasNoPicture(const AxisEnd& a, const AxisEnd& b, const double (&u)[3]) {
  const double tolerance = kRounding * std::max(a.size, b.size);
  if (std::fabs(a.d) <= tolerance && std::fabs(b.d) <= tolerance) return true;
  // The distance of the eye from the axis line is |a x u| / |u|.
  const double cx = a.v * u[2] - a.d * u[1], cy = a.d * u[0] - a.h * u[2], cz = a.h * u[1] - a.v * u[0];
  return Length(cx, cy, cz) <= tolerance * Length(u[0], u[1], u[2]);
}

// Lines are kept within a box around the plot before they become whole
// pixels; a cut line runs this far beyond its visible end.
constexpr double kBoxLeft = -kPlotWidth, kBoxRight = 2.0 * kPlotWidth;
constexpr double kBoxTop = -kPlotHeight, kBoxBottom = 2.0 * kPlotHeight;
constexpr double kReach = 4.0 * (kPlotWidth + kPlotHeight);

// The part of an axis in front of the eye. Where the axis crosses the eye's
// plane, its image runs to infinity in the direction of the crossing point's
// screen coordinates, so the cut end is taken far along that direction.
std::optional<AxisLine> VisiblePart(const AxisEnd& a, const AxisEnd& b, double focal) {
  if (a.d > 0 && b.d > 0) return AxisLine{a.px, a.py, b.px, b.py};
  if (!(a.d > 0) && !(b.d > 0)) return std::nullopt;
  const AxisEnd& front = a.d > 0 ? a : b;
  const AxisEnd& back = a.d > 0 ? b : a;
  const double s = front.d / (front.d - back.d);
  const double dx = (front.h + s * (back.h - front.h)) * focal;
  const double dy = -(front.v + s * (back.v - front.v)) * focal;
  const double length = std::hypot(dx, dy);
  if (!(length > 0) || !std::isfinite(length)) return AxisLine{front.px, front.py, front.px, front.py};
  const double reach = std::hypot(front.px - kPlotCentreX, front.py - kPlotCentreY) + kReach;
  const AxisLine line{front.px, front.py, front.px + dx / length * reach, front.py + dy / length * reach};
  return a.d > 0 ? line : AxisLine{line.x2, line.y2, line.x1, line.y1};
}

// Liang-Barsky: the part of a line inside the box, if any.
std::optional<AxisLine> InsideBox(const AxisLine& line) {
  if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) || !std::isfinite(line.y2))
    return std::nullopt;
  const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {line.x1 - kBoxLeft, kBoxRight - line.x1, line.y1 - kBoxTop, kBoxBottom - line.y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return std::nullopt;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return std::nullopt;
  if (t0 == 0 && t1 == 1) return line;
  return AxisLine{line.x1 + t0 * dx, line.y1 + t0 * dy, line.x1 + t1 * dx, line.y1 + t1 * dy};
}

// What of an axis is drawn for one eye: the part in front of it, kept within
// the box around the plot.
std::optional<AxisLine> PictureOf(const AxisEnd& a, const AxisEnd& b, const double (&u)[3], double focal) {
  if (HasNoPicture(a, b, u)) return std::nullopt;
  const auto line = VisiblePart(a, b, focal);
  return line ? InsideBox(*line) : std::nullopt;
}

void DrawLine(const AxisLine& line, Rgb colour, Canvas& canvas, int width) {
  const auto x1 = CheckedRound<int>(line.x1), y1 = CheckedRound<int>(line.y1);
  const auto x2 = CheckedRound<int>(line.x2), y2 = CheckedRound<int>(line.y2);
  if (x1 && y1 && x2 && y2) canvas.Line(*x1, *y1, *x2, *y2, colour, width);
}

}  // namespace

void AcceptView3DSettings(View3DSettings& s, std::string_view eyeDistanceText, bool glasses,
                          std::string_view angleText) {
  const double length = std::sqrt(s.DireccX * s.DireccX + s.DireccY * s.DireccY + s.DireccZ * s.DireccZ);
  if (length > 0 && std::isfinite(length)) {
    s.DireccX /= length;
    s.DireccY /= length;
    s.DireccZ /= length;
  }
  if (const auto distance = ParseUserNumber(eyeDistanceText)) s.Entreojo = -*distance;
  s.Gafas = glasses;
  if (const auto angle = ParseUserNumber(angleText)) s.Grado = *angle;
}

Camera3D Arreglo3D(const View3DSettings& s) {
  Camera3D c;
  c.Gafas3d = s.Gafas;
  c.Observadorx = s.X0;
  c.Observadory = s.Y0;
  c.Observadorz = s.Z0;
  c.Distanciaojos = s.Entreojo;
  c.Colorizquierdo = MakeRgb(s.Redes, 0, 0);
  c.Colorderecho = MakeRgb(0, 0, s.Greenes);
  c.Colormezcla = MakeRgb(s.Redes, 0, s.Greenes);
  c.Colorfondo = kBlack;

  auto& m = c.Matrizvista;
  m[3][1] = s.DireccX;
  m[3][2] = s.DireccY;
  m[3][3] = s.DireccZ;
  // Screen right lies in the horizontal plane; a vertical view takes +x.
  m[1][1] = s.DireccY;
  m[1][2] = -s.DireccX;
  if (s.DireccX == 0 && s.DireccY == 0) m[1][1] = 1;
  // Screen up = row 1 x row 3, for a row 1 whose z component is 0.
  m[2][1] = m[1][2] * m[3][3];
  m[2][2] = -m[1][1] * m[3][3];
  m[2][3] = m[1][1] * m[3][2] - m[3][1] * m[1][2];

  const double e2x = c.Observadorx + m[1][1] * c.Distanciaojos;
  const double e2y = c.Observadory + m[1][2] * c.Distanciaojos;
  for (int k = 1; k <= 3; ++k) c.Ojos[1][k] = Dot(m[k], c.Observadorx, c.Observadory, c.Observadorz);
  for (int k = 1; k <= 3; ++k) c.Ojos[2][k] = Dot(m[k], e2x, e2y, c.Observadorz) - c.Ojos[1][k];

  // An angle whose tangent is 0 leaves Focal at the angle itself.
  c.Focal = s.Grado;
  const double tangent = std::tan(c.Focal * kPi / 180);
  if (tangent != 0) {
    const double focal = (1 / tangent) * 359;
    if (std::isfinite(focal)) c.Focal = focal;
  }
  return c;
}

void PaintBackground3D(const Camera3D& camera, Canvas& canvas) { canvas.Clear(camera.Colorfondo); }

EyeCoordinates ToEyeCoordinates(const Camera3D& c, double x, double y, double z) {
  return {Dot(c.Matrizvista[1], x, y, z) - c.Ojos[1][1], Dot(c.Matrizvista[2], x, y, z) - c.Ojos[1][2],
          Dot(c.Matrizvista[3], x, y, z) - c.Ojos[1][3]};
}

ScreenPoint Project(const Camera3D& c, const EyeCoordinates& p) {
  ScreenPoint s;
  s.x = p.h * c.Focal / p.d + kPlotCentreX;
  s.y = kPlotCentreY - p.v * c.Focal / p.d;
  const double d2 = p.d - c.Ojos[2][3];
  s.x2 = (p.h - c.Ojos[2][1]) * c.Focal / d2 + kPlotCentreX;
  return s;
}

Axes3D Eixos3D(const Camera3D& c, double xmx, double ymn, Canvas& canvas, int lineWidth) {
  Axes3D axes;
  const double eye1 = Length(c.Ojos[1][1], c.Ojos[1][2], c.Ojos[1][3]);
  const double eye2 = eye1 + Length(c.Ojos[2][1], c.Ojos[2][2], c.Ojos[2][3]);
  for (int a = 1; a <= 3; ++a) {
    const double u[3] = {c.Matrizvista[1][a], c.Matrizvista[2][a], c.Matrizvista[3][a]};
    const double uSize = Length(u[0], u[1], u[2]);
    AxisEnd first[2], second[2];
    const double t[2] = {xmx, ymn};
    for (int e = 0; e < 2; ++e) {
      const EyeCoordinates p{t[e] * u[0] - c.Ojos[1][1], t[e] * u[1] - c.Ojos[1][2], t[e] * u[2] - c.Ojos[1][3]};
      const ScreenPoint s = Project(c, p);
      const double along = std::fabs(t[e]) * uSize;
      first[e] = {p.h, p.v, p.d, along + eye1, s.x, s.y};
      second[e] = {p.h - c.Ojos[2][1], p.v, p.d - c.Ojos[2][3], along + eye2, s.x2, s.y};
    }
    axes.Ejes[a] = PictureOf(first[0], first[1], u, c.Focal);
    if (c.Gafas3d) axes.Ejesderecho[a] = PictureOf(second[0], second[1], u, c.Focal);

    if (axes.Ejes[a]) DrawLine(*axes.Ejes[a], kAxisColours[a], canvas, lineWidth);
    if (c.Gafas3d) {
      if (axes.Ejes[a]) DrawLine(*axes.Ejes[a], c.Colorizquierdo, canvas, lineWidth);
      if (axes.Ejesderecho[a]) DrawLine(*axes.Ejesderecho[a], c.Colorderecho, canvas, lineWidth);
    }
  }
  return axes;
}

void EraseAxes3D(const Axes3D& axes, Canvas& canvas, int lineWidth) {
  for (int a = 1; a <= 3; ++a) {
    if (axes.Ejes[a]) DrawLine(*axes.Ejes[a], kBlack, canvas, lineWidth);
    if (axes.Ejesderecho[a]) DrawLine(*axes.Ejesderecho[a], kBlack, canvas, lineWidth);
  }
}

}  // namespace velmora
