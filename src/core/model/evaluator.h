#pragma once
// Law evaluation: the compiled formulas of the general field and of the
// interactions applied to every body.
//
// A failing operation (see Operar) leaves its result slot as it was and the
// evaluation goes on with the next operation; a sum or reaction that would
// overflow leaves its target as it was. No evaluation is ever abandoned.
//
// The building blocks (RunFormula, PairGeometry, AccelerationOfBody) are the
// ones the Euler steps run inline with their own clock; the Derivades*
// procedures are the whole evaluations the Runge-Kutta stages call.

#include <cmath>

#include "model/decoded_formula.h"
#include "model/operar.h"
#include "model/pair_geometry.h"
#include "model/state.h"

namespace velmora {

// target += term, unless the sum overflows from finite values.
inline void AddChecked(double& target, double term) {
  const double sum = target + term;
  if (std::isfinite(sum) || !std::isfinite(target) || !std::isfinite(term)) target = sum;
}

// Runs one formula for the body `own` (with `partner` for interaction
// formulas; general formulas never read it). Writes each result into `own`.
// Returns false when the value cannot be read (its slot is out of range).
template <TurnConstant Turn = TurnConstant::Run>
[[gnu::always_inline]] inline bool RunFormula(const DecodedFormula& f, BodyRow& own, const BodyRow& partner,
                                              double& value) {
  const double* rows[3] = {nullptr, own.data(), partner.data()};
  double previous = 0;  // what the last operation left in its result slot
  for (int k = 0; k < f.count; ++k) {
    const DecodedOperation& op = f.operations[static_cast<size_t>(k)];
    if (op.action == DecodedOperation::kEvaluate) [[likely]] {
      rows[DecodedOperation::kLiteral] = op.literals;
      const double a = op.forward1 ? previous : rows[op.source1][op.slot1];
      const double b = op.forward2 ? previous : rows[op.source2][op.slot2];
      double r;
      if (Operar<Turn>(a, op.opcode, b, r)) [[likely]] {
        own[op.result] = r;
        previous = r;
      } else {
        previous = own[op.result];
      }
    } else if (op.action == DecodedOperation::kZero) {
      own[op.result] = 0;
      previous = 0;
    } else if (op.result <= slot::Last) {
      previous = own[op.result];
    }
  }
  if (f.valueSlot < 0) return false;
  value = own[static_cast<size_t>(f.valueSlot)];
  return true;
}

// The acceleration law of body i: x (general field, then interactions with
// every switched partner j >= i and their reactions on j), then y, then z in
// 3D, accumulated into the law results. The caller sets body i's clock.
void AccelerationOfBody(SimulationState& s, int i, bool threeD);

// The velocity law of body i: each general component assigned to its result.
void VelocityOfBody(SimulationState& s, int i, bool threeD);

void Derivades(SimulationState& s);
void Derivades3D(SimulationState& s);
void Derivadesvel(SimulationState& s);
void Derivades3Dvel(SimulationState& s);

}  // namespace velmora
