#pragma once
// The pair geometry: the distance tables of the switched pairs, which the
// interaction formulas read as r, rx, ry and rz.

#include "model/state.h"

namespace velmora {

// Distance tables of the pair (i, j): x(i) - x(j), y(i) - y(j) (and z in 3D)
// and r. A value that would overflow keeps its previous one. False when any
// value came out not finite (kept or stored).
bool PairGeometry(SimulationState& s, int i, int j, bool threeD);

// The positions of bodies 1..N side by side, taken once for a pass over the
// pairs (which moves no body).
struct BodyPositions {
  double x[kBodyRows], y[kBodyRows], z[kBodyRows];
};
void TakePositions(const SimulationState& s, bool threeD, BodyPositions& p);

// The distance tables of every switched pair (i, j), j > i, as PairGeometry
// leaves them, from the positions as they stand.
void PairGeometryOfBody(SimulationState& s, int i, bool threeD, const BodyPositions& p);

// Zeroes the law results of body i (x, y, and z in 3D).
inline void ClearLawResults(SimulationState& s, int i, bool threeD) {
  s.Derivadax[i] = 0;
  s.Derivaday[i] = 0;
  if (threeD) s.Derivadaz[i] = 0;
}

// The geometry pass: zeroes every law result of bodies 1..N and refreshes the
// distances of every switched pair i < j.
void GeometryPass(SimulationState& s, bool threeD);

}  // namespace velmora
