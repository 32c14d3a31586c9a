// The Cash-Karp steps of 2D runs: against an independent Cash-Karp
// implementation, against closed-form motions, their order of accuracy, the
// clock, the slots they leave alone, and contacts and walls before the step.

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
#include "steppers/rk2d.h"

namespace velmora {
namespace {

using namespace testing_step;

struct Laws {
  LawType law = kAccelerations;
  const char* x = "0";  // general field
  const char* y = "0";
  const char* xi = "0";  // interactions
  const char* yi = "0";
};

using Body = PlaneBody;

// Bodies under `laws`, every pair switched, steps of `dt` from the clock `t0`.
SimulationState System(const Laws& laws, const std::vector<Body>& bodies, double dt, double t0 = 0) {
  SimulationState s;
  PlaceBodies(s, bodies);
  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRow& row = s.Constantes[i + 1];
    row[slot::Constant('K')] = bodies[i].k;
    row[slot::T] = t0;
  }
  s.Constantes[1][slot::T] = t0;
  s.Deltat = dt;
  s.Tipodeley = laws.law;
  s.Tunel = true;
  s.SetFormula(FormulaPart::GeneralX, Compiled(FormulaComponent::GeneralX, laws.x, laws.law));
  s.SetFormula(FormulaPart::GeneralY, Compiled(FormulaComponent::GeneralY, laws.y, laws.law));
  s.SetFormula(FormulaPart::InteractionX, Compiled(FormulaComponent::InteractionX, laws.xi, laws.law));
  s.SetFormula(FormulaPart::InteractionY, Compiled(FormulaComponent::InteractionY, laws.yi, laws.law));
  RecomputeMasses(s);
  return s;
}

void Steps(SimulationState& s, int n) {
  const RungeKuttaParams p = RungeKuttaParamsFor(s, static_cast<LawType>(s.Tipodeley));
  for (int k = 0; k < n; ++k) ASSERT_EQ(RungeKuttaStep2D(s, p), StepOutcome::Done);
}

// ---------------------------------------------------------------------------
// Against Boost.Odeint's Cash-Karp stepper with the same fixed step.

// Odeint's state: x, y (and vx, vy under an acceleration law) of every body.
int VariablesPerBody(LawType law) { return law == kAccelerations ? 4 : 2; }

OdeState OdeStart(const SimulationState& s, LawType law) {
  OdeState u;
  for (int b = 1; b <= s.Totalcuerpos; ++b)
    for (int v = 1; v <= VariablesPerBody(law); ++v) u.push_back(At(s, b, v));
  return u;
}

// Inverse-square pull of the partner, -M' r/r^3, with the reaction through the mass ratio.
void TwoBodyGravity(const OdeState& u, OdeState& du, double, double m1, double m2) {
  const double dx = u[0] - u[4], dy = u[1] - u[5];
  const double r3 = std::pow(std::sqrt(dx * dx + dy * dy), 3);
  du = {u[2], u[3], -m2 * dx / r3, -m2 * dy / r3, u[6], u[7], m1 * dx / r3, m1 * dy / r3};
}

// The same fixed step from the same state gives the same state, to a few
// units in the last place after one step and within 1e-14 after hundreds.
TEST(CashKarpStep, AgreesWithOdeintCashKarp54) {
  const OdeintCase<Laws, Body> cases[] = {
      {"two bodies under gravity",
       {kAccelerations, "0", "0", "-M'*rx/r^3", "-M'*ry/r^3"},
       {{-1.0 / 3, 0, 0, -0.5, 1}, {2.0 / 3, 0, 0, 1, 0.5}},
       0.01,
       0,
       300,
       [](const OdeState& u, OdeState& du, double t) { TwoBodyGravity(u, du, t, 1, 0.5); }},
      {"driven nonlinear oscillator from t = 1.5",
       {kAccelerations, "sin(t)-x^3-vx*0,25", "cos(t*2)-y"},
       {{0.3, -0.2, 1, 0.5}},
       0.05,
       1.5,
       200,
       [](const OdeState& u, OdeState& du, double t) {
         du = {u[2], u[3], std::sin(t) - std::pow(u[0], 3) - u[2] * 0.25, std::cos(t * 2) - u[1]};
       }},
      {"velocity field of two independent bodies",
       {kVelocities, "cos(x)*t", "-y*x"},
       {{0.5, 1}, {-2, 0.25}},
       0.02,
       0,
       150,
       [](const OdeState& u, OdeState& du, double t) {
         du = {std::cos(u[0]) * t, -u[1] * u[0], std::cos(u[2]) * t, -u[3] * u[2]};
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
// Motions with a closed form, and the order of the error.

TEST(CashKarpStep, FollowsClosedFormMotionsToTheOrderOfItsStep) {
  struct Case {
    const char* what;
    Laws laws;
    Body start;
    double dt;
    int steps;
    // x, y, vx, vy at time t (vx, vy unused under a velocity law)
    std::function<std::array<double, 4>(double)> exact;
    double tolerance;
  } cases[] = {
      // Polynomials in t up to the fourth degree integrate exactly.
      {"constant acceleration", {kAccelerations, "1", "-2"}, {0.5, 1, 0.25, 0}, 0.1, 30,
       [](double t) { return std::array{0.5 + 0.25 * t + t * t / 2, 1 - t * t, 0.25 + t, -2 * t}; }, 1e-13},
      {"acceleration t", {kAccelerations, "t", "0"}, {0, 0, 1, 0}, 0.1, 30,
       [](double t) { return std::array{t + t * t * t / 6, 0.0, 1 + t * t / 2, 0.0}; }, 1e-13},
      {"velocity 2, -1", {kVelocities, "2", "-1"}, {1, 1}, 0.1, 30,
       [](double t) { return std::array{1 + 2 * t, 1 - t, 0.0, 0.0}; }, 1e-13},
      {"velocity t", {kVelocities, "t", "t^3"}, {0, 0}, 0.1, 30,
       [](double t) { return std::array{t * t / 2, t * t * t * t / 4, 0.0, 0.0}; }, 1e-12},
      // Harmonic oscillator x'' = -K x with K = 4 over one period pi, and a
      // rotation; the global error of a fifth-order step is about C h^5.
      {"harmonic oscillator", {kAccelerations, "-K*x", "-K*y"}, {1, 0, 0, 2, 1, 0, 4}, 0.01, 314,
       [](double t) { return std::array{std::cos(2 * t), std::sin(2 * t), -2 * std::sin(2 * t), 2 * std::cos(2 * t)}; },
       1e-11},
      {"rotation", {kVelocities, "-y", "x"}, {1, 0}, 0.05, 126,
       [](double t) { return std::array{std::cos(t), std::sin(t), 0.0, 0.0}; }, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = System(c.laws, {c.start}, c.dt);
    Steps(s, c.steps);
    const double t = At(s, 1, slot::T);
    EXPECT_NEAR(t, c.steps * c.dt, 1e-12);
    const auto e = c.exact(t);
    const int variables = VariablesPerBody(c.laws.law);
    for (int v = 0; v < variables; ++v) EXPECT_NEAR(At(s, 1, v + 1), e[v], c.tolerance) << "variable " << v + 1;
  }
}

TEST(CashKarpStep, HalvingTheStepDividesTheErrorByAboutThirtyTwo) {
  struct Case {
    const char* what;
    Laws laws;
    Body start;
    double exactX;  // x at t = 2
  } cases[] = {
      {"harmonic oscillator", {kAccelerations, "-K*x", "0"}, {1, 0, 0, 0, 1, 0, 9}, std::cos(6.0)},
      {"rotation", {kVelocities, "-y", "x"}, {1, 0}, std::cos(2.0)},
      {"exponential", {kVelocities, "x", "0"}, {1, 0}, std::exp(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double errors[2];
    for (int k = 0; k < 2; ++k) {
      const int steps = 20 << k;
      SimulationState s = System(c.laws, {c.start}, 2.0 / steps);
      Steps(s, steps);
      errors[k] = std::fabs(At(s, 1, slot::X) - c.exactX);
    }
    EXPECT_GT(errors[0] / errors[1], 24) << errors[0] << " " << errors[1];
    EXPECT_LT(errors[0] / errors[1], 40) << errors[0] << " " << errors[1];
  }
}

// An orbit of eccentricity 0.5 (masses 1 and 0.5, G = 1, periapsis 1 at
// relative speed 1.5, semi-major axis 2, period 2 pi sqrt(8 / 1.5) = 14.51)
// over one period. The energy error of the fifth-order step after n steps of
// h is about C h^5 n; the semi-implicit Euler step of the same h stays
// within a band of the order of h. With h = 0.01 (1451 steps) the worst
// drift is below 2e-12 of the energy (5.7e-13 here) where Euler's reaches
// beyond 1e-3 (6.2e-3 here), and halving h divides it by about 2^5.
TEST(CashKarpStep, KeplerEnergyDriftIsOfTheFifthOrder) {
  const double period = 2 * M_PI * std::sqrt(8 / 1.5);
  const Laws gravity{kAccelerations, "0", "0", "-M'*rx/r^3", "-M'*ry/r^3"};
  const std::vector<Body> bodies{{-1.0 / 3, 0, 0, -0.5, 1}, {2.0 / 3, 0, 0, 1, 0.5}};
  const auto worstDrift = [&](double dt, bool rk) {
    SimulationState s = System(gravity, bodies, dt);
    const double e0 = PlanePairEnergy(s);
    const EulerParams euler = EulerParamsFor(s, kAccelerations, false, {});
    const RungeKuttaParams cashKarp = RungeKuttaParamsFor(s, kAccelerations);
    double worst = 0;
    for (int n = 0, steps = static_cast<int>(std::lround(period / dt)); n < steps; ++n) {
      if (rk)
        RungeKuttaStep2D(s, cashKarp);
      else
        EulerStep(s, euler);
      worst = std::max(worst, std::fabs(PlanePairEnergy(s) - e0));
    }
    return worst / std::fabs(e0);
  };
  const double rk = worstDrift(0.01, true), rkHalf = worstDrift(0.005, true), euler = worstDrift(0.01, false);
  EXPECT_LT(rk, 2e-12);
  EXPECT_GT(euler, 1e-3);
  EXPECT_GT(rk / rkHalf, 20) << rk << " " << rkHalf;
  EXPECT_LT(rk / rkHalf, 48) << rk << " " << rkHalf;
}

// ---------------------------------------------------------------------------
// One step: the clock, the stage times and what the step leaves alone.

TEST(CashKarpStep, OneStepFromAClockAndTheSlotsItLeavesAlone) {
  struct Case {
    const char* what;
    Laws laws;
    double x1;  // body 1's x after one step of 0.1 from t0 = 2 at x = 1, vx = 3
    double vx1;
  } cases[] = {
      // ax = t: vx grows by t0 h + h^2 / 2 only if the stages see their own times.
      {"acceleration t", {kAccelerations, "t", "0"}, 1 + 0.3 + 2 * 0.01 / 2 + 0.001 / 6, 3 + 0.2 + 0.005},
      // The acceleration of the last step keeps its loaded value 7.
      {"acceleration ax", {kAccelerations, "ax", "ay"}, 1 + 0.3 + 7 * 0.01 / 2, 3 + 0.7},
      {"velocity t", {kVelocities, "t", "vy"}, 1 + 0.2 + 0.005, 3},
      // x' = x multiplies x by 1 + z + z^2/2 + z^3/6 + z^4/24 + z^5/120 + z^6/800.
      {"velocity x", {kVelocities, "x", "0"}, 1 + 0.1 + 0.01 / 2 + 0.001 / 6 + 1e-4 / 24 + 1e-5 / 120 + 1e-6 / 800, 3},
      // The velocity law reads the loaded vx at every stage.
      {"velocity vx", {kVelocities, "vx", "0"}, 1.3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = System(c.laws, {{1, -1, 3, 0.5}, {4, 5, 0, 0}}, 0.1, 2);
    for (int b = 1; b <= 2; ++b) {
      s.Constantes[b][slot::Ax] = 7;
      s.Constantes[b][slot::Ay] = -7;
    }
    Steps(s, 1);
    EXPECT_NEAR(At(s, 1, slot::X), c.x1, 1e-14);
    EXPECT_NEAR(At(s, 1, slot::Vx), c.vx1, 1e-14);
    EXPECT_EQ(At(s, 1, slot::T), 2 + 0.1);
    EXPECT_EQ(At(s, 2, slot::T), 0.875 * 0.1 + 2) << "the time of the last stage";
    EXPECT_EQ(At(s, 1, slot::Ax), 7);
    EXPECT_EQ(At(s, 2, slot::Ay), -7);
    if (c.laws.law == kVelocities) {
      EXPECT_EQ(At(s, 1, slot::Vx), 3);
      EXPECT_EQ(At(s, 1, slot::Vy), 0.5);
    }
  }
}

TEST(CashKarpStep, NoBodiesOnlyMovesTheClockAndAZeroStepMovesNothing) {
  for (LawType law : {kAccelerations, kVelocities}) {
    SimulationState none = System({law}, {}, 0.25, 1);
    Steps(none, 3);
    EXPECT_EQ(At(none, 1, slot::T), 1.75);

    SimulationState still = System({law, "x", "1"}, {{2, 3, 4, 5}}, 0, 1);
    Steps(still, 2);
    EXPECT_EQ(At(still, 1, slot::X), 2);
    EXPECT_EQ(At(still, 1, slot::Y), 3);
    EXPECT_EQ(At(still, 1, slot::T), 1);
  }
}

// A failing operation skips only itself: body 2 at x = 0 keeps the result
// slot of 1/x as it was, and body 3 after it still gets its own slopes.
TEST(CashKarpStep, AFailingOperationDoesNotStopTheEvaluationOfLaterBodies) {
  SimulationState s = System({kVelocities, "1/x", "1"}, {{1, 0}, {0, 0}, {2, 0}}, 0.01);
  Steps(s, 1);
  EXPECT_NEAR(At(s, 3, slot::X), std::sqrt(4 + 2 * 0.01), 1e-9) << "x' = 1/x from 2";
  EXPECT_NEAR(At(s, 3, slot::Y), 0.01, 1e-15);
  EXPECT_NEAR(At(s, 2, slot::Y), 0.01, 1e-15);
}

// ---------------------------------------------------------------------------
// Contacts and walls act once, before the step, on the state at its start.

TEST(CashKarpStep, ContactsAndWallsActOnceBeforeTheStep) {
  // Two equal bodies under no field, 1 at the origin moving right at 1, 2 at
  // rest at x = 0.5; radii 0.3, so they overlap. Steps of 0.1.
  const auto pair = [] {
    SimulationState s = System({kAccelerations}, {{0, 0, 1, 0, 1, 0.3}, {0.5, 0, 0, 0, 1, 0.3}}, 0.1);
    s.Esquinax = -1, s.xmx = 1, s.Esquinay = 1, s.ymn = -1;
    return s;
  };
  struct Case {
    const char* what;
    bool tunnel, bounce, walls;
    StepOutcome outcome;
    double vx1, vx2;
  } cases[] = {
      {"tunnel", true, false, false, StepOutcome::Done, 1, 0},
      {"bounce: the step moves the bodies with the exchanged velocities", false, true, false, StepOutcome::Done, 0, 1},
      {"break point: nothing moves", false, false, false, StepOutcome::BreakPoint, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationState s = pair();
    s.Tunel = c.tunnel;
    s.Rebote = c.bounce;
    const StepOutcome outcome = RungeKuttaStep2D(s, RungeKuttaParamsFor(s, kAccelerations));
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_NEAR(At(s, 1, slot::Vx), c.vx1, 1e-15);
    EXPECT_NEAR(At(s, 2, slot::Vx), c.vx2, 1e-15);
    const bool moved = outcome == StepOutcome::Done;
    EXPECT_NEAR(At(s, 1, slot::X), moved ? c.vx1 * 0.1 : 0, 1e-15);
    EXPECT_NEAR(At(s, 2, slot::X), 0.5 + (moved ? c.vx2 * 0.1 : 0), 1e-15);
    EXPECT_EQ(At(s, 1, slot::T), moved ? 0.1 : 0);
  }

  // A body beyond the right wall turns back before the step, also in tunnel
  // mode; the same body without the wall's switch goes on.
  for (bool rightWall : {true, false}) {
    SimulationState s = System({kAccelerations}, {{1.2, 0, 1, 0}}, 0.1);
    s.Esquinax = -1, s.xmx = 1, s.Esquinay = 1, s.ymn = -1;
    s.Paredes = true;
    s.Izda = rightWall;
    s.Dcha = s.Aba = s.Ajo = true;
    Steps(s, 1);
    EXPECT_EQ(At(s, 1, slot::Vx), rightWall ? -1 : 1);
    EXPECT_NEAR(At(s, 1, slot::X), rightWall ? 1.1 : 1.3, 1e-15);
  }

  // Under a velocity law nothing of the kind: overlapping bodies beyond the
  // walls move as their field says.
  SimulationState v = System({kVelocities, "1", "0"}, {{0, 0, 0, 0, 1, 0.3}, {0.1, 5, 0, 0, 1, 0.3}}, 0.1);
  v.Tunel = v.Rebote = false;
  v.Paredes = v.Izda = v.Dcha = v.Aba = v.Ajo = true;
  v.Esquinax = -1, v.xmx = 1, v.Esquinay = 1, v.ymn = -1;
  EXPECT_EQ(RungeKuttaStep2D(v, RungeKuttaParamsFor(v, kVelocities)), StepOutcome::Done);
  EXPECT_NEAR(At(v, 1, slot::X), 0.1, 1e-15);
  EXPECT_NEAR(At(v, 2, slot::X), 0.2, 1e-15);
}

}  // namespace
}  // namespace velmora
