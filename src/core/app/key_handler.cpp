#include "app/key_handler.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// True when an operation on finite operands gave no usable result; the
// target then keeps its value, as a failing statement does.
bool Failed(double result, double a, double b) {
  return !std::isfinite(result) && std::isfinite(a) && std::isfinite(b);
}

// Only a constant or the radius is the user's to change during a run: slot 0
// is the zero every negation reads, the others belong to the stepper.
bool IsKeyTarget(int target) {
  return slot::IsConstant(target) || target == slot::Radius;
}

void ChangeChosenValue(SimulationState& s, double sign) {
  // Row 0 is no body, but the switches may still point at it: the change then
  // lands there, harmlessly. A body past the table is a failing statement.
  if (s.Cuerpoavariar >= kBodyRows || !IsKeyTarget(s.Constanteavariar)) return;
  double& value = s.Constantes[s.Cuerpoavariar][s.Constanteavariar];
  const double amount = sign * s.Cantidadavariar;
  const double changed = value + amount;
  if (!Failed(changed, value, amount)) value = changed;
}

}  // namespace

void HandleKeyPress(SimulationState& state, std::string_view typed) {
  if (typed == "+") {
    ChangeChosenValue(state, 1.0);
  } else if (typed == "-") {
    ChangeChosenValue(state, -1.0);
  } else if (typed == "p") {
    state.Detenersimulacion = true;
  }
  RecomputeMasses(state);
}

void RecomputeMasses(SimulationState& s) {
  const int n = std::min<int>(s.Totalcuerpos, kMaxBodies);
  double total = 0;
  bool overflow = false;
  for (int i = 1; i <= n; ++i) {
    const double m = s.Constantes[i][slot::Mass];
    const double sum = total + m;
    if (Failed(sum, total, m)) {
      overflow = true;
      break;
    }
    total = sum;
  }
  if (!overflow) s.Masatotal = total;

  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      const double mi = s.Constantes[i][slot::Mass];
      const double mj = s.Constantes[j][slot::Mass];
      if (mj == 0) continue;
      const double ratio = mi / mj;
      if (!Failed(ratio, mi, mj)) s.Cocientemasas[i][j] = ratio;
    }
  }
}

}  // namespace velmora
