/*
 * Estimates the position error of one step for the variable-control dialog, using either the
 * Cash-Karp embedded error or Euler step doubling with the dialog's own law evaluation. Every
 * intermediate value passes through Store or Keep. Either one returns false on a non-finite value,
 * and that false travels up the chain to an empty optional. StabilityTest chooses the estimate
 * from the rk switch and formats the largest error. The working state and the full-step tables are
 * changed in place and are not restored.
 */
#include "varcontrol/stability_test.h"

#include <cmath>

#include "formula/operation.h"
#include "numeric/number_text.h"
#include "steppers/cash_karp.h"
#include "varcontrol/dialog_laws.h"

namespace velmora {
namespace {

// Both dialog laws evaluate through DialogDerivades, which always adds the interactions. The
// velocity law integrates only x and y, with the law values as their slopes.
const CashKarpLaw kDialogAccelerationLaw{{{{slot::X, SlopeSource::StageSlot, slot::Vx},
                                           {slot::Y, SlopeSource::StageSlot, slot::Vy},
                                           {slot::Vx, SlopeSource::LawX},
                                           {slot::Vy, SlopeSource::LawY}}},
                                         4,
                                         &DialogDerivades};

const CashKarpLaw kDialogVelocityLaw{{{{slot::X, SlopeSource::LawX}, {slot::Y, SlopeSource::LawY}}},
                                     2,
                                     &DialogDerivades};

// Stores a value of the test's own arithmetic; one that is not finite is an
// overflow, which leaves the target as it was and abandons the test.
[[nodiscard]] bool Store(double& target, double value) {
  if (!std::isfinite(value)) return false;
  target = value;
  return true;
}

// Only a strictly greater error replaces the largest one.
[[nodiscard]] bool Keep(double& largest, double error) {
  if (!std::isfinite(error)) return false;
  if (error > largest) largest = error;
  return true;
}

// This is the weighted sum of the stage slopes of variable v, where 0 and 1 are the first two
// listed variables, x and y. Stage 2 is left out because its weight is 0.
double EmbeddedError(const BodyStages& e, int v, double h) {
  double sum = Errorrk[1] * e[1][v];
  for (int stage : {3, 4, 5, 6}) sum = sum + Errorrk[stage] * e[stage][v];
  // The error is |sum × h|; for example, a sum of 0.002 with h = 0.5 gives 0.001.
  return std::fabs(sum * h);
}

// The full step of body i into the full-step tables, from the law results
// just evaluated; no body moves. Under an acceleration law the new velocity
// moves the position and is not kept.
[[nodiscard]] bool FullStepOfBody(const SimulationState& s, int i, LawType law, FullStepPositions& full) {
  const BodyRow& b = s.Constantes[i];
  const double h = s.Deltat;
  double& x = full.Pasocompletox[i];
  double& y = full.Pasocompletoy[i];
  // Under accelerations, x first holds the new vx = ax h + vx and is then reused for x = vx' h +
  // x. For example, ax 2, h 0.1, vx 1 and x 0 give 1.2, then 0.12.
  if (law == kAccelerations)
    return Store(x, s.Derivadax[i] * h + b[slot::Vx]) && Store(x, x * h + b[slot::X]) &&
           Store(y, s.Derivaday[i] * h + b[slot::Vy]) && Store(y, y * h + b[slot::Y]);
  if (law == kVelocities) return Store(x, s.Derivadax[i] * h + b[slot::X]) && Store(y, s.Derivaday[i] * h + b[slot::Y]);
  // Trajectory and other law types leave the full-step tables untouched.
  return true;
}

// Body i moved by half a step, in the working table.
[[nodiscard]] bool HalfStepOfBody(SimulationState& s, int i, LawType law) {
  BodyRow& b = s.Constantes[i];
  const double h = s.Deltat;
  const double ax = s.Derivadax[i], ay = s.Derivaday[i];
  if (law == kAccelerations) {
    // Each velocity is updated before the position that reads it, so the position moves with the
    // new velocity.
    if (!(Store(b[slot::Vx], (ax * h) / 2 + b[slot::Vx]) && Store(b[slot::X], (b[slot::Vx] * h) / 2 + b[slot::X]) &&
          Store(b[slot::Vy], (ay * h) / 2 + b[slot::Vy]) && Store(b[slot::Y], (b[slot::Vy] * h) / 2 + b[slot::Y])))
      return false;
    // The accelerations are recorded only when all four updates succeeded.
    b[slot::Ax] = ax;
    b[slot::Ay] = ay;
    return true;
  }
  if (law == kVelocities) {
    // Under a velocity law, the law values are stored as the body's velocity before the positions
    // move.
    b[slot::Vx] = ax;
    b[slot::Vy] = ay;
    return Store(b[slot::X], (ax * h) / 2 + b[slot::X]) && Store(b[slot::Y], (ay * h) / 2 + b[slot::Y]);
  }
  return true;
}

[[nodiscard]] bool HalfStep(SimulationState& s, LawType law) {
  const double h = s.Deltat;
  // The geometry is computed once per half step, before any body moves, while the bodies are then
  // updated one by one as each is evaluated.
  if (!DialogPairGeometry(s)) return false;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    double& t = s.Constantes[i][slot::T];
    // Each body's time advances by h/2 just before its laws are evaluated.
    if (!Store(t, h / 2 + t)) return false;
    DialogLawsOfBody(s, i, law == kAccelerations);
    if (!HalfStepOfBody(s, i, law)) return false;
  }
  return true;
}

// The difference of a full-step coordinate that is not exactly 0.
[[nodiscard]] bool Compare(double& largest, double full, double halves) {
  return full == 0 || Keep(largest, std::fabs(full - halves));
}

}  // namespace

std::optional<double> RungeKuttaEstimate(SimulationState& s) {
  // Tipodeley 1 picks the acceleration law, and any other value picks the velocity law.
  const CashKarpLaw& law = s.Tipodeley == kAccelerations ? kDialogAccelerationLaw : kDialogVelocityLaw;
  if (!RunCashKarpStages(s, law, StageOverflow::Stop)) return std::nullopt;
  double largest = 0;
  for (int b = 1; b <= s.Totalcuerpos; ++b) {
    const BodyStages& e = s.Etapas[b];
    // Only the x and y errors count, even though the acceleration step also integrates the
    // velocities.
    if (!Keep(largest, EmbeddedError(e, 0, s.Deltat)) || !Keep(largest, EmbeddedError(e, 1, s.Deltat)))
      return std::nullopt;
  }
  return largest;
}

std::optional<double> EulerStepDoubling(SimulationState& s, FullStepPositions& full) {
  const int n = s.Totalcuerpos;
  const double h = s.Deltat;
  const LawType law = static_cast<LawType>(s.Tipodeley);

  if (!DialogPairGeometry(s)) return std::nullopt;
  for (int i = 1; i <= n; ++i) {
    double& t = s.Constantes[i][slot::T];
    // Time is moved forward by h for the law evaluation and back again after the full step, so the
    // two half steps start from the original time.
    if (!Store(t, t + h)) return std::nullopt;
    DialogLawsOfBody(s, i, law == kAccelerations);
    if (!FullStepOfBody(s, i, law, full) || !Store(t, t - h)) return std::nullopt;
  }

  // The second half step runs only if the first one succeeded.
  if (!HalfStep(s, law) || !HalfStep(s, law)) return std::nullopt;

  double largest = 0;
  for (int i = 1; i <= n; ++i)
    if (!Compare(largest, full.Pasocompletox[i], s.Constantes[i][slot::X]) ||
        !Compare(largest, full.Pasocompletoy[i], s.Constantes[i][slot::Y]))
      return std::nullopt;
  return largest;
}

std::optional<std::string> StabilityTest(SimulationState& s, bool rk, FullStepPositions& full) {
  // Both estimates work on s directly, so the caller's working copy ends at the state the chosen
  // estimate left it in.
  const std::optional<double> largest = rk ? RungeKuttaEstimate(s) : EulerStepDoubling(s, full);
  if (!largest) return std::nullopt;
  return StabilityResultText(*largest);
}

std::string StabilityResultText(double largestError) {
  return "El error es " + FormatSpanish(largestError) + " metros.";
}

}  // namespace velmora
