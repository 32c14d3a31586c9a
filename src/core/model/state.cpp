#include "model/state.h"

#include <cmath>
#include <limits>
#include <utility>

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
  for (const bool threeD : {false, true}) pairPrograms[p][threeD] = CompilePairProgram(decoded[p], threeD);
}

void SimulationState::SetFormula(FormulaPart part, CompiledFormula formula) {
  const int p = static_cast<int>(part);
  formulas[p] = std::move(formula);
  Redecode(p);
}

void SetDiscRadius(SimulationState& s, int i) {
  const double r = std::floor((s.Escalax + s.Escalay) * s.Constantes[i][slot::Radius] / 2);
  if (std::isfinite(r) && std::fabs(r) <= std::numeric_limits<float>::max()) s.Radiopixel[i] = static_cast<float>(r);
}

}  // namespace velmora
