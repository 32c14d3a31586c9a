/*
 * Performs one Euler step for every body. EulerStep runs EvaluationPhase and then UpdatePhase.
 * Under an acceleration law, the evaluation first runs PairPass, which computes pair geometry and
 * handles contacts, then applies the walls. It then advances each body's clock and evaluates that
 * body's law results into Derivadax, Derivaday and Derivadaz. The update reads those results in
 * one of three ways: semi-implicit Euler for accelerations, direct velocities, or direct positions
 * for trajectories. A break-point contact returns before the update, so positions are not touched.
 */
#include "steppers/euler2d.h"

#include <cmath>

#include "model/evaluator.h"

namespace velmora {
namespace {

bool InContact(const SimulationState& s, int i, int j) {
  // Uses the Distancia that PairGeometry has just computed for this pair; bodies that exactly
  // touch are not in contact.
  return s.Constantes[i][slot::Radius] + s.Constantes[j][slot::Radius] > s.Distancia[i][j];
}

// In the pair's centre-of-mass frame the whole relative motion is turned into
// motion along the line of centres, body i away from body j, keeping the
// momentum (zero there) and the sum of m v^2.
void Bounce(SimulationState& s, int i, int j, bool threeD) {
  BodyRow& a = s.Constantes[static_cast<size_t>(i)];
  BodyRow& b = s.Constantes[static_cast<size_t>(j)];
  const double mi = a[slot::Mass], mj = b[slot::Mass];
  const double r = s.Distancia[i][j];
  const double masapar = mi + mj;
  // Non-positive masses or a zero distance leave both velocities as they were, which avoids the
  // square root of a negative and the divisions by zero below.
  if (!(mi > 0) || !(mj > 0) || masapar == 0 || r == 0) return;

  const int axes = threeD ? 3 : 2;
  const int velocity[3] = {slot::Vx, slot::Vy, slot::Vz};
  const double d[3] = {s.Distanciax[i][j], s.Distanciay[i][j], s.Distanciaz[i][j]};
  double centre[3] = {0, 0, 0}, ui[3] = {0, 0, 0}, uj[3] = {0, 0, 0};
  for (int k = 0; k < axes; ++k) {
    centre[k] = (a[velocity[k]] * mi + b[velocity[k]] * mj) / masapar;
    ui[k] = a[velocity[k]] - centre[k];
    uj[k] = b[velocity[k]] - centre[k];
  }
  double squaresI = ui[0] * ui[0] + ui[1] * ui[1];
  double squaresJ = uj[0] * uj[0] + uj[1] * uj[1];
  if (threeD) {
    squaresI = squaresI + ui[2] * ui[2];
    squaresJ = squaresJ + uj[2] * uj[2];
  }
  const double p = std::sqrt(squaresI * mi + squaresJ * mj);
  // q squared is mi / mj, so the momentum mi x along - mj x (mi / mj) x along is zero in the pair
  // frame.
  const double q = std::sqrt(mi / mj);
  for (int k = 0; k < axes; ++k) {
    // Because d / r has unit length, mi along^2 + mj (q^2 along)^2 equals p^2, so the sum of m v^2
    // is kept. Example: unit masses moving at (1,0) and (-1,0) give p = sqrt 2 and q = 1, so each
    // body leaves at speed 1 along the line of centres.
    const double along = ((p / q) * d[k]) / std::sqrt(mi + mj) / r;
    a[velocity[k]] = along + centre[k];
    b[velocity[k]] = -(q * q) * along + centre[k];
  }
}

void Walls(SimulationState& s) {
  for (int b = 1; b <= s.Totalcuerpos; ++b) {
    BodyRow& body = s.Constantes[static_cast<size_t>(b)];
    // Izda guards the right edge and Dcha the left one.
    if (body[slot::Y] > s.Esquinay && s.Aba) body[slot::Vy] = -body[slot::Vy];
    if (body[slot::Y] < s.ymn && s.Ajo) body[slot::Vy] = -body[slot::Vy];
    if (body[slot::X] < s.Esquinax && s.Dcha) body[slot::Vx] = -body[slot::Vx];
    if (body[slot::X] > s.xmx && s.Izda) body[slot::Vx] = -body[slot::Vx];
  }
}

// Pair geometry and contacts, visiting i ascending and j ascending; a bounce
// acts at once, so later pairs see the changed velocities.
StepOutcome PairPass(SimulationState& s, const ContactParams& p) {
  const int n = s.Totalcuerpos;
  BodyPositions positions;
  // In tunnel mode every position is captured once, before any pair geometry is computed, and no
  // contact is ever tested.
  if (p.contact == ContactMode::Tunnel) TakePositions(s, p.threeD, positions);
  // Runs i only to N-1 because each i pairs with j > i; body N's law results are cleared later, in
  // EvaluationPhase.
  for (int i = 1; i <= n - 1; ++i) {
    if (p.clearsLawResults) ClearLawResults(s, i, p.threeD);
    if (p.contact == ContactMode::Tunnel) {
      PairGeometryOfBody(s, i, p.threeD, positions);
      continue;
    }
    for (int j = i + 1; j <= n; ++j) {
      if (!s.Interacciones[i][j]) continue;
      PairGeometry(s, i, j, p.threeD);
      if (!InContact(s, i, j)) continue;
      // Leaves at the first contact, so the walls are not applied; bounces of earlier pairs in
      // this pass keep their effect.
      if (p.contact == ContactMode::BreakPoint) return StepOutcome::BreakPoint;
      Bounce(s, i, j, p.threeD);
    }
  }
  return StepOutcome::Done;
}

void AdvanceClock(SimulationState& s, int i) { s.Constantes[i][slot::T] = s.Constantes[i][slot::T] + s.Deltat; }

void AccelerationUpdate(SimulationState& s, bool threeD) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) EulerUpdateOfBody(s, i, kAccelerations, s.Deltat, threeD);
}

void VelocityUpdate(SimulationState& s, bool threeD) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) EulerUpdateOfBody(s, i, kVelocities, s.Deltat, threeD);
}

void TrajectoryUpdate(SimulationState& s, const EulerParams& p) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    // Taken before X is overwritten, so it is the new position minus the old one.
    if (p.keepsDisplacement) s.Incrementox[i] = s.Derivadax[i] - b[slot::X];
    b[slot::X] = s.Derivadax[i];
    b[slot::Y] = s.Derivaday[i];
    if (p.threeD) b[slot::Z] = s.Derivadaz[i];
  }
}

}  // namespace

void EulerUpdateOfBody(SimulationState& s, int i, LawType law, double dt, bool threeD) {
  BodyRow& b = s.Constantes[static_cast<size_t>(i)];
  if (law == kAccelerations) {
    // Semi-implicit: the new velocity moves the position. Example: Vx 1, ax 2 and dt 0.1 give Vx
    // 1.2 and X + 0.12.
    b[slot::Vx] = b[slot::Vx] + s.Derivadax[i] * dt;
    b[slot::X] = b[slot::X] + b[slot::Vx] * dt;
    b[slot::Ax] = s.Derivadax[i];
    b[slot::Vy] = b[slot::Vy] + s.Derivaday[i] * dt;
    b[slot::Y] = b[slot::Y] + b[slot::Vy] * dt;
    b[slot::Ay] = s.Derivaday[i];
    if (threeD) {
      b[slot::Vz] = s.Derivadaz[i] * dt + b[slot::Vz];
      b[slot::Z] = b[slot::Vz] * dt + b[slot::Z];
      b[slot::Az] = s.Derivadaz[i];
    }
  } else if (law == kVelocities) {
    b[slot::Vx] = s.Derivadax[i];
    b[slot::Vy] = s.Derivaday[i];
    b[slot::X] = b[slot::X] + s.Derivadax[i] * dt;
    b[slot::Y] = b[slot::Y] + s.Derivaday[i] * dt;
    if (threeD) {
      b[slot::Vz] = s.Derivadaz[i];
      b[slot::Z] = s.Derivadaz[i] * dt + b[slot::Z];
    }
  }
}

StepOutcome ContactsAndWalls(SimulationState& s, const ContactParams& p) {
  if (PairPass(s, p) == StepOutcome::BreakPoint) return StepOutcome::BreakPoint;
  if (p.walls) Walls(s);
  return StepOutcome::Done;
}

ContactMode ContactModeOf(const SimulationState& s) {
  // Tunel takes priority over Rebote; with neither set, a contact is a break point.
  if (s.Tunel) return ContactMode::Tunnel;
  if (s.Rebote) return ContactMode::Bounce;
  return ContactMode::BreakPoint;
}

EulerParams EulerParamsFor(const SimulationState& s, LawType law, bool threeD, Frame frame) {
  EulerParams p;
  p.law = law;
  p.threeD = threeD;
  p.keepsDisplacement = !frame.Moving();
  p.contact = ContactModeOf(s);
  p.walls = s.Paredes && !threeD;
  return p;
}

StepOutcome EvaluationPhase(SimulationState& s, const EulerParams& p) {
  const int n = s.Totalcuerpos;
  if (p.law == kAccelerations) {
    // The pair pass works on the state at the start of the step, before any body's clock moves.
    if (ContactsAndWalls(s, {p.threeD, p.contact, p.walls, true}) == StepOutcome::BreakPoint)
      return StepOutcome::BreakPoint;
    // Body N is cleared here because the pair pass clears only bodies 1..N-1; the n >= 1 test
    // skips a run with no bodies.
    if (n >= 1) ClearLawResults(s, n, p.threeD);
    for (int i = 1; i <= n; ++i) {
      // Each body's slot T already holds t + Deltat when its own law results are computed.
      AdvanceClock(s, i);
      AccelerationOfBody(s, i, p.threeD);
    }
  } else {
    // Velocity and trajectory laws run no pair pass and no walls, so they never report a break
    // point.
    for (int i = 1; i <= n; ++i) {
      AdvanceClock(s, i);
      VelocityOfBody(s, i, p.threeD);
    }
  }
  return StepOutcome::Done;
}

void UpdatePhase(SimulationState& s, const EulerParams& p) {
  switch (p.law) {
    case kAccelerations: AccelerationUpdate(s, p.threeD); break;
    case kVelocities: VelocityUpdate(s, p.threeD); break;
    // Under the trajectory law the law results become the positions directly; velocities are not
    // touched.
    case kTrajectories: TrajectoryUpdate(s, p); break;
  }
}

StepOutcome EulerStep(SimulationState& s, const EulerParams& p) {
  if (EvaluationPhase(s, p) == StepOutcome::BreakPoint) return StepOutcome::BreakPoint;
  UpdatePhase(s, p);
  return StepOutcome::Done;
}

}  // namespace velmora
