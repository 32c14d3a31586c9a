#pragma once
// The fixed-step fifth-order Cash-Karp step that every Runge-Kutta stepper
// makes, whatever its dimension and law: six evaluations of the law, the
// stage states written into the body table body by body so that the next
// evaluation sees them, and the fifth-order combination. There is no error
// estimate and no change of the step.
//
// A law is described by its state variables (which body slot holds each one
// and where its slope is read after an evaluation) and by the evaluation that
// fills the law results. The clock is body 1's slot 53 alone: it reads
// t0 + c(s) Deltat at stage s and t0 + Deltat after the step; the evaluations
// copy it into every other body, which so keep t0 + 7/8 Deltat after a step.
//
// The arithmetic is done in one fixed order, which decides the last bits:
// the stage-2 state is start + (Deltat x 0.2) x k1; every later stage and the
// final combination sum coefficient x slope in increasing stage, multiply the
// sum by Deltat and add the start value last; a stage time is c(s) x Deltat +
// t0. In a run a value that overflows is stored as it comes out and the step
// goes on; the stability test stops its stages at the first such value.

#include <array>
#include <cstdint>

#include "model/state.h"

namespace velmora {

// Where the slope of a state variable is read once its stage is evaluated.
enum class SlopeSource : std::uint8_t {
  StageSlot,  // a slot of the stage state: a position's slope under an acceleration law is its velocity
  LawX,       // the law results Derivadax, Derivaday, Derivadaz
  LawY,
  LawZ,
};

struct StateVariable {
  std::uint8_t slot = 0;  // the body slot that holds the variable
  SlopeSource slope = SlopeSource::LawX;
  std::uint8_t slopeSlot = 0;  // read when `slope` is StageSlot
};

// A law as the Cash-Karp step integrates it.
struct CashKarpLaw {
  // The state variables of every body, in the order in which they are written.
  std::array<StateVariable, kMaxStateVariables> variables{};
  int count = 0;
  // Fills the law results of bodies 1..N from the body table as it stands.
  // False when the evaluation failed as a whole (the stability test's pair
  // geometry overflowed); the stages that stop at an overflow stop there.
  bool (*evaluate)(SimulationState&) = nullptr;
};

// A run's evaluation as a law's `evaluate`: it never fails as a whole.
template <void (*Evaluate)(SimulationState&)>
bool EvaluationThatGoesOn(SimulationState& s) {
  Evaluate(s);
  return true;
}

// What the stages do with a stage state or a stage time that is not finite,
// or with an evaluation that failed.
enum class StageOverflow : std::uint8_t {
  Store,  // store it and go on
  Stop,   // leave it unwritten and stop the stages there
};

// The six stages of a step of length Deltat from the clock t0 that body 1's
// slot 53 holds: fills `Etapas` of bodies 1..Totalcuerpos and leaves every
// body at its stage-6 state and the clock at t0 + 7/8 Deltat. Returns false
// when it stopped at an overflow; what was written before it stays.
bool RunCashKarpStages(SimulationState& s, const CashKarpLaw& law, StageOverflow overflow = StageOverflow::Store);

// One step of length Deltat over bodies 1..Totalcuerpos from the clock t0 that
// body 1's slot 53 holds. Writes only the state variables of every body and
// body 1's clock; the rest (law results, intermediate slots, pair geometry,
// the other bodies' time slots) is what the sixth evaluation leaves.
void CashKarpStep(SimulationState& s, const CashKarpLaw& law);

}  // namespace velmora
