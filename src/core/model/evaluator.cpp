#include "model/evaluator.h"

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

void InteractionComponent(SimulationState& s, FormulaPart part, int i, int axis, bool threeD) {
  const int n = s.Totalcuerpos;
  const DecodedFormula& f = s.Decoded(part);
  PerBody<double>& results = Results(s, axis);
  BodyRow& own = s.Constantes[static_cast<size_t>(i)];
  const auto& switches = s.Interacciones[static_cast<size_t>(i)];
  for (int j = i; j <= n; ++j) {
    if (!switches[static_cast<size_t>(j)]) continue;
    own[slot::R] = s.Distancia[i][j];
    own[slot::Rx] = s.Distanciax[i][j];
    own[slot::Ry] = s.Distanciay[i][j];
    if (threeD) own[slot::Rz] = s.Distanciaz[i][j];
    double v;
    if (!RunFormula(f, own, s.Constantes[static_cast<size_t>(j)], v)) continue;
    AddChecked(results[i], v);
    const double ratio = s.Cocientemasas[i][j];
    const double reaction = ratio * v;
    if (!std::isfinite(reaction) && std::isfinite(ratio) && std::isfinite(v)) continue;
    AddChecked(results[j], -reaction);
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

void GeometryPass(SimulationState& s, bool threeD) {
  const int n = s.Totalcuerpos;
  for (int i = 1; i <= n; ++i) {
    s.Derivadax[i] = 0;
    s.Derivaday[i] = 0;
    if (threeD) s.Derivadaz[i] = 0;
    for (int j = i + 1; j <= n; ++j)
      if (s.Interacciones[i][j]) PairGeometry(s, i, j, threeD);
  }
}

void AccelerationOfBody(SimulationState& s, int i, bool threeD) {
  const int axes = threeD ? 3 : 2;
  for (int axis = 0; axis < axes; ++axis) {
    GeneralComponent(s, kGeneral[axis], i, Results(s, axis)[i], true);
    InteractionComponent(s, kInteraction[axis], i, axis, threeD);
  }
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
