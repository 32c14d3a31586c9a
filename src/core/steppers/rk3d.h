#pragma once
// One Cash-Karp step of every body of a 3D run, for the acceleration and the
// velocity laws (a trajectory law has no Runge-Kutta step). It is the step of
// the 2D runs with the z axis added; what sets the two apart:
//  - the state of a body is x, y, vx, vy, z, vz under an acceleration law and
//    x, y, z under a velocity law, and the law evaluations are `Derivades3D`
//    and `Derivades3Dvel`;
//  - the pass before the stages tests contacts in space and there are no
//    walls; in tunnel mode there is no pass at all, since every evaluation
//    forms its own pair geometry.
//
// Acceleration law (`Pasoaceleracionesrk3D`): the contacts once, on the state
// at the start of the step, then the six stages. Velocity law
// (`Pasovelocidadesrk3D`): no pair, contact or interaction, whatever the
// switches hold. Neither step writes ax, ay, az (slots 5, 6, 60), and the
// velocity step leaves vx, vy, vz alone too: a law that reads them sees the
// values the run started with. Body 1's clock ends at t0 + Deltat; the other
// bodies' time slots keep t0 + 7/8 Deltat until the next evaluation.

#include "model/state.h"
#include "steppers/cash_karp.h"
#include "steppers/euler2d.h"
#include "steppers/rk2d.h"

namespace velmora {

// The two 3D laws as the Cash-Karp step integrates them.
extern const CashKarpLaw kAccelerationLaw3D;
extern const CashKarpLaw kVelocityLaw3D;

// The acceleration-law step. A break point (a contact with neither Tunel nor
// Rebote) ends it at that contact: no body has moved, the clock is as it was.
StepOutcome Pasoaceleracionesrk3D(SimulationState& s, ContactMode contact);

// The velocity-law step; it always completes.
void Pasovelocidadesrk3D(SimulationState& s);

// The step of `p.law`; `p.walls` is not read.
StepOutcome RungeKuttaStep3D(SimulationState& s, const RungeKuttaParams& p);

// The Cash-Karp step of a run in the plane or in space.
inline StepOutcome RungeKuttaStep(SimulationState& s, const RungeKuttaParams& p, bool threeD) {
  return threeD ? RungeKuttaStep3D(s, p) : RungeKuttaStep2D(s, p);
}

}  // namespace velmora
