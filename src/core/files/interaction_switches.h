#pragma once
// The interaction-switch file "Interaccion", which every start writes and the
// variable-control exchange writes again.

#include <string>

#include "model/state.h"

namespace velmora {

// For i = 1..N, j = 1..N the item "1" or "0" of Interacciones(i, j), quoted,
// one per line.
std::string InteractionSwitchText(const SimulationState& s);

}  // namespace velmora
