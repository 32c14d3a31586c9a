#include <gtest/gtest.h>

#include <cmath>

#include "app/key_handler.h"
#include "gravity_law.h"
#include "model/state.h"
#include "step_fixture.h"
#include "steppers/euler2d.h"

namespace velmora {
namespace {

using testing_step::PlaceBodies;
using testing_step::PlanePairEnergy;

const CompiledFormula kZero{kAccelerations, {{'B', 0, opcode::Copy, 0, 7}}};

using fixtures::Gravity;

using Body = testing_step::PlaneBody;

SimulationState System(std::initializer_list<Body> bodies, double dt) {
  SimulationState s;
  PlaceBodies(s, bodies);
  for (int b = 1; b <= s.Totalcuerpos; ++b) s.Constantes[b][slot::Constant('G')] = 1;
  s.Deltat = dt;
  for (FormulaPart part : {FormulaPart::GeneralX, FormulaPart::GeneralY, FormulaPart::InteractionX,
                           FormulaPart::InteractionY})
    s.SetFormula(part, kZero);
  RecomputeMasses(s);
  return s;
}

EulerParams Acceleration(ContactMode contact, bool walls = false) {
  EulerParams p;
  p.contact = contact;
  p.walls = walls;
  return p;
}

double AngularMomentum(const SimulationState& s) {
  double l = 0;
  for (int i = 1; i <= 2; ++i) {
    const BodyRow& b = s.Constantes[i];
    l += b[slot::Mass] * (b[slot::X] * b[slot::Vy] - b[slot::Y] * b[slot::Vx]);
  }
  return l;
}

// Semi-implicit Euler (kick, then drift) is symplectic. For a central pair
// force the torque of the kick is zero, so the angular momentum is kept to
// rounding. The energy is not kept, but the method keeps a nearby quantity,
// H - (dt/2) sum(p . grad V / m), exactly enough that |E(t) - E(0)| stays
// below dt x max |(v1 - v2) . F| plus terms of order dt^2, with F the force
// on body 1: the error oscillates within that band and does not drift.
TEST(EulerStep, KeplerOrbitKeepsAngularMomentumAndStaysInItsEnergyBand) {
  const double dt = 1e-3;
  // An eccentric orbit (e about 0.44) about the common centre of mass at rest.
  SimulationState s = System({{0, 0, 0, -0.6, 1, 0}, {1, 0, 0, 1.2, 0.5, 0}}, dt);
  s.SetFormula(FormulaPart::InteractionX, Gravity(slot::Rx));
  s.SetFormula(FormulaPart::InteractionY, Gravity(slot::Ry));
  const double e0 = PlanePairEnergy(s), l0 = AngularMomentum(s);
  const EulerParams p = Acceleration(ContactMode::Tunnel);
  double band = 0, worstEnergy = 0, worstMomentum = 0;
  for (int n = 0; n < 12000; ++n) {  // about two periods
    const BodyRow &a = s.Constantes[1], &b = s.Constantes[2];
    const double dx = a[slot::X] - b[slot::X], dy = a[slot::Y] - b[slot::Y];
    const double r3 = std::pow(std::hypot(dx, dy), 3);
    const double fx = -0.5 * dx / r3, fy = -0.5 * dy / r3;
    band = std::max(band, dt * std::fabs((a[slot::Vx] - b[slot::Vx]) * fx + (a[slot::Vy] - b[slot::Vy]) * fy));
    ASSERT_EQ(EulerStep(s, p), StepOutcome::Done);
    worstEnergy = std::max(worstEnergy, std::fabs(PlanePairEnergy(s) - e0));
    worstMomentum = std::max(worstMomentum, std::fabs(AngularMomentum(s) - l0));
  }
  EXPECT_LE(worstEnergy, band + 10 * dt * dt) << "energy left the band of the method";
  EXPECT_GT(worstEnergy, 1e-3 * band) << "the test should see the method's own error";
  EXPECT_LE(worstMomentum, 1e-11 * std::fabs(l0));
  EXPECT_NEAR(s.Constantes[1][slot::T], 12000 * dt, 1e-9);
}

TEST(EulerStep, HeadOnAndGrazingBouncesKeepMomentumAndEnergy) {
  struct Case {
    double m1, m2, v1x, v1y, v2x, v2y;
    double e1x, e1y, e2x, e2y;  // velocities after the bounce
  } cases[] = {
      {1, 1, 1, 0, -1, 0, -1, 0, 1, 0},   // equal masses exchange their velocities
      {1, 1, 0, 1, 0, -1, -1, 0, 1, 0},   // sideways: the motion turns onto the line of centres
      {1, 3, 2, 0, 0, 0, -1, 0, 1, 0},    // unequal masses
      {2, 0.5, 0.3, 0, -1, 0, NAN, 0, NAN, 0},
  };
  for (const Case& c : cases) {
    SimulationState s = System({{0, 0, c.v1x, c.v1y, c.m1, 0.3}, {0.5, 0, c.v2x, c.v2y, c.m2, 0.3}}, 0.01);
    s.Tunel = false;
    s.Rebote = true;
    const double px = c.m1 * c.v1x + c.m2 * c.v2x, py = c.m1 * c.v1y + c.m2 * c.v2y;
    const double twiceEnergy = c.m1 * (c.v1x * c.v1x + c.v1y * c.v1y) + c.m2 * (c.v2x * c.v2x + c.v2y * c.v2y);
    ASSERT_EQ(EulerStep(s, EulerParamsFor(s, kAccelerations, false, {})), StepOutcome::Done);
    const BodyRow &a = s.Constantes[1], &b = s.Constantes[2];
    SCOPED_TRACE(testing::Message() << "masses " << c.m1 << ", " << c.m2);
    EXPECT_NEAR(c.m1 * a[slot::Vx] + c.m2 * b[slot::Vx], px, 1e-12);
    EXPECT_NEAR(c.m1 * a[slot::Vy] + c.m2 * b[slot::Vy], py, 1e-12);
    EXPECT_NEAR(c.m1 * (a[slot::Vx] * a[slot::Vx] + a[slot::Vy] * a[slot::Vy]) +
                    c.m2 * (b[slot::Vx] * b[slot::Vx] + b[slot::Vy] * b[slot::Vy]),
                twiceEnergy, 1e-12);
    if (!std::isnan(c.e1x)) {
      EXPECT_NEAR(a[slot::Vx], c.e1x, 1e-12);
      EXPECT_NEAR(a[slot::Vy], c.e1y, 1e-12);
      EXPECT_NEAR(b[slot::Vx], c.e2x, 1e-12);
      EXPECT_NEAR(b[slot::Vy], c.e2y, 1e-12);
    }
    EXPECT_LT(a[slot::Vx], b[slot::Vx]) << "body 1 must move away from body 2";
  }
}

TEST(EulerStep, ContactNeedsTheSwitchAndAStrictOverlap) {
  struct Case {
    double distance;
    bool switched, tunnel;
    bool breaks;
  } cases[] = {
      {0.75, true, false, false},  // radii 0.25 + 0.5: exactly touching is no contact
      {0.7, true, false, true},    // overlapping
      {0.1, false, false, false},  // deep overlap, but the pair does not interact
      {0.1, true, true, false},    // tunnel mode never tests
  };
  for (const Case& c : cases) {
    SimulationState s = System({{0, 0, 0, 0, 1, 0.25}, {c.distance, 0, 0, 0, 1, 0.5}}, 0.1);
    s.Interacciones[1][2] = c.switched;
    s.Interacciones[2][1] = true;  // never consulted
    s.Tunel = c.tunnel;
    s.Rebote = false;
    const auto outcome = EulerStep(s, EulerParamsFor(s, kAccelerations, false, {}));
    EXPECT_EQ(outcome == StepOutcome::BreakPoint, c.breaks) << "distance " << c.distance;
  }
}

TEST(EulerStep, BreakPointStopsWithNothingMoved) {
  // Body 1 falls under a field while the pair 2-3 overlaps: the contact is
  // found in the pair pass, before any time, velocity or position changes.
  SimulationState s = System({{-3, 0, 1, 1, 1, 0.1}, {0, 0, 1, 0, 1, 0.3}, {0.5, 0, -1, 0, 1, 0.3}}, 0.1);
  s.SetFormula(FormulaPart::GeneralY, {kAccelerations, {{'B', -9.8, opcode::Copy, 0, 7}}});
  s.Tunel = s.Rebote = false;
  const auto before = s.Constantes;
  EXPECT_EQ(EulerStep(s, EulerParamsFor(s, kAccelerations, false, {})), StepOutcome::BreakPoint);
  EXPECT_EQ(s.Constantes, before);
}

TEST(EulerStep, EachWallReflectsOnItsOwnSide) {
  // The view: left -1, right 2, top 3, bottom -4. Izda guards the right edge
  // and Dcha the left one.
  struct Case {
    double x, y;
    bool SimulationState::*flag;
    int reversed;  // the velocity slot that changes sign
  } cases[] = {
      {0, 3.5, &SimulationState::Aba, slot::Vy},
      {0, -4.5, &SimulationState::Ajo, slot::Vy},
      {-1.5, 0, &SimulationState::Dcha, slot::Vx},
      {2.5, 0, &SimulationState::Izda, slot::Vx},
  };
  bool SimulationState::*all[] = {&SimulationState::Aba, &SimulationState::Ajo, &SimulationState::Dcha,
                                  &SimulationState::Izda};
  for (const Case& c : cases) {
    for (bool onlyThisOne : {true, false}) {
      SimulationState s = System({{c.x, c.y, 1, 1, 1, 0}, {0, 3, 1, 1, 1, 0}}, 1e-6);  // body 2 on the top edge
      s.Esquinax = -1, s.xmx = 2, s.Esquinay = 3, s.ymn = -4;
      s.Paredes = true;
      for (auto flag : all) s.*flag = (flag == c.flag) == onlyThisOne;
      EulerStep(s, Acceleration(ContactMode::Tunnel, true));
      const int other = c.reversed == slot::Vx ? slot::Vy : slot::Vx;
      EXPECT_EQ(s.Constantes[1][c.reversed], onlyThisOne ? -1 : 1) << c.x << ", " << c.y;
      EXPECT_EQ(s.Constantes[1][other], 1);
      EXPECT_EQ(s.Constantes[2][slot::Vy], 1) << "a body exactly on an edge is not reflected";
    }
  }
}

TEST(EulerStep, WallsNeedTheirSwitch) {
  SimulationState s = System({{0, 9, 1, 1, 1, 0}}, 0.1);
  s.Esquinay = 3, s.Aba = true, s.Paredes = false;
  EulerStep(s, EulerParamsFor(s, kAccelerations, false, {}));
  EXPECT_EQ(s.Constantes[1][slot::Vy], 1);
}

TEST(EulerStep, TrajectoryLawPutsTheBodyWhereItsFormulasSay) {
  // x = t, y = x: the formulas see the advanced time and the position of the
  // step before.
  // Only the fixed frame keeps the x displacement for its phase-space plot.
  for (FrameKind kind : {FrameKind::Fixed, FrameKind::CentreOfMass, FrameKind::MovingWithBody}) {
    SimulationState s = System({{5, 0, 7, 8, 3, 0}}, 0.1);
    s.SetFormula(FormulaPart::GeneralX, {kTrajectories, {{'N', slot::T, opcode::Copy, 0, 7}}});
    s.SetFormula(FormulaPart::GeneralY, {kTrajectories, {{'N', slot::X, opcode::Copy, 0, 7}}});
    s.Incrementox[1] = 42;
    const EulerParams p = EulerParamsFor(s, kTrajectories, false, {kind, 1});
    EulerStep(s, p);
    EXPECT_DOUBLE_EQ(s.Constantes[1][slot::X], 0.1);
    EXPECT_EQ(s.Constantes[1][slot::Y], 5);
    EXPECT_DOUBLE_EQ(s.Incrementox[1], kind == FrameKind::Fixed ? 0.1 - 5 : 42);
    EulerStep(s, p);
    EXPECT_DOUBLE_EQ(s.Constantes[1][slot::X], 0.1 + 0.1);
    EXPECT_DOUBLE_EQ(s.Constantes[1][slot::Y], 0.1);
    EXPECT_EQ(s.Constantes[1][slot::Vx], 7) << "velocities are not touched";
    EXPECT_EQ(s.Constantes[1][slot::Vy], 8);
  }
}

TEST(EulerStep, VelocityLawReplacesTheVelocityAndMovesByIt) {
  // vx = t and vy = vx: the field sees the advanced time and last step's vx.
  SimulationState s = System({{1, 2, 4, 0, 1, 0}}, 0.1);
  s.Constantes[1][slot::Ax] = 6;
  s.SetFormula(FormulaPart::GeneralX, {kVelocities, {{'N', slot::T, opcode::Copy, 0, 7}}});
  s.SetFormula(FormulaPart::GeneralY, {kVelocities, {{'N', slot::Vx, opcode::Copy, 0, 7}}});
  EulerParams p;
  p.law = kVelocities;
  EulerStep(s, p);
  const BodyRow& b = s.Constantes[1];
  EXPECT_DOUBLE_EQ(b[slot::Vx], 0.1);
  EXPECT_EQ(b[slot::Vy], 4);
  EXPECT_DOUBLE_EQ(b[slot::X], 1 + 0.1 * 0.1);
  EXPECT_DOUBLE_EQ(b[slot::Y], 2 + 4 * 0.1);
  EXPECT_EQ(b[slot::Ax], 6) << "the velocity law leaves the acceleration slots alone";
}

TEST(EulerStep, BounceWithoutAMassOrALineOfCentresKeepsTheVelocities) {
  struct Case {
    double m1, m2, distance;
  } cases[] = {{0, 1, 0.2}, {1, 0, 0.2}, {-1, 1, 0.2}, {1, 1, 0}};
  for (const Case& c : cases) {
    SimulationState s = System({{0, 0, 1, 2, c.m1, 0.3}, {c.distance, 0, 3, 4, c.m2, 0.3}}, 1e-9);
    s.Tunel = false, s.Rebote = true;
    EXPECT_EQ(EulerStep(s, EulerParamsFor(s, kAccelerations, false, {})), StepOutcome::Done);
    EXPECT_EQ(s.Constantes[1][slot::Vx], 1);
    EXPECT_EQ(s.Constantes[1][slot::Vy], 2);
    EXPECT_EQ(s.Constantes[2][slot::Vx], 3);
    EXPECT_EQ(s.Constantes[2][slot::Vy], 4);
  }
}

TEST(EulerStep, ThreeDimensionalBounceAlongZ) {
  SimulationState s = System({{0, 0, 0, 0, 1, 0.3}, {0, 0, 0, 0, 1, 0.3}}, 1e-9);
  s.Constantes[1][slot::Z] = 0.5;
  s.Constantes[1][slot::Vz] = -1;
  s.Constantes[2][slot::Vz] = 1;
  s.SetFormula(FormulaPart::GeneralZ, kZero);
  s.SetFormula(FormulaPart::InteractionZ, kZero);
  s.Tunel = false, s.Rebote = true;
  EXPECT_EQ(EulerStep(s, EulerParamsFor(s, kAccelerations, true, {})), StepOutcome::Done);
  EXPECT_NEAR(s.Constantes[1][slot::Vz], 1, 1e-12);
  EXPECT_NEAR(s.Constantes[2][slot::Vz], -1, 1e-12);
  EXPECT_EQ(s.Constantes[1][slot::Vx], 0);
  EXPECT_EQ(s.Constantes[1][slot::Vy], 0);
}

}  // namespace
}  // namespace velmora
