// The Cash-Karp steps of 3D runs: against an independent Cash-Karp
// implementation, an orbit in an inclined plane, the velocity law, the clock
// and the slots the steps leave alone, and contacts in space before the step.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "app/key_handler.h"
#include "odeint_agreement.h"
#include "step_fixture.h"
#include "steppers/euler2d.h"
#include "steppers/rk3d.h"

namespace velmora {
namespace {

using namespace testing_step;

using Vec3Text = std::array<const char*, 3>;  // the x, y, z formulas

struct Laws {
  LawType law = kAccelerations;
  Vec3Text general{"0", "0", "0"};
  Vec3Text interaction{"0", "0", "0"};
};

using Body = SpaceBody;

constexpr int kAcceleration[3] = {slot::Ax, slot::Ay, slot::Az};

// Bodies under `laws`, every pair switched, tunnel contacts, steps of `dt`
// from the clock `t0`.
SimulationState System(const Laws& laws, const std::vector<Body>& bodies, double dt, double t0 = 0) {
  SimulationState s;
  PlaceBodies(s, bodies);
  for (int b = 1; b <= s.Totalcuerpos; ++b) s.Constantes[b][slot::T] = t0;
  s.Deltat = dt;
  s.Tipodeley = laws.law;
  s.Tunel = true;
  const FormulaComponent general[3] = {FormulaComponent::GeneralX, FormulaComponent::GeneralY,
                                       FormulaComponent::GeneralZ};
  const FormulaComponent interaction[3] = {FormulaComponent::InteractionX, FormulaComponent::InteractionY,
                                           FormulaComponent::InteractionZ};
  const FormulaPart generalPart[3] = {FormulaPart::GeneralX, FormulaPart::GeneralY, FormulaPart::GeneralZ};
  const FormulaPart interactionPart[3] = {FormulaPart::InteractionX, FormulaPart::InteractionY,
                                          FormulaPart::InteractionZ};
  for (int axis = 0; axis < 3; ++axis) {
    s.SetFormula(generalPart[axis], Compiled(general[axis], laws.general[axis], laws.law));
    s.SetFormula(interactionPart[axis], Compiled(interaction[axis], laws.interaction[axis], laws.law));
  }
  RecomputeMasses(s);
  return s;
}

StepOutcome Step(SimulationState& s) {
  return RungeKuttaStep3D(s, RungeKuttaParamsFor(s, static_cast<LawType>(s.Tipodeley)));
}

void Steps(SimulationState& s, int n) {
  for (int k = 0; k < n; ++k) ASSERT_EQ(Step(s), StepOutcome::Done);
}

// ---------------------------------------------------------------------------
// Against Boost.Odeint's Cash-Karp stepper with the same fixed step.

// Odeint's state: x, y, z (and vx, vy, vz under an acceleration law) of every body.
int VariablesPerBody(LawType law) { return law == kAccelerations ? 6 : 3; }
constexpr int kOdeSlots[6] = {slot::X, slot::Y, slot::Z, slot::Vx, slot::Vy, slot::Vz};

OdeState OdeStart(const SimulationState& s, LawType law) {
  OdeState u;
  for (int b = 1; b <= s.Totalcuerpos; ++b)
    for (int v = 0; v < VariablesPerBody(law); ++v) u.push_back(At(s, b, kOdeSlots[v]));
  return u;
}

// Inverse-square pull of the partner, -M' r/r^3, with the reaction through the mass ratio.
void TwoBodyGravity(const OdeState& u, OdeState& du, double m1, double m2) {
  const double dx = u[0] - u[6], dy = u[1] - u[7], dz = u[2] - u[8];
  const double r3 = std::pow(std::sqrt(dx * dx + dy * dy + dz * dz), 3);
  du = {u[3], u[4],  u[5],  -m2 * dx / r3, -m2 * dy / r3, -m2 * dz / r3,
        u[9], u[10], u[11], m1 * dx / r3,  m1 * dy / r3,  m1 * dz / r3};
}

const Laws kGravity{kAccelerations, {"0", "0", "0"}, {"-M'*rx/r^3", "-M'*ry/r^3", "-M'*rz/r^3"}};

// The same fixed step from the same state gives the same state, to a few
// units in the last place after one step and after hundreds.
TEST(CashKarpStep3D, AgreesWithOdeintCashKarp54) {
  const OdeintCase<Laws, Body> cases[] = {
      {"two bodies under gravity out of every coordinate plane",
       kGravity,
       {{{-0.3, 0.1, 0.2}, {0.1, -0.4, 0.3}, 1}, {{0.6, -0.2, -0.4}, {-0.2, 0.8, -0.6}, 0.5}},
       0.01,
       0,
       300,
       [](const OdeState& u, OdeState& du, double) { TwoBodyGravity(u, du, 1, 0.5); }},
      {"driven nonlinear oscillator in space from t = 1.5",
       {kAccelerations, {"sin(t)-x^3-vx*0,25", "cos(t*2)-y*z", "y-z-vz"}},
       {{{0.3, -0.2, 0.7}, {1, 0.5, -0.3}}},
       0.05,
       1.5,
       200,
       [](const OdeState& u, OdeState& du, double t) {
         du = {u[3], u[4], u[5], std::sin(t) - std::pow(u[0], 3) - u[3] * 0.25, std::cos(t * 2) - u[1] * u[2],
               u[1] - u[2] - u[5]};
       }},
      {"coupled velocity field of two bodies",
       {kVelocities, {"cos(z)*t", "-y*x", "x-y"}},
       {{{0.5, 1, -0.5}}, {{-2, 0.25, 1}}},
       0.02,
       0,
       150,
       [](const OdeState& u, OdeState& du, double t) {
         du.resize(u.size());
         for (size_t b = 0; b < u.size(); b += 3) {
           du[b] = std::cos(u[b + 2]) * t;
           du[b + 1] = -u[b + 1] * u[b];
           du[b + 2] = u[b] - u[b + 1];
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = System(c.laws, c.bodies, c.dt, c.t0);
    ExpectAgreesWithOdeint(
        s, c.f, c.dt, c.t0, c.steps, [](SimulationState& state) { Steps(state, 1); },
        [&](const SimulationState& state) { return OdeStart(state, c.laws.law); });
  }
}

// ---------------------------------------------------------------------------
// A Kepler orbit in an inclined plane.

// The orbit of eccentricity 0.5 (masses 1 and 0.5, G = 1, periapsis 1 at
// relative speed 1.5, semi-major axis 2, period 2 pi sqrt(8 / 1.5) = 14.51)
// laid in the plane spanned by e1 = (cos 0.4, sin 0.4, 0) and e2, e1 turned
// by 90 degrees and tilted 0.5 rad out of the xy plane, so that every axis
// moves. Over one period with h = 0.01 (1451 steps) the worst relative drift
// of the energy stays below 1e-12 (5.8e-13 here) and that of the angular
// momentum vector below 2e-13 (7.6e-14 here), where the semi-implicit Euler
// step of the same h drifts beyond 1e-3 in energy (6.2e-3 here). The drift of
// a fifth-order step is about C h^5 per period, so doubling h multiplies it by
// about 2^5 (31.7 and 33 here; h = 0.005 is already near the rounding floor
// of the angular momentum). The orbit stays in its plane to rounding.
TEST(CashKarpStep3D, InclinedKeplerOrbitDriftsAtTheFifthOrder) {
  const double period = 2 * M_PI * std::sqrt(8 / 1.5);
  const Vec e1{std::cos(0.4), std::sin(0.4), 0};
  const Vec e2{-std::sin(0.4) * std::cos(0.5), std::cos(0.4) * std::cos(0.5), std::sin(0.5)};
  const std::vector<Body> bodies{{Times(-1.0 / 3, e1), Times(-0.5, e2), 1}, {Times(2.0 / 3, e1), Times(1, e2), 0.5}};
  struct Drift {
    double energy = 0, angularMomentum = 0, outOfPlane = 0;
  };
  const auto worstDrift = [&](double dt, bool rk) {
    SimulationState s = System(kGravity, bodies, dt);
    const double e0 = SpacePairEnergy(s);
    const Vec l0 = SpacePairAngularMomentum(s);
    const Vec normal = Cross(e1, e2);
    const EulerParams euler = EulerParamsFor(s, kAccelerations, true, {});
    Drift worst;
    for (int n = 0, steps = static_cast<int>(std::lround(period / dt)); n < steps; ++n) {
      if (rk)
        EXPECT_EQ(Step(s), StepOutcome::Done);
      else
        EulerStep(s, euler);
      worst.energy = std::max(worst.energy, std::fabs(SpacePairEnergy(s) - e0) / std::fabs(e0));
      worst.angularMomentum =
          std::max(worst.angularMomentum, Length(Minus(SpacePairAngularMomentum(s), l0)) / Length(l0));
      for (int b = 1; b <= 2; ++b)
        worst.outOfPlane = std::max(worst.outOfPlane, std::fabs(Dot(Position(s, b), normal)));
    }
    return worst;
  };
  const Drift rk = worstDrift(0.01, true), coarse = worstDrift(0.02, true), euler = worstDrift(0.01, false);
  EXPECT_LT(rk.energy, 1e-12);
  EXPECT_LT(rk.angularMomentum, 2e-13);
  EXPECT_LT(rk.outOfPlane, 1e-14);
  EXPECT_GT(euler.energy, 1e-3);
  EXPECT_GT(coarse.energy / rk.energy, 24) << coarse.energy << " " << rk.energy;
  EXPECT_LT(coarse.energy / rk.energy, 40) << coarse.energy << " " << rk.energy;
  EXPECT_GT(coarse.angularMomentum / rk.angularMomentum, 24) << coarse.angularMomentum << " " << rk.angularMomentum;
  EXPECT_LT(coarse.angularMomentum / rk.angularMomentum, 40) << coarse.angularMomentum << " " << rk.angularMomentum;
}

// ---------------------------------------------------------------------------
// The velocity law: positions only, the stage times, the loaded velocities.

TEST(CashKarpStep3D, VelocityLawMovesThePositionsOnly) {
  struct Case {
    const char* what;
    Vec3Text field;
    Body start;
    double t0;
    Vec end;
    double tolerance;
  } cases[] = {
      {"constant field", {"2", "-1", "0,5"}, {{1, 2, 3}}, 5, {1.2, 1.9, 3.05}, 1e-15},
      {"the stage times", {"t", "t*t", "0"}, {}, 0, {0.005, 0.001 / 3, 0}, 1e-16},
      // Coupled components see each other's stage states.
      {"rotation about z", {"-y", "x", "0"}, {{1, 0, 0}}, 0, {0.9950041654, 0.0998334167, 0}, 1e-10},
      {"rotation about x", {"0", "-z", "y"}, {{0, 1, 0}}, 0, {0, 0.9950041654, 0.0998334167}, 1e-10},
      // The step never writes the velocities: the law reads the loaded ones.
      {"loaded velocities", {"vx", "vy", "vz"}, {{1, 1, 1}, {3, -2, 0.5}}, 0, {1.3, 0.8, 1.05}, 1e-15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A second body overlapping the first with every contact switched on:
    // a velocity law has no contacts.
    Body other = c.start;
    other.radius = 1;
    SimulationState s = System({kVelocities, c.field}, {c.start, other}, 0.1, c.t0);
    s.Tunel = s.Rebote = false;
    Steps(s, 1);
    for (int b = 1; b <= 2; ++b)
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(At(s, b, kPosition[axis]), c.end[axis], c.tolerance) << "body " << b << " axis " << axis;
    EXPECT_EQ(Velocity(s, 1), c.start.velocity);
    EXPECT_EQ(At(s, 1, slot::T), c.t0 + 0.1);
    EXPECT_EQ(At(s, 2, slot::T), 0.875 * 0.1 + c.t0) << "the time of the last stage";
  }
  // x' = -y, y' = x from (1, 0) agrees with cos 0.1 and sin 0.1 to 2e-10.
  SimulationState s = System({kVelocities, {"-y", "x", "0"}}, {{{1, 0, 0}}}, 0.1);
  Steps(s, 1);
  EXPECT_NEAR(At(s, 1, slot::X), std::cos(0.1), 2e-10);
  EXPECT_NEAR(At(s, 1, slot::Y), std::sin(0.1), 2e-10);
}

// ---------------------------------------------------------------------------
// The acceleration law: one step, what it leaves alone, contacts in space.

TEST(CashKarpStep3D, AccelerationLawStepAndTheSlotsItLeavesAlone) {
  struct Case {
    const char* what;
    Vec3Text field;
    Vec x1, v1;  // after one step of 0.1 from t0 = 2 at x = (1, 2, 3), v = (0.5, -1, 2)
  } cases[] = {
      // Uniform field: x0 + v0 h + a h^2 / 2 and v0 + a h.
      {"uniform field", {"1", "-2", "3"}, {1.055, 1.89, 3.215}, {0.6, -1.2, 2.3}},
      // The accelerations of the last step keep their loaded values 7, -7, 5.
      {"loaded accelerations", {"ax", "ay", "az"}, {1.085, 1.865, 3.225}, {1.2, -1.7, 2.5}},
      // az = t: vz grows by t0 h + h^2 / 2 only if the stages see their own times.
      {"the stage times", {"0", "0", "t"}, {1.05, 1.9, 3 + 0.2 + 2 * 0.01 / 2 + 0.001 / 6}, {0.5, -1, 2.205}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = System({kAccelerations, c.field}, {{{1, 2, 3}, {0.5, -1, 2}}, {{9, 9, 9}}}, 0.1, 2);
    for (int b = 1; b <= 2; ++b)
      for (int axis = 0; axis < 3; ++axis) s.Constantes[b][kAcceleration[axis]] = Vec{7, -7, 5}[axis];
    Steps(s, 1);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(At(s, 1, kPosition[axis]), c.x1[axis], 1e-14) << "axis " << axis;
      EXPECT_NEAR(At(s, 1, kVelocity[axis]), c.v1[axis], 1e-14) << "axis " << axis;
      EXPECT_EQ(At(s, 1, kAcceleration[axis]), (Vec{7, -7, 5}[axis])) << "axis " << axis;
    }
    EXPECT_EQ(At(s, 1, slot::T), 2 + 0.1);
    EXPECT_EQ(At(s, 2, slot::T), 0.875 * 0.1 + 2);
  }
}

// Two equal bodies on the z axis, radii 0.3, under no field, one step of 0.1.
TEST(CashKarpStep3D, ContactsInSpaceActOnceBeforeTheStages) {
  enum Mode { Tunnel, Bounce, Break };
  struct Case {
    const char* what;
    Mode mode;
    double z2;     // body 2 at (0, 0, z2) moving down at 1, body 1 at the origin moving up at 1
    bool switched;  // the pair (1, 2)
    double z1After, vz1After;
    bool broke;
  } cases[] = {
      {"tunnel: they pass through each other", Tunnel, 0.5, true, 0.1, 1, false},
      {"bounce: equal masses swap their velocities", Bounce, 0.5, true, -0.1, -1, false},
      {"break point: nothing moves", Break, 0.5, true, 0, 1, true},
      {"radii adding up to the distance do not touch", Break, 0.6, true, 0.1, 1, false},
      {"a pair not switched never touches", Break, 0.5, false, 0.1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = System({}, {{{0, 0, 0}, {0, 0, 1}, 1, 0.3}, {{0, 0, c.z2}, {0, 0, -1}, 1, 0.3}}, 0.1);
    s.Tunel = c.mode == Tunnel;
    s.Rebote = c.mode == Bounce;
    s.Interacciones[1][2] = c.switched;
    EXPECT_EQ(Step(s), c.broke ? StepOutcome::BreakPoint : StepOutcome::Done);
    EXPECT_NEAR(At(s, 1, slot::Z), c.z1After, 1e-15);
    EXPECT_NEAR(At(s, 1, slot::Vz), c.vz1After, 1e-15);
    EXPECT_EQ(At(s, 1, slot::T), c.broke ? 0 : 0.1);
  }
}

}  // namespace
}  // namespace velmora
