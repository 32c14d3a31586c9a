/*
 * Builds the derived parts of a SimulationState and the values taken from its body table. The
 * constructor sets the 3D drawing order to 1..kMaxBodies and decodes every formula. SetFormula
 * keeps each decoded formula and its 2D and 3D pair programs in step with the compiled formula it
 * replaces. The free functions give a disc's pixel radius from the view scales and the centre of
 * mass from the mass moment.
 */
#include "model/state.h"

#include <cmath>
#include <utility>

#include "numeric/checked.h"

namespace velmora {

FormulaClass ClassOf(FormulaPart part) {
  switch (part) {
    case FormulaPart::GeneralX: return FormulaClass::GeneralX;
    case FormulaPart::GeneralY:
    case FormulaPart::GeneralZ: return FormulaClass::GeneralYZ;
    default: return FormulaClass::Interaction;
  }
}

SimulationState::SimulationState() {
  for (int k = 1; k <= kMaxBodies; ++k) Ordencuerpos[k] = static_cast<std::uint8_t>(k);
  for (int p = 0; p < kFormulaParts; ++p) Redecode(p);
}

void SimulationState::Redecode(int p) {
  decoded[p] = Decode(formulas[p], ClassOf(static_cast<FormulaPart>(p)));
  // Both pair programs are built from decoded[p], so the decode above must come first.
  for (const bool threeD : {false, true}) pairPrograms[p][threeD] = CompilePairProgram(decoded[p], threeD);
}

void SimulationState::SetFormula(FormulaPart part, CompiledFormula formula) {
  const int p = static_cast<int>(part);
  formulas[p] = std::move(formula);
  Redecode(p);
}

void SetDiscRadius(SimulationState& s, int i) {
  AssignSingle(s.Radiopixel[i], std::floor((s.Escalax + s.Escalay) * s.Constantes[i][slot::Radius] / 2));
}

MassMoment MassMomentOf(const SimulationState& s) {
  MassMoment m;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    m.x = b[slot::Mass] * b[slot::X] + m.x;
    m.y = b[slot::Mass] * b[slot::Y] + m.y;
  }
  return m;
}

void CentreOfMass(SimulationState& s) {
  const MassMoment m = MassMomentOf(s);
  s.Xcm = m.x;
  s.Ycm = m.y;
  if (s.Masatotal != 0) {
    s.Xcm = s.Xcm / s.Masatotal;
    s.Ycm = s.Ycm / s.Masatotal;
  }
}

}  // namespace velmora
