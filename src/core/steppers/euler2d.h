#pragma once
// One semi-implicit Euler step of every body of a run, for the three law
// types. The same step serves the fixed and the moving frames (which change
// only the drawing) and, with `threeD`, the 3D runs.
//
// A step has two phases so that a driver can act between them (the timed
// moving-frame driver places the frame's origin there):
//  - the evaluation phase: under the acceleration law the pair pass (pair
//    geometry, contacts) and the walls; then, body by body, the body's own
//    time advanced by Deltat and its formulas evaluated into the law results;
//  - the update phase: every body moved by its law results.
// A failing formula operation leaves its result slot as it was and the
// evaluation goes on; plain arithmetic of the update stores what it gives.

#include <cstdint>

#include "files/expressions.h"
#include "formula/operation.h"
#include "model/reference_frame.h"
#include "model/state.h"

namespace velmora {

// The contact mode of a run: tunnel (bodies pass through each other) when
// Tunel is set, else an elastic bounce along the line of centres when Rebote
// is set, else a break point (the first contact ends the run).
ContactMode ContactModeOf(const SimulationState& s);

// What sets one variant of the step apart from another. The reference frame
// is not among them: it changes only the drawing, and a step in any frame
// gives the same positions, velocities and times.
struct EulerParams {
  LawType law = kAccelerations;
  bool threeD = false;
  ContactMode contact = ContactMode::Tunnel;  // acceleration law only
  bool walls = false;                         // 2D acceleration law only
  // Trajectory law: keep each body's x displacement of the step in
  // Incrementox, which the phase-space plot reads. The 2D moving frames have
  // no phase-space plot and leave it as it was.
  bool keepsDisplacement = true;
};

// The parameters of a step of a run shown in `frame`, as the run's switches
// set them.
EulerParams EulerParamsFor(const SimulationState& s, LawType law, bool threeD, Frame frame);

enum class StepOutcome : std::uint8_t {
  Done,
  BreakPoint,  // a contact in break-point mode: nothing of this step moved
};

// The pass that opens every acceleration-law step, on the state at the start
// of the step: the pair geometry of the switched pairs i < j with their
// contacts (i ascending, then j ascending; a bounce acts at once), then, when
// asked, the walls. A break point leaves the pass at that contact.
struct ContactParams {
  bool threeD = false;
  ContactMode contact = ContactMode::Tunnel;
  bool walls = false;
  // Zero the law results of bodies 1..N-1 as the pass goes, for a step whose
  // evaluation then adds into them; a step whose evaluations clear them
  // themselves (Runge-Kutta) leaves them.
  bool clearsLawResults = true;
};
StepOutcome ContactsAndWalls(SimulationState& s, const ContactParams& p);

// The update of body i alone by its law results over a step of length dt:
// semi-implicit Euler under an acceleration law (the new velocity moves the
// position; ax, ay, az keep the law results), the law results as velocities
// under a velocity law. Any other law moves nothing.
void EulerUpdateOfBody(SimulationState& s, int i, LawType law, double dt, bool threeD);

StepOutcome EvaluationPhase(SimulationState& s, const EulerParams& p);
void UpdatePhase(SimulationState& s, const EulerParams& p);

// Both phases, the update only when the evaluation did not break.
StepOutcome EulerStep(SimulationState& s, const EulerParams& p);

}  // namespace velmora
