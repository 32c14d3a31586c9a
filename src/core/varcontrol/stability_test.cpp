#include "varcontrol/stability_test.h"

#include <cmath>

#include "numeric/number_text.h"
#include "steppers/cash_karp.h"
#include "steppers/euler2d.h"
#include "varcontrol/dialog_laws.h"

namespace velmora {
namespace {

const CashKarpLaw kDialogAccelerationLaw{{{{slot::X, SlopeSource::StageSlot, slot::Vx},
                                           {slot::Y, SlopeSource::StageSlot, slot::Vy},
                                           {slot::Vx, SlopeSource::LawX},
                                           {slot::Vy, SlopeSource::LawY}}},
                                         4,
                                         &DialogDerivades};

const CashKarpLaw kDialogVelocityLaw{{{{slot::X, SlopeSource::LawX}, {slot::Y, SlopeSource::LawY}}},
                                     2,
                                     &DialogDerivades};

// Only a strictly greater error replaces the largest one.
void Keep(double& largest, double error) {
  if (error > largest) largest = error;
}

double EmbeddedError(const BodyStages& e, int v, double h) {
  double sum = Errorrk[1] * e[1][v];
  for (int stage : {3, 4, 5, 6}) sum = sum + Errorrk[stage] * e[stage][v];
  return std::fabs(sum * h);
}

void HalfStep(SimulationState& s, LawType law) {
  const double h = s.Deltat;
  DialogPairGeometry(s);
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    double& t = s.Constantes[i][slot::T];
    t = h / 2 + t;
    DialogLawsOfBody(s, i, law == kAccelerations);
    EulerUpdateOfBody(s, i, law, h / 2, false);
  }
}

}  // namespace

double RungeKuttaEstimate(SimulationState& s) {
  const CashKarpLaw& law = s.Tipodeley == kAccelerations ? kDialogAccelerationLaw : kDialogVelocityLaw;
  CashKarpStages etapas;
  RunCashKarpStages(s, law, etapas);
  double largest = 0;
  for (int b = 1; b <= s.Totalcuerpos; ++b) {
    Keep(largest, EmbeddedError(etapas[b], 0, s.Deltat));
    Keep(largest, EmbeddedError(etapas[b], 1, s.Deltat));
  }
  return largest;
}

double EulerStepDoubling(SimulationState& s, FullStepPositions& full) {
  const int n = s.Totalcuerpos;
  const double h = s.Deltat;
  const LawType law = static_cast<LawType>(s.Tipodeley);
  const bool moves = law == kAccelerations || law == kVelocities;

  // The full step works on a copy of each body's row, so no body moves.
  DialogPairGeometry(s);
  for (int i = 1; i <= n; ++i) {
    double& t = s.Constantes[i][slot::T];
    t = t + h;
    DialogLawsOfBody(s, i, law == kAccelerations);
    if (moves) {
      const BodyRow before = s.Constantes[i];
      EulerUpdateOfBody(s, i, law, h, false);
      full.Pasocompletox[i] = s.Constantes[i][slot::X];
      full.Pasocompletoy[i] = s.Constantes[i][slot::Y];
      s.Constantes[i] = before;
    }
    t = t - h;
  }

  HalfStep(s, law);
  HalfStep(s, law);

  double largest = 0;
  for (int i = 1; i <= n; ++i) {
    if (full.Pasocompletox[i] != 0) Keep(largest, std::fabs(full.Pasocompletox[i] - s.Constantes[i][slot::X]));
    if (full.Pasocompletoy[i] != 0) Keep(largest, std::fabs(full.Pasocompletoy[i] - s.Constantes[i][slot::Y]));
  }
  return largest;
}

std::string StabilityTest(SimulationState& s, bool rk, FullStepPositions& full) {
  return StabilityResultText(rk ? RungeKuttaEstimate(s) : EulerStepDoubling(s, full));
}

std::string StabilityResultText(double largestError) {
  return "El error es " + FormatSpanish(largestError) + " metros.";
}

}  // namespace velmora
