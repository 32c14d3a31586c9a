#include "steppers/rk3d.h"

#include "model/evaluator.h"

namespace velmora {

// A body's state variables in the order in which its slots are written.
const CashKarpLaw kAccelerationLaw3D{{{{slot::X, SlopeSource::StageSlot, slot::Vx},
                                       {slot::Y, SlopeSource::StageSlot, slot::Vy},
                                       {slot::Vx, SlopeSource::LawX},
                                       {slot::Vy, SlopeSource::LawY},
                                       {slot::Z, SlopeSource::StageSlot, slot::Vz},
                                       {slot::Vz, SlopeSource::LawZ}}},
                                     6,
                                     &EvaluationThatGoesOn<Derivades3D>};

const CashKarpLaw kVelocityLaw3D{
    {{{slot::X, SlopeSource::LawX}, {slot::Y, SlopeSource::LawY}, {slot::Z, SlopeSource::LawZ}}},
    3,
    &EvaluationThatGoesOn<Derivades3Dvel>};

StepOutcome Pasoaceleracionesrk3D(SimulationState& s, ContactMode contact) {
  // Every evaluation of the stages starts its sums from 0, so the pass leaves
  // the law results as they are.
  if (contact != ContactMode::Tunnel &&
      ContactsAndWalls(s, {true, contact, false, false}) == StepOutcome::BreakPoint)
    return StepOutcome::BreakPoint;
  CashKarpStep(s, kAccelerationLaw3D);
  return StepOutcome::Done;
}

void Pasovelocidadesrk3D(SimulationState& s) { CashKarpStep(s, kVelocityLaw3D); }

StepOutcome RungeKuttaStep3D(SimulationState& s, const RungeKuttaParams& p) {
  if (p.law == kVelocities) {
    Pasovelocidadesrk3D(s);
    return StepOutcome::Done;
  }
  return Pasoaceleracionesrk3D(s, p.contact);
}

}  // namespace velmora
