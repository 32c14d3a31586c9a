#pragma once
// Bodies placed straight into the simulation state, the laws compiled for
// them, and the vector algebra of space runs: what the tests of the single
// steps build their systems from.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "formula/compiler.h"
#include "formula/slots.h"
#include "model/state.h"

namespace velmora::testing_step {

// A body of a plane run; k is its constant K.
struct PlaneBody {
  double x = 0, y = 0, vx = 0, vy = 0, mass = 1, radius = 0, k = 0;
};

using Vec = std::array<double, 3>;

// A body of a space run.
struct SpaceBody {
  Vec position{}, velocity{};
  double mass = 1, radius = 0;
};

inline constexpr int kPosition[3] = {slot::X, slot::Y, slot::Z};
inline constexpr int kVelocity[3] = {slot::Vx, slot::Vy, slot::Vz};

// The position, velocity, mass and radius of a body (not its constants).
inline void Place(BodyRow& row, const PlaneBody& b) {
  row[slot::X] = b.x;
  row[slot::Y] = b.y;
  row[slot::Vx] = b.vx;
  row[slot::Vy] = b.vy;
  row[slot::Mass] = b.mass;
  row[slot::Radius] = b.radius;
}

inline void Place(BodyRow& row, const SpaceBody& b) {
  for (int axis = 0; axis < 3; ++axis) {
    row[kPosition[axis]] = b.position[axis];
    row[kVelocity[axis]] = b.velocity[axis];
  }
  row[slot::Mass] = b.mass;
  row[slot::Radius] = b.radius;
}

// Places `bodies` as bodies 1, 2, ..., counts them and switches every pair.
template <class Bodies>
void PlaceBodies(SimulationState& s, const Bodies& bodies) {
  int i = 0;
  for (const auto& b : bodies) Place(s.Constantes[++i], b);
  s.Totalcuerpos = static_cast<std::uint8_t>(i);
  for (int a = 1; a <= i; ++a)
    for (int b = a + 1; b <= i; ++b) s.Interacciones[a][b] = true;
}

// `text` compiled as `component` of a `law`; a formula that does not compile
// fails the test and leaves an empty formula.
inline CompiledFormula Compiled(FormulaComponent component, const char* text, LawType law) {
  CompileOutcome out = CompileFormula(component, text, law);
  EXPECT_TRUE(out.formula) << text << ": " << out.detailMessage;
  return out.formula.value_or(CompiledFormula{law, {}});
}

inline double At(const SimulationState& s, int body, int slotNumber) { return s.Constantes[body][slotNumber]; }

inline Vec Position(const SimulationState& s, int b) {
  return {s.Constantes[b][slot::X], s.Constantes[b][slot::Y], s.Constantes[b][slot::Z]};
}
inline Vec Velocity(const SimulationState& s, int b) {
  return {s.Constantes[b][slot::Vx], s.Constantes[b][slot::Vy], s.Constantes[b][slot::Vz]};
}
inline Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Plus(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Times(double k, const Vec& a) { return {k * a[0], k * a[1], k * a[2]}; }
inline double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The energy of bodies 1 and 2 of a plane run under their mutual gravity with
// G = 1, which the orbit tests watch.
inline double PlanePairEnergy(const SimulationState& s) {
  const BodyRow &a = s.Constantes[1], &b = s.Constantes[2];
  const double kinetic = 0.5 * a[slot::Mass] * (a[slot::Vx] * a[slot::Vx] + a[slot::Vy] * a[slot::Vy]) +
                         0.5 * b[slot::Mass] * (b[slot::Vx] * b[slot::Vx] + b[slot::Vy] * b[slot::Vy]);
  const double r = std::hypot(a[slot::X] - b[slot::X], a[slot::Y] - b[slot::Y]);
  return kinetic - a[slot::Mass] * b[slot::Mass] / r;
}

// The same in space, and the angular momentum vector of the pair.
inline double SpacePairEnergy(const SimulationState& s) {
  double kinetic = 0;
  for (int b = 1; b <= 2; ++b) kinetic += 0.5 * At(s, b, slot::Mass) * Dot(Velocity(s, b), Velocity(s, b));
  return kinetic - At(s, 1, slot::Mass) * At(s, 2, slot::Mass) / Length(Minus(Position(s, 1), Position(s, 2)));
}

inline Vec SpacePairAngularMomentum(const SimulationState& s) {
  Vec l{};
  for (int b = 1; b <= 2; ++b) l = Plus(l, Times(At(s, b, slot::Mass), Cross(Position(s, b), Velocity(s, b))));
  return l;
}

}  // namespace velmora::testing_step
