#include "steppers/cash_karp.h"

#include <cmath>

#include "model/tableau.h"

namespace velmora {
namespace {

constexpr int kStages = kCashKarpStages;

static_assert(Coefrk[2][1] == 0.2 && Nodosrk[2] == 0.2, "stage 2 takes 0.2 for its coefficient and its node");

double Slope(const SimulationState& s, const BodyRow& body, int b, const StateVariable& v) {
  switch (v.slope) {
    case SlopeSource::StageSlot: return body[v.slopeSlot];
    case SlopeSource::LawX: return s.Derivadax[b];
    case SlopeSource::LawY: return s.Derivaday[b];
    case SlopeSource::LawZ: return s.Derivadaz[b];
  }
  return 0;
}

// Variable v of stage `next` (2..6): start + (a(next, 1) k1 + ... ) x h.
double StageValue(const BodyStages& e, int v, int next, double h) {
  if (next == 2) return e[0][v] + (h * Coefrk[2][1]) * e[1][v];
  const auto& a = Coefrk[next];
  double sum = a[1] * e[1][v];
  for (int j = 2; j < next; ++j) sum = sum + a[j] * e[j][v];
  return e[0][v] + sum * h;
}

// The fifth-order value; the stages of weight 0 (2 and 5) take no part.
double FinalValue(const BodyStages& e, int v, double h) {
  const auto& b = Pesosrk;
  return e[0][v] + (((b[1] * e[1][v] + b[3] * e[3][v]) + b[4] * e[4][v]) + b[6] * e[6][v]) * h;
}

// The check against overflow is made only where the caller asks for it, so a
// run's step carries no test it does not need.
template <StageOverflow kOverflow>
bool Stages(SimulationState& s, const CashKarpLaw& law) {
  const int n = s.Totalcuerpos;
  const int count = law.count;
  const double h = s.Deltat;
  double& clock = s.Constantes[1][slot::T];
  const double t0 = clock;  // Tinicialpaso
  const auto stops = [](double value) { return kOverflow == StageOverflow::Stop && !std::isfinite(value); };
  auto& etapas = s.Etapas;

  for (int b = 1; b <= n; ++b) {
    const BodyRow& body = s.Constantes[b];
    for (int v = 0; v < count; ++v) etapas[b][0][v] = body[law.variables[v].slot];
  }
  for (int stage = 1; stage <= kStages; ++stage) {
    if (stage > 1) {
      const double time = Nodosrk[stage] * h + t0;
      if (stops(time)) return false;
      clock = time;
    }
    if (!law.evaluate(s) && kOverflow == StageOverflow::Stop) return false;
    // A body's slopes of this stage are all taken before its own state moves
    // on, and its next state depends on its own slopes only, so the order of
    // the bodies does not matter.
    for (int b = 1; b <= n; ++b) {
      BodyRow& body = s.Constantes[b];
      BodyStages& e = etapas[b];
      for (int v = 0; v < count; ++v) e[stage][v] = Slope(s, body, b, law.variables[v]);
      if (stage == kStages) continue;
      for (int v = 0; v < count; ++v) {
        const double value = StageValue(e, v, stage + 1, h);
        if (stops(value)) return false;
        body[law.variables[v].slot] = value;
      }
    }
  }
  return true;
}

}  // namespace

bool RunCashKarpStages(SimulationState& s, const CashKarpLaw& law, StageOverflow overflow) {
  return overflow == StageOverflow::Stop ? Stages<StageOverflow::Stop>(s, law) : Stages<StageOverflow::Store>(s, law);
}

void CashKarpStep(SimulationState& s, const CashKarpLaw& law) {
  double& clock = s.Constantes[1][slot::T];
  const double t0 = clock;
  const double h = s.Deltat;
  RunCashKarpStages(s, law);
  for (int b = 1; b <= s.Totalcuerpos; ++b) {
    BodyRow& body = s.Constantes[b];
    for (int v = 0; v < law.count; ++v) body[law.variables[v].slot] = FinalValue(s.Etapas[b], v, h);
  }
  clock = t0 + h;
}

}  // namespace velmora
