/*
 * Fills the distance tables of switched body pairs, which the interaction formulas read.
 * GeometryPass takes every position once, then for each body i zeroes its law results and computes
 * the coordinate differences and the distance to every later body j. PairGeometryOfBodyIn does
 * this for all later bodies at once. When any distance is not finite, it falls back to
 * PairGeometry pair by pair from the state's rows, so that a value overflowing from finite
 * coordinates keeps its previous one.
 */
#include "model/pair_geometry.h"

#include <algorithm>
#include <cmath>

#include "model/pair_program.h"

namespace velmora {
namespace {

// Stores a value computed by plain arithmetic unless it overflowed from
// finite inputs; the inputs are looked at only when the value is not finite.
// Gives whether the value was finite.
template <class InputsFinite>
inline bool StoreChecked(double& target, double value, const InputsFinite& inputsFinite) {
  // An infinite or NaN value is stored only when some coordinate is itself not finite; for example
  // 1e308 - (-1e308) from finite positions leaves the old value in place.
  const bool finite = std::isfinite(value);
  if (finite || !inputsFinite()) target = value;
  return finite;
}

}  // namespace

bool PairGeometry(SimulationState& s, int i, int j, bool threeD) {
  const BodyRow& a = s.Constantes[static_cast<size_t>(i)];
  const BodyRow& b = s.Constantes[static_cast<size_t>(j)];
  const auto finite = [&] {
    return std::isfinite(a[slot::X]) && std::isfinite(b[slot::X]) && std::isfinite(a[slot::Y]) &&
           std::isfinite(b[slot::Y]) &&
           (!threeD || (std::isfinite(a[slot::Z]) && std::isfinite(b[slot::Z])));
  };
  bool allFinite = StoreChecked(s.Distanciax[i][j], a[slot::X] - b[slot::X], finite);
  allFinite = StoreChecked(s.Distanciay[i][j], a[slot::Y] - b[slot::Y], finite) && allFinite;
  // Reads back what was stored, so a kept difference is the one that enters the distance.
  const double dx = s.Distanciax[i][j], dy = s.Distanciay[i][j];
  double squares = dx * dx + dy * dy;
  if (threeD) {
    allFinite = StoreChecked(s.Distanciaz[i][j], a[slot::Z] - b[slot::Z], finite) && allFinite;
    const double dz = s.Distanciaz[i][j];
    squares = squares + dz * dz;
  }
  return StoreChecked(s.Distancia[i][j], std::sqrt(squares), finite) && allFinite;
}

namespace {

template <bool ThreeD>
void PairGeometryOfBodyIn(SimulationState& s, int i, const BodyPositions& p) {
  // Covers bodies i+1..N: with N = 5 and i = 2, first = 3 and m = 3; the last body has no later
  // partners and returns here.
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
  // The bulk copy writes every later slot, so it is taken only when every one of those pairs is
  // switched on.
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
    // A single non-finite lane sends every switched pair of the batch through the checked path.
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
  // In 2D z is set to 0, so the shared arrays hold no stale value.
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
    ClearLawResults(s, i, threeD);
    PairGeometryOfBody(s, i, threeD, positions);
  }
}

}  // namespace velmora
