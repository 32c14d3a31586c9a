/*
 * Evaluates the x and y laws of every body for the variable-control dialog, using the body table,
 * the pair tables and the decoded formulas held in the given state. DialogDerivades runs
 * DialogPairGeometry first, because the interaction terms read the distance tables it fills.
 * DialogLawsOfBody assigns each component's general term to Derivadax or Derivaday and then adds
 * that component's interaction terms.
 */
#include "varcontrol/dialog_laws.h"

#include "model/evaluator.h"

namespace velmora {
namespace {

void GeneralComponent(SimulationState& s, FormulaPart part, int i, double& target) {
  BodyRow& own = s.Constantes[static_cast<size_t>(i)];
  double value;
  // The body's own row is passed as both the own and the partner row. When an operation fails,
  // target keeps its previous value.
  if (RunFormula<TurnConstant::Dialog>(s.Decoded(part), own, own, value)) target = value;
}

void InteractionComponent(SimulationState& s, FormulaPart part, int i, double& target) {
  const int n = s.Totalcuerpos;
  const DecodedFormula& f = s.Decoded(part);
  BodyRow& own = s.Constantes[static_cast<size_t>(i)];
  for (int j = 1; j <= n; ++j) {
    if (j == i || !s.Interacciones[i][j]) continue;
    // Partner j's geometry is copied into body i's own R, Rx and Ry slots before the formula runs,
    // so after the loop those slots hold the last partner's values.
    own[slot::R] = s.Distancia[i][j];
    own[slot::Rx] = s.Distanciax[i][j];
    own[slot::Ry] = s.Distanciay[i][j];
    double v;
    if (RunFormula<TurnConstant::Dialog>(f, own, s.Constantes[static_cast<size_t>(j)], v)) AddChecked(target, v);
  }
}

}  // namespace

bool DialogPairGeometry(SimulationState& s) {
  const int n = s.Totalcuerpos;
  for (int i = 1; i <= n - 1; ++i)
    for (int j = i + 1; j <= n; ++j) {
      if (!PairGeometry(s, i, j, false)) return false;
      // The mirror pair (j, i) negates the components and keeps the distance.
      s.Distanciax[j][i] = -s.Distanciax[i][j];
      s.Distanciay[j][i] = -s.Distanciay[i][j];
      s.Distancia[j][i] = s.Distancia[i][j];
    }
  return true;
}

void DialogLawsOfBody(SimulationState& s, int i, bool withInteractions) {
  GeneralComponent(s, FormulaPart::GeneralX, i, s.Derivadax[i]);
  if (withInteractions) InteractionComponent(s, FormulaPart::InteractionX, i, s.Derivadax[i]);
  GeneralComponent(s, FormulaPart::GeneralY, i, s.Derivaday[i]);
  if (withInteractions) InteractionComponent(s, FormulaPart::InteractionY, i, s.Derivaday[i]);
}

bool DialogDerivades(SimulationState& s) {
  if (!DialogPairGeometry(s)) return false;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    s.Constantes[i][slot::T] = s.Constantes[1][slot::T];
    DialogLawsOfBody(s, i, true);
  }
  return true;
}

}  // namespace velmora
