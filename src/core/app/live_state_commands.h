#pragma once
// Internal commands of the main window that other windows invoke on the live
// state: the reload of the initial conditions after an options commit and the
// hand-over of the interaction matrix cell by cell.

#include <cstdint>
#include <optional>
#include <string_view>

#include "files/initial_conditions.h"
#include "model/state.h"

namespace velmora {

// The core of `Pegote`: reloads the initial-conditions file's text into the
// live state: body count, run quantities, view corner, frames per second, and
// slots 1..61 and colour of every body; every body's clock (slot 53) then
// starts at `Tinicial`. The text is read whole first; a short or unreadable
// one changes nothing. Returns whether the state was reloaded.
bool ReloadRunConditions(SimulationState& state, std::string_view initialConditionsText);

// The step count of a run, Int((Tfinal - Tinicial) / Deltat) + 1; nothing
// when it cannot be computed (a zero step) or does not fit 64 bits.
std::optional<std::int64_t> StepCount(double Tinicial, double Tfinal, double Deltat);

// Applies conditions already read and found without a RunFault (the second
// half of Pegote).
void ApplyRunConditions(SimulationState& state, const InitialConditions& conditions);

// Stores one cell of the interaction matrix. Cells outside 0..50 are ignored.
void Interaccionar(SimulationState& state, int Iint, int Jint, bool Auxiinterac);

}  // namespace velmora
