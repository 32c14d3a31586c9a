/*
 * Defines the two 2D laws that the Cash-Karp step integrates, and the dispatch that picks one of
 * them from the run's switches. RungeKuttaParamsFor copies the contact mode and the wall switch
 * out of the state. RungeKuttaStep2D sends a velocity law straight to the update. Any other law
 * goes through the pair pass first, and a break point from that pass stops the step before any
 * body moves.
 */
#include "steppers/rk2d.h"

#include "model/evaluator.h"

namespace velmora {

// Four variables per body: x and y take their slopes from the stage's vx and vy slots, while vx
// and vy take theirs from the law's x and y results.
const CashKarpLaw kAccelerationLaw2D{{{{slot::X, SlopeSource::StageSlot, slot::Vx},
                                           {slot::Y, SlopeSource::StageSlot, slot::Vy},
                                           {slot::Vx, SlopeSource::LawX},
                                           {slot::Vy, SlopeSource::LawY}}},
                                         4,
                                         &EvaluationThatGoesOn<Derivades>};

const CashKarpLaw kVelocityLaw2D{{{{slot::X, SlopeSource::LawX}, {slot::Y, SlopeSource::LawY}}},
                                 2,
                                 &EvaluationThatGoesOn<Derivadesvel>};

RungeKuttaParams RungeKuttaParamsFor(const SimulationState& s, LawType law) {
  RungeKuttaParams p;
  p.law = law;
  p.contact = ContactModeOf(s);
  p.walls = s.Paredes;
  return p;
}

// Unlike the 3D step, the pair pass runs here in every contact mode, tunnel included, because the
// walls are tested in the same pass.
StepOutcome Pasoaceleracionesrk(SimulationState& s, const RungeKuttaParams& p) {
  // Every evaluation of the update starts its sums from 0, so the pass leaves
  // the law results as they are.
  if (ContactsAndWalls(s, {false, p.contact, p.walls, false}) == StepOutcome::BreakPoint)
    return StepOutcome::BreakPoint;
  CashKarpStep(s, kAccelerationLaw2D);
  return StepOutcome::Done;
}

void Pasovelocidadesrk(SimulationState& s) { CashKarpStep(s, kVelocityLaw2D); }

StepOutcome RungeKuttaStep2D(SimulationState& s, const RungeKuttaParams& p) {
  // Every law other than velocities, trajectories included, takes the acceleration path.
  if (p.law == kVelocities) {
    Pasovelocidadesrk(s);
    return StepOutcome::Done;
  }
  return Pasoaceleracionesrk(s, p);
}

}  // namespace velmora
