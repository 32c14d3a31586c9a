/*
 * Turns a plot pixel into world coordinates: subtract the frame origin's pixel offset, divide by
 * the scale, then add the frame's reference coordinate. The plot's y runs downward, so the y
 * offset is taken the other way round. Each text changes only when every step stays finite.
 */
#include "view/readout2d.h"

#include <cmath>
#include <optional>

#include "numeric/number_text.h"

namespace velmora {
namespace {

// A division by a zero scale and an overflow are failures, not infinities.
std::optional<double> Finite(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// a / b + c; nothing when a step fails.
std::optional<double> Quotient(double a, double b, double c) {
  // A zero scale is refused before dividing; for example a = 30, b = 10, c = 2 gives 5.
  if (b == 0) return std::nullopt;
  const auto q = Finite(a / b);
  if (!q) return std::nullopt;
  return Finite(*q + c);
}

void Store(std::optional<double> value, std::string& text) {
  if (value) text = FormatSpanish(*value);
}

}  // namespace

void UpdateReadOut(const SimulationState& s, float X, float Y, ReadOut& r) {
  const double x = X, y = Y;
  if (s.CM) {
    Store(Quotient(x - s.Desplazx, s.Escalax, s.Xcm), r.Lecturax);
    Store(Quotient(s.Desplazy - y, s.Escalay, s.Ycm), r.Lecturay);
  } else if (s.Semueveconcuerpo) {
    const int b = s.Conquecuerposemueve;
    // A frame body past the table leaves both texts as they were.
    if (b > kMaxBodies) return;
    Store(Quotient(x - s.Desplazx, s.Escalax, s.Constantes[b][slot::X]), r.Lecturax);
    Store(Quotient(s.Desplazy - y, s.Escalay, s.Constantes[b][slot::Y]), r.Lecturay);
  } else {
    Store(Quotient(x, s.Escalax, s.Esquinax), r.Lecturax);
    // In the fixed frame y is Esquinay - Y / Escalay, and each step is checked.
    const auto down = s.Escalay == 0 ? std::nullopt : Finite(y / s.Escalay);
    Store(down ? Finite(s.Esquinay - *down) : std::nullopt, r.Lecturay);
  }
}

std::string ReadOutCaptionX(const ReadOut& r) { return "X = " + r.Lecturax; }
std::string ReadOutCaptionY(const ReadOut& r) { return "Y = " + r.Lecturay; }

}  // namespace velmora
