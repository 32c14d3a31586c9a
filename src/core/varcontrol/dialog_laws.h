#pragma once
// The law evaluation of the variable-control dialog, on its own copy of the
// state. It works in the plane and differs from the run's evaluation:
//  - the pair geometry covers every pair, whatever its switch, mirrored so
//    that (i, j) holds the geometry seen from body i;
//  - body i gathers the interaction terms of every partner j != i whose
//    switch (i, j) is on, in increasing j; no reaction reaches the partner;
//  - the general formula of each component is assigned, the interaction
//    terms added to it.
// A failing operation leaves its result slot as it was and the evaluation
// goes on, as in the run's evaluator whose building blocks it uses.

#include "model/state.h"

namespace velmora {

// Pair geometry of every pair i < j and its mirror (j, i), from x and y.
// False at the first pair whose geometry overflowed: the later pairs and its
// mirror are not written.
[[nodiscard]] bool DialogPairGeometry(SimulationState& s);

// The x law (general field, then the interactions when asked), then the y
// law, of body i into Derivadax(i) and Derivaday(i), at the time in its own
// slot 53. The pair geometry is the caller's.
void DialogLawsOfBody(SimulationState& s, int i, bool withInteractions);

// `Derivades` of the dialog: the pair geometry, then for every body its time
// set to body 1's and its x and y laws with the interactions, whatever the
// law type. False, with no law evaluated, when the pair geometry overflowed.
bool DialogDerivades(SimulationState& s);

}  // namespace velmora
