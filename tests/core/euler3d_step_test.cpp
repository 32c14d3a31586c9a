// The Euler step of 3D runs: the z components of the three laws, contacts in
// space, and an orbit out of the xy plane.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

#include "app/key_handler.h"
#include "gravity_law.h"
#include "model/state.h"
#include "step_fixture.h"
#include "steppers/euler2d.h"

namespace velmora {
namespace {

using namespace testing_step;

const CompiledFormula kZero{kAccelerations, {{'B', 0, opcode::Copy, 0, 7}}};

using fixtures::Gravity;

CompiledFormula Constant(LawType law, double value) { return {law, {{'B', value, opcode::Copy, 0, 7}}}; }

using Body = SpaceBody;

// Every pair interacts; every law is 0 until a test sets one.
SimulationState System(std::initializer_list<Body> bodies, double dt, LawType law = kAccelerations) {
  SimulationState s;
  PlaceBodies(s, bodies);
  for (int b = 1; b <= s.Totalcuerpos; ++b) s.Constantes[b][slot::Constant('G')] = 1;
  s.Deltat = dt;
  s.Tunel = true;
  for (int part = 0; part < kFormulaParts; ++part) s.SetFormula(static_cast<FormulaPart>(part), Constant(law, 0));
  RecomputeMasses(s);
  return s;
}

StepOutcome Step(SimulationState& s, LawType law = kAccelerations) {
  return EulerStep(s, EulerParamsFor(s, law, true, {}));
}

// Two bodies under their mutual gravity, on an eccentric orbit in a plane
// tilted 35 degrees about the x axis and turned 20 degrees about z, so that
// every axis carries part of the motion. Semi-implicit Euler keeps the
// angular momentum vector to rounding (a central kick has no torque, a drift
// along v adds none) and the energy within the band
// dt x max |(v1 - v2) . F| of the method, as in the plane.
TEST(Euler3DStep, InclinedKeplerOrbitKeepsItsPlaneAngularMomentumAndEnergyBand) {
  const double dt = 1e-3;
  const double tilt = 35 * M_PI / 180, turn = 20 * M_PI / 180;
  const auto place = [&](double x, double y) -> Vec {
    const Vec tilted{x, y * std::cos(tilt), y * std::sin(tilt)};
    return {tilted[0] * std::cos(turn) - tilted[1] * std::sin(turn),
            tilted[0] * std::sin(turn) + tilted[1] * std::cos(turn), tilted[2]};
  };
  SimulationState s = System({{place(0, 0), place(0, -0.6), 1}, {place(1, 0), place(0, 1.2), 0.5}}, dt);
  for (auto [part, axisSlot] : {std::pair{FormulaPart::InteractionX, slot::Rx},
                                std::pair{FormulaPart::InteractionY, slot::Ry},
                                std::pair{FormulaPart::InteractionZ, slot::Rz}})
    s.SetFormula(part, Gravity(axisSlot));

  const double e0 = SpacePairEnergy(s);
  const Vec l0 = SpacePairAngularMomentum(s);
  const Vec normal{l0[0] / Length(l0), l0[1] / Length(l0), l0[2] / Length(l0)};
  double band = 0, worstEnergy = 0, worstMomentum = 0, worstOutOfPlane = 0, highestZ = 0;
  for (int n = 0; n < 12000; ++n) {  // about two periods
    const Vec r = Minus(Position(s, 1), Position(s, 2));
    const double r3 = std::pow(Length(r), 3);
    const Vec force{-0.5 * r[0] / r3, -0.5 * r[1] / r3, -0.5 * r[2] / r3};
    band = std::max(band, dt * std::fabs(Dot(Minus(Velocity(s, 1), Velocity(s, 2)), force)));
    ASSERT_EQ(Step(s), StepOutcome::Done);
    worstEnergy = std::max(worstEnergy, std::fabs(SpacePairEnergy(s) - e0));
    worstMomentum = std::max(worstMomentum, Length(Minus(SpacePairAngularMomentum(s), l0)));
    worstOutOfPlane = std::max(worstOutOfPlane, std::fabs(Dot(Position(s, 2), normal)));
    highestZ = std::max(highestZ, std::fabs(s.Constantes[2][slot::Z]));
  }
  EXPECT_LE(worstEnergy, band + 10 * dt * dt) << "energy left the band of the method";
  EXPECT_GT(worstEnergy, 1e-3 * band) << "the test should see the method's own error";
  EXPECT_LE(worstMomentum, 1e-11 * Length(l0));
  EXPECT_LE(worstOutOfPlane, 1e-11) << "the orbit leaves its plane";
  EXPECT_GT(highestZ, 0.3) << "the orbit should move in z";
  EXPECT_NEAR(s.Constantes[1][slot::T], 12000 * dt, 1e-9);
  EXPECT_NEAR(s.Constantes[2][slot::T], 12000 * dt, 1e-9);
}

TEST(Euler3DStep, ElasticBouncesInSpaceKeepMomentumAndEnergyAndSeparateAlongTheLineOfCentres) {
  struct Case {
    const char* name;
    Body i, j;
    Vec expectedI, expectedJ;  // NaN: only the conservation laws are checked
  } cases[] = {
      {"head-on along x", {{0.5, 0, 0}, {-1, 0, 0}, 1, 0.3}, {{0, 0, 0}, {1, 0, 0}, 1, 0.3}, {1, 0, 0}, {-1, 0, 0}},
      {"sliding", {{0.5, 0, 0}, {0, 1, 0}, 1, 0.3}, {{0, 0, 0}, {0, -1, 0}, 1, 0.3}, {1, 0, 0}, {-1, 0, 0}},
      {"along z", {{0, 0, 0.5}, {0, 0, -1}, 1, 0.3}, {{0, 0, 0}, {0, 0, 1}, 1, 0.3}, {0, 0, 1}, {0, 0, -1}},
      {"oblique, unequal masses",
       {{0.2, 0.1, 0.3}, {-0.7, 0.4, -1.1}, 1, 0.25},
       {{0, 0, 0}, {0.3, -0.2, 0.5}, 3, 0.25},
       {NAN, 0, 0},
       {NAN, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState s = System({c.i, c.j}, 1e-9);
    s.Tunel = false;
    s.Rebote = true;
    const double mi = c.i.mass, mj = c.j.mass;
    ASSERT_EQ(Step(s), StepOutcome::Done);
    const Vec vi = Velocity(s, 1), vj = Velocity(s, 2);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(mi * vi[axis] + mj * vj[axis], mi * c.i.velocity[axis] + mj * c.j.velocity[axis], 1e-12);
    EXPECT_NEAR(mi * Dot(vi, vi) + mj * Dot(vj, vj),
                mi * Dot(c.i.velocity, c.i.velocity) + mj * Dot(c.j.velocity, c.j.velocity), 1e-12);
    const Vec d = Minus(c.i.position, c.j.position);
    const Vec relative = Minus(vi, vj);
    EXPECT_LT(Length(Cross(relative, d)), 1e-12) << "the relative velocity lies on the line of centres";
    EXPECT_GT(Dot(relative, d), 0) << "body i moves away from body j";
    if (!std::isnan(c.expectedI[0]))
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(vi[axis], c.expectedI[axis], 1e-12);
        EXPECT_NEAR(vj[axis], c.expectedJ[axis], 1e-12);
      }
  }
}

TEST(Euler3DStep, OverlappingBodiesAtRestRelativeToEachOtherKeepTheirVelocities) {
  SimulationState s = System({{{0, 0.1, 0.2}, {0.5, -1, 2}, 2, 0.3}, {{0, 0, 0}, {0.5, -1, 2}, 1, 0.3}}, 1e-9);
  s.Tunel = false;
  s.Rebote = true;
  ASSERT_EQ(Step(s), StepOutcome::Done);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(s.Constantes[i][slot::Vx], 0.5, 1e-12);
    EXPECT_NEAR(s.Constantes[i][slot::Vy], -1, 1e-12);
    EXPECT_NEAR(s.Constantes[i][slot::Vz], 2, 1e-12);
  }
}

TEST(Euler3DStep, BreakPointAtTheFirstPairInContactMovesNothing) {
  // Pairs (1, 3) and (2, 3) both touch in z only: the pass stops at (1, 3).
  SimulationState s =
      System({{{0, 0, 1}, {0, 0, 1}, 1, 0.3}, {{0, 0, 0.1}, {0, 0, 1}, 1, 0.3}, {{0, 0, 0.5}, {}, 1, 0.3}}, 0.1);
  s.SetFormula(FormulaPart::GeneralZ, Constant(kAccelerations, -9.8));
  s.Tunel = s.Rebote = false;
  s.Distancia[2][3] = 42;
  const auto before = s.Constantes;
  EXPECT_EQ(Step(s), StepOutcome::BreakPoint);
  EXPECT_EQ(s.Constantes, before);
  EXPECT_EQ(s.Distancia[1][3], 0.5);
  EXPECT_EQ(s.Distancia[2][3], 42) << "the later pair keeps its old geometry";
}

TEST(Euler3DStep, AccelerationLawAddsTheZFieldAndTheZInteractionWithItsReaction) {
  // Body 1 (mass 1) feels az = 2 and an interaction z of 6 from body 2
  // (mass 3), whose reaction is -6 / 3; body 2 feels no field of its own.
  SimulationState s = System({{{0, 0, 0.25}, {0, 0, 0.5}, 1}, {{0, 0, 0}, {}, 3}}, 0.1);
  s.SetFormula(FormulaPart::GeneralZ, {kAccelerations, {{'I', 2, opcode::Multiply, slot::Mass, 7}}});  // 2 M
  s.SetFormula(FormulaPart::InteractionZ, {kAccelerations, {{'D', slot::Rz, opcode::Multiply, 24, 7}}});
  ASSERT_EQ(Step(s), StepOutcome::Done);
  // The field sees M = 1 for body 1 and 3 for body 2: 2 and 6.
  const double az1 = 2 + 6, az2 = 6 - 6.0 / 3;
  EXPECT_DOUBLE_EQ(s.Constantes[1][slot::Az], az1);
  EXPECT_DOUBLE_EQ(s.Constantes[2][slot::Az], az2);
  // vz first, then z moves with the new vz.
  EXPECT_DOUBLE_EQ(s.Constantes[1][slot::Vz], 0.5 + az1 * 0.1);
  EXPECT_DOUBLE_EQ(s.Constantes[1][slot::Z], 0.25 + (0.5 + az1 * 0.1) * 0.1);
  EXPECT_DOUBLE_EQ(s.Constantes[2][slot::Z], az2 * 0.1 * 0.1);
  EXPECT_EQ(s.Constantes[1][slot::Rz], 0.25) << "rz of the pair, from the start of the step";
  EXPECT_EQ(s.Constantes[1][slot::Ax], 0);
}

TEST(Euler3DStep, VelocityAndTrajectoryLawsInSpace) {
  struct Case {
    const char* name;
    LawType law;
    CompiledFormula x, y, z;
    Body start;
    Vec positions[2];     // after the first and the second step
    double increments[2];  // Incrementox after them, trajectory law only
  } cases[] = {
      // The field's velocity is taken whole and moves the body by it.
      {"constant field", kVelocities, Constant(kVelocities, 1), Constant(kVelocities, 2), Constant(kVelocities, 3),
       {{0, 0, 0}, {9, 9, 9}}, {{0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}}, {}},
      // vx = -y, vy = x, vz = x: every component sees the position before the step.
      {"rotation", kVelocities, {kVelocities, {{'N', slot::Zero, opcode::Subtract, slot::Y, 7}}},
       {kVelocities, {{'N', slot::X, opcode::Copy, 0, 7}}}, {kVelocities, {{'N', slot::X, opcode::Copy, 0, 7}}},
       {{1, 0, 0}, {}}, {{1, 0.1, 0.1}, {0.99, 0.2, 0.2}}, {}},
      // x = 2t, y = 0, z = z + 1: the formulas see the advanced time and the
      // position of the step before; the x displacement is kept, the first
      // from the initial position.
      {"trajectory", kTrajectories, {kTrajectories, {{'I', 2, opcode::Multiply, slot::T, 7}}},
       Constant(kTrajectories, 0), {kTrajectories, {{'D', slot::Z, opcode::Add, 1, 7}}},
       {{5, 3, 0.5}, {7, 8, 9}}, {{0.2, 0, 1.5}, {0.4, 0, 2.5}}, {0.2 - 5, 0.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationState s = System({c.start}, 0.1, c.law);
    s.SetFormula(FormulaPart::GeneralX, c.x);
    s.SetFormula(FormulaPart::GeneralY, c.y);
    s.SetFormula(FormulaPart::GeneralZ, c.z);
    s.Constantes[1][slot::Az] = 4;
    s.Constantes[1][slot::Rz] = 5;
    for (int n = 0; n < 2; ++n) {
      ASSERT_EQ(Step(s, c.law), StepOutcome::Done);
      for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(Position(s, 1)[axis], c.positions[n][axis], 1e-15);
      if (c.law == kTrajectories) {
        EXPECT_NEAR(s.Incrementox[1], c.increments[n], 1e-15);
      }
    }
    EXPECT_NEAR(s.Constantes[1][slot::T], 0.2, 1e-15);
    EXPECT_EQ(s.Constantes[1][slot::Az], 4) << "no acceleration is written";
    EXPECT_EQ(s.Constantes[1][slot::Rz], 5) << "no pair geometry is written";
    if (c.law == kTrajectories) {
      EXPECT_EQ(Velocity(s, 1), c.start.velocity) << "a trajectory law leaves the velocities alone";
    }
  }
}

}  // namespace
}  // namespace velmora
