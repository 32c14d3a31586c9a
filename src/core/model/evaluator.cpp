#include "model/evaluator.h"

namespace velmora {
namespace {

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

// True when the partners of a non-empty batch are consecutive bodies.
bool PartnersFollowEachOther(const PairColumns& w) { return w.partners[w.count - 1] - w.partners[0] == w.count - 1; }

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
  const bool run = PartnersFollowEachOther(w);
  for (int g = 0; g < GeometryColumns(threeD); ++g) {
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
    for (int g = 0; g < GeometryColumns(threeD); ++g) own[kGeometrySlots[g]] = w.geometry[g][q];
    hasValue = RunFormula(f, own, s.Constantes[static_cast<size_t>(w.partners[q])], values[q]);
  }
  return hasValue;
}

// result -= ratio x value: a reaction that overflows is left out, a sum that
// overflows leaves the result as it was.
void SubtractReaction(double& result, double ratio, double value) {
  const double reaction = ratio * value;
  if (!std::isfinite(reaction) && std::isfinite(ratio) && std::isfinite(value)) return;
  AddChecked(result, -reaction);
}

// results[j] -= ratio(i, j) x value for the partners j of body i, one by one.
void Reactions(PerBody<double>& results, const PerBody<double>& ratios, const PairColumns& w, const double* values) {
  for (int q = 0; q < w.count; ++q) SubtractReaction(results[w.partners[q]], ratios[w.partners[q]], values[q]);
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
    AddChecked(results[i], values[q]);
    SubtractReaction(results[w.partners[q]], ratios[w.partners[q]], values[q]);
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
  const bool run = PartnersFollowEachOther(w);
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
