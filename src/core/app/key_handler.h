#pragma once
// The main window's key handler: every key typed while the main window or one
// of its controls is active comes here first, also while a run is going on.

#include <string_view>

#include "model/state.h"

namespace velmora {

// "+" adds and "-" subtracts `Cantidadavariar` to the chosen value
// `Constantes`(`Cuerpoavariar`, `Constanteavariar`) when that slot is a
// constant (30..52) or the radius (57), and change nothing for any other
// target (0 after start-up and "Ajustes generales..."); "p" (lower case only)
// requests the stop of an untimed run. `typed` is the key's text, compared
// exactly. Then, whatever the key, the masses are recomputed.
void HandleKeyPress(SimulationState& state, std::string_view typed);

// `Masatotal` := the sum of the masses of bodies 1..`Totalcuerpos`, and
// `Cocientemasas`(i, j) := M(i) / M(j) for every pair. A ratio whose divisor
// is 0, or whose result overflows, keeps its previous value.
void RecomputeMasses(SimulationState& state);

}  // namespace velmora
