#include "model/evaluator.h"

#include <algorithm>

namespace velmora {
namespace {

// Stores a value computed by plain arithmetic unless it overflowed from
// finite inputs; the inputs are looked at only when the value is not finite.
template <class InputsFinite>
inline void StoreChecked(double& target, double value, const InputsFinite& inputsFinite) {
  if (std::isfinite(value) || !inputsFinite()) target = value;
}

PerBody<double>& Results(SimulationState& s, int axis) {
  return axis == 0 ? s.Derivadax : axis == 1 ? s.Derivaday : s.Derivadaz;
}

void GeneralComponent(SimulationState& s, FormulaPart part, int i, double& target, bool accumulate) {
  double value;
  BodyRow& own = s.Constantes[static_cast<size_t>(i)];
  if (!RunFormula(s.Decoded(part), own, own, value)) return;
  if (accumulate)
    AddChecked(target, value);
  else
    target = value;
}

// The switched partners j >= i of body i and the columns of their distances.
void CollectPartners(const SimulationState& s, int i, bool threeD, PairColumns& w) {
  const auto& switches = s.Interacciones[static_cast<size_t>(i)];
  w.count = 0;
  w.gathered = 0;
  for (int j = i; j <= s.Totalcuerpos; ++j) {
    w.partners[w.count] = j;
    w.count += switches[static_cast<size_t>(j)];
  }
  if (w.count == 0) return;
  // Partners that follow each other read their distances in place.
  const PerPair<double>* tables[4] = {&s.Distancia, &s.Distanciax, &s.Distanciay, &s.Distanciaz};
  const int first = w.partners[0];
  const bool run = w.partners[w.count - 1] - first == w.count - 1;
  for (int g = 0; g < (threeD ? 4 : 3); ++g) {
    const auto& row = (*tables[g])[static_cast<size_t>(i)];
    if (run) {
      w.geometry[g] = &row[static_cast<size_t>(first)];
      continue;
    }
    for (int q = 0; q < w.count; ++q) w.gatheredGeometry[g][q] = row[static_cast<size_t>(w.partners[q])];
    w.geometry[g] = w.gatheredGeometry[g];
  }
}

// The value of an interaction formula for each partner of body i, all at
// once where the formula allows it, else pair by pair; false when the formula
// has no value (its last result slot is out of range) or there is no partner.
bool InteractionValues(SimulationState& s, FormulaPart part, int i, bool threeD, PairColumns& w, double* values) {
  if (w.count == 0) return false;
  const DecodedFormula& f = s.Decoded(part);
  const PairProgram& program = s.Pairs(part, threeD);
  BodyRow& own = s.Constantes[static_cast<size_t>(i)];
  // A body that interacts with itself reads the row it writes. A batch of
  // very few partners costs more to set up than it saves.
  constexpr int kFewestBatched = 4;
  const bool withItself = w.partners[0] == i;
  if (program.runs && !withItself && w.count >= kFewestBatched &&
      RunPairProgram(f, program, own, s.Constantes, w, values))
    return program.hasValue;
  bool hasValue = false;
  for (int q = 0; q < w.count; ++q) {
    const int j = w.partners[q];
    own[slot::R] = s.Distancia[i][j];
    own[slot::Rx] = s.Distanciax[i][j];
    own[slot::Ry] = s.Distanciay[i][j];
    if (threeD) own[slot::Rz] = s.Distanciaz[i][j];
    hasValue = RunFormula(f, own, s.Constantes[static_cast<size_t>(j)], values[q]);
  }
  return hasValue;
}

// results[j] -= ratio(i, j) x value for the partners j of body i, one by
// one: a reaction that overflows is left out, a sum that overflows leaves its
// result as it was.
void Reactions(PerBody<double>& results, const PerBody<double>& ratios, const PairColumns& w, const double* values) {
  for (int q = 0; q < w.count; ++q) {
    const auto j = static_cast<size_t>(w.partners[q]);
    const double reaction = ratios[j] * values[q];
    if (!std::isfinite(reaction) && std::isfinite(ratios[j]) && std::isfinite(values[q])) continue;
    AddChecked(results[j], -reaction);
  }
}

// The same for partners that follow each other, all at once when every sum
// is finite (no rule then leaves a term out).
void ReactionsOfARun(PerBody<double>& results, const PerBody<double>& ratios, const PairColumns& w,
                     const double* values) {
  const auto first = static_cast<size_t>(w.partners[0]);
  double* target = &results[first];
  const double* ratio = &ratios[first];
  double sums[kMaxBodies];
  std::uint64_t nonFinite = 0;
  for (int q = 0; q < w.count; ++q) {
    sums[q] = target[q] + -(ratio[q] * values[q]);
    nonFinite |= NonFinite(sums[q]);
  }
  if (nonFinite) return Reactions(results, ratios, w, values);
  for (int q = 0; q < w.count; ++q) target[q] = sums[q];
}

// The pair terms of a body switched with itself, whose first partner is
// itself: its own reaction falls on its own sum, between the terms.
void AddPairTermsWithItself(SimulationState& s, int i, int axis, const PairColumns& w, const double* values) {
  PerBody<double>& results = Results(s, axis);
  const PerBody<double>& ratios = s.Cocientemasas[static_cast<size_t>(i)];
  for (int q = 0; q < w.count; ++q) {
    const auto j = static_cast<size_t>(w.partners[q]);
    AddChecked(results[i], values[q]);
    const double reaction = ratios[j] * values[q];
    if (!std::isfinite(reaction) && std::isfinite(ratios[j]) && std::isfinite(values[q])) continue;
    AddChecked(results[j], -reaction);
  }
}

// Body i's sums of every axis, each over its partners in their order: the
// axes are independent sums, so that two of them go side by side.
void AddOwnTerms(SimulationState& s, int i, int axes, const PairColumns& w, const double (*values)[kMaxBodies],
                 const bool* hasValues) {
  int axis = 0;
  for (; axis + 1 < axes; axis += 2) {
    if (!hasValues[axis] || !hasValues[axis + 1]) break;
    double first = Results(s, axis)[i], second = Results(s, axis + 1)[i];
    for (int q = 0; q < w.count; ++q) {
      AddChecked(first, values[axis][q]);
      AddChecked(second, values[axis + 1][q]);
    }
    Results(s, axis)[i] = first;
    Results(s, axis + 1)[i] = second;
  }
  for (; axis < axes; ++axis) {
    if (!hasValues[axis]) continue;
    double sum = Results(s, axis)[i];
    for (int q = 0; q < w.count; ++q) AddChecked(sum, values[axis][q]);
    Results(s, axis)[i] = sum;
  }
}

// The pair terms of body i: each value added to body i's result in the order
// of the partners, its reaction taken from the partner's.
void AddPairTerms(SimulationState& s, int i, int axes, const PairColumns& w, const double (*values)[kMaxBodies],
                  const bool* hasValues) {
  if (w.count == 0) return;
  if (w.partners[0] == i) {
    for (int axis = 0; axis < axes; ++axis)
      if (hasValues[axis]) AddPairTermsWithItself(s, i, axis, w, values[axis]);
    return;
  }
  AddOwnTerms(s, i, axes, w, values, hasValues);
  const PerBody<double>& ratios = s.Cocientemasas[static_cast<size_t>(i)];
  const bool run = w.partners[w.count - 1] - w.partners[0] == w.count - 1;
  for (int axis = 0; axis < axes; ++axis) {
    if (!hasValues[axis]) continue;
    if (run)
      ReactionsOfARun(Results(s, axis), ratios, w, values[axis]);
    else
      Reactions(Results(s, axis), ratios, w, values[axis]);
  }
}

constexpr FormulaPart kGeneral[3] = {FormulaPart::GeneralX, FormulaPart::GeneralY, FormulaPart::GeneralZ};
constexpr FormulaPart kInteraction[3] = {FormulaPart::InteractionX, FormulaPart::InteractionY,
                                         FormulaPart::InteractionZ};

void CopyClock(SimulationState& s, int i) { s.Constantes[i][slot::T] = s.Constantes[1][slot::T]; }

}  // namespace

void PairGeometry(SimulationState& s, int i, int j, bool threeD) {
  const BodyRow& a = s.Constantes[static_cast<size_t>(i)];
  const BodyRow& b = s.Constantes[static_cast<size_t>(j)];
  const auto finite = [&] {
    return std::isfinite(a[slot::X]) && std::isfinite(b[slot::X]) && std::isfinite(a[slot::Y]) &&
           std::isfinite(b[slot::Y]) &&
           (!threeD || (std::isfinite(a[slot::Z]) && std::isfinite(b[slot::Z])));
  };
  StoreChecked(s.Distanciax[i][j], a[slot::X] - b[slot::X], finite);
  StoreChecked(s.Distanciay[i][j], a[slot::Y] - b[slot::Y], finite);
  const double dx = s.Distanciax[i][j], dy = s.Distanciay[i][j];
  double squares = dx * dx + dy * dy;
  if (threeD) {
    StoreChecked(s.Distanciaz[i][j], a[slot::Z] - b[slot::Z], finite);
    const double dz = s.Distanciaz[i][j];
    squares = squares + dz * dz;
  }
  StoreChecked(s.Distancia[i][j], std::sqrt(squares), finite);
}

namespace {

template <bool ThreeD>
void PairGeometryOfBodyIn(SimulationState& s, int i, const BodyPositions& p) {
  const int first = i + 1, m = s.Totalcuerpos - i;
  if (m <= 0) return;
  // Every later body at once; a pair whose values are not all finite goes
  // through PairGeometry, which decides what it keeps.
  double dx[kMaxBodies], dy[kMaxBodies], dz[kMaxBodies], r[kMaxBodies];
  std::uint64_t nonFinite = 0;
  for (int q = 0; q < m; ++q) {
    dx[q] = p.x[i] - p.x[first + q];
    dy[q] = p.y[i] - p.y[first + q];
    if constexpr (ThreeD) dz[q] = p.z[i] - p.z[first + q];
    double squares = dx[q] * dx[q] + dy[q] * dy[q];
    if constexpr (ThreeD) squares = squares + dz[q] * dz[q];
    r[q] = std::sqrt(squares);
    nonFinite |= NonFinite(r[q]);
  }
  const auto& switches = s.Interacciones[static_cast<size_t>(i)];
  const bool allSwitched = std::all_of(&switches[first], &switches[first] + m, [](bool on) { return on; });
  if (allSwitched && !nonFinite) {
    std::copy_n(dx, m, &s.Distanciax[i][first]);
    std::copy_n(dy, m, &s.Distanciay[i][first]);
    if constexpr (ThreeD) std::copy_n(dz, m, &s.Distanciaz[i][first]);
    std::copy_n(r, m, &s.Distancia[i][first]);
    return;
  }
  for (int q = 0; q < m; ++q) {
    const int j = first + q;
    if (!switches[static_cast<size_t>(j)]) continue;
    if (nonFinite) {
      PairGeometry(s, i, j, ThreeD);
      continue;
    }
    s.Distanciax[i][j] = dx[q];
    s.Distanciay[i][j] = dy[q];
    if constexpr (ThreeD) s.Distanciaz[i][j] = dz[q];
    s.Distancia[i][j] = r[q];
  }
}

}  // namespace

void TakePositions(const SimulationState& s, bool threeD, BodyPositions& p) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    p.x[i] = b[slot::X];
    p.y[i] = b[slot::Y];
    p.z[i] = threeD ? b[slot::Z] : 0;
  }
}

void PairGeometryOfBody(SimulationState& s, int i, bool threeD, const BodyPositions& p) {
  if (threeD)
    PairGeometryOfBodyIn<true>(s, i, p);
  else
    PairGeometryOfBodyIn<false>(s, i, p);
}

void GeometryPass(SimulationState& s, bool threeD) {
  const int n = s.Totalcuerpos;
  BodyPositions positions;
  TakePositions(s, threeD, positions);
  for (int i = 1; i <= n; ++i) {
    s.Derivadax[i] = 0;
    s.Derivaday[i] = 0;
    if (threeD) s.Derivadaz[i] = 0;
    PairGeometryOfBody(s, i, threeD, positions);
  }
}

void AccelerationOfBody(SimulationState& s, int i, bool threeD) {
  const int axes = threeD ? 3 : 2;
  // Large, and filled afresh for every body: kept out of the stack frame.
  thread_local PairColumns w;
  CollectPartners(s, i, threeD, w);
  // The formulas run in their order (each may read what the one before left
  // in the row); the law results are written only by the sums, which no
  // formula reads, so each result still receives its terms in their order:
  // the general field, then the partners ascending.
  double values[3][kMaxBodies];
  bool hasValues[3] = {false, false, false};
  for (int axis = 0; axis < axes; ++axis) {
    GeneralComponent(s, kGeneral[axis], i, Results(s, axis)[i], true);
    hasValues[axis] = InteractionValues(s, kInteraction[axis], i, threeD, w, values[axis]);
  }
  AddPairTerms(s, i, axes, w, values, hasValues);
}

void VelocityOfBody(SimulationState& s, int i, bool threeD) {
  const int axes = threeD ? 3 : 2;
  for (int axis = 0; axis < axes; ++axis) GeneralComponent(s, kGeneral[axis], i, Results(s, axis)[i], false);
}

namespace {

void AccelerationLaw(SimulationState& s, bool threeD) {
  GeometryPass(s, threeD);
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    CopyClock(s, i);
    AccelerationOfBody(s, i, threeD);
  }
}

void VelocityLaw(SimulationState& s, bool threeD) {
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    CopyClock(s, i);
    VelocityOfBody(s, i, threeD);
  }
}

}  // namespace

void Derivades(SimulationState& s) { AccelerationLaw(s, false); }
void Derivades3D(SimulationState& s) { AccelerationLaw(s, true); }
void Derivadesvel(SimulationState& s) { VelocityLaw(s, false); }
void Derivades3Dvel(SimulationState& s) { VelocityLaw(s, true); }

}  // namespace velmora
