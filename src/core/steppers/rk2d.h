#pragma once
// One Cash-Karp step of every body of a 2D run, for the acceleration and the
// velocity laws (a trajectory law has no Runge-Kutta step). The same step
// serves the fixed and the moving frames, which change only the drawing.
//
// Acceleration law (`Pasoaceleracionesrk`): the pair pass with its contacts
// and the walls, once, on the state at the start of the step; then the
// Cash-Karp update of x, y, vx, vy with six evaluations of `Derivades` (the
// slope of x and y is the stage's vx and vy, that of vx and vy the
// acceleration). Contacts and walls are never tested at the stages.
// Velocity law (`Pasovelocidadesrk`): no pair, contact or wall; the update of
// x and y with six evaluations of `Derivadesvel`, whose values are the slopes.
//
// Neither step writes ax and ay (slots 5 and 6), and the velocity step leaves
// vx and vy alone too: a law that reads them sees the values the run started
// with. Body 1's clock ends at t0 + Deltat; the other bodies' time slots keep
// t0 + 7/8 Deltat, the time of the last stage, until the next evaluation.

#include "files/expressions.h"
#include "formula/operation.h"
#include "model/state.h"
#include "steppers/cash_karp.h"
#include "steppers/euler2d.h"

namespace velmora {

// The two 2D laws as the Cash-Karp step integrates them.
extern const CashKarpLaw kAccelerationLaw2D;
extern const CashKarpLaw kVelocityLaw2D;

struct RungeKuttaParams {
  LawType law = kAccelerations;               // accelerations or velocities
  ContactMode contact = ContactMode::Tunnel;  // acceleration law only
  bool walls = false;                         // acceleration law only
};

// The parameters of a step of a run under `law`, as the run's switches set them.
RungeKuttaParams RungeKuttaParamsFor(const SimulationState& s, LawType law);

// The acceleration-law step. A break point (a contact with neither Tunel nor
// Rebote) ends it at that contact: no body has moved, the clock is as it was.
StepOutcome Pasoaceleracionesrk(SimulationState& s, const RungeKuttaParams& p);

// The velocity-law step; it always completes.
void Pasovelocidadesrk(SimulationState& s);

// The step of `p.law`.
StepOutcome RungeKuttaStep2D(SimulationState& s, const RungeKuttaParams& p);

}  // namespace velmora
