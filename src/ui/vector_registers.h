#pragma once
// The law code of the core is built for every x86-64 processor, with the
// legacy SSE encoding. Toolkit code (dialogs, text layout, painting) may run
// wide AVX instructions and leave the upper halves of the vector registers
// in use; from then on every legacy SSE instruction pays a false dependency
// on that state, and the laws run at about half their speed. A run clears
// that state each time control comes back to it from the toolkit.

namespace velmora {

// Clears the upper halves of the wide vector registers (vzeroupper) where the
// processor has them; elsewhere, and on other architectures, does nothing.
// Costs about a cycle: call it wherever a run takes control back from Qt.
void ClearUpperVectorState();

}  // namespace velmora
