// An untimed run without drawing: Cash-Karp steps of 50 bodies under
// inverse-square gravity with every pair switched (general field 0,
// interaction -G*M'*r_axis/r^3), six evaluations of the law per step, next to
// Boost.Odeint's Cash-Karp stepper on a hand-written right-hand side of the
// same system. Each iteration starts from the same state and makes 20 steps;
// the items are steps, so the rate is steps per second.

#include <benchmark/benchmark.h>

#include <boost/numeric/odeint/stepper/runge_kutta_cash_karp54.hpp>
#include <cmath>
#include <vector>

#include "app/key_handler.h"
#include "gravity_system.h"
#include "hand_written_gravity.h"
#include "model/state.h"
#include "ratio_report.h"
#include "steppers/rk2d.h"

namespace velmora {
namespace {

constexpr int kBodies = 50;
constexpr int kStepsPerIteration = 20;
constexpr double kStep = 1e-4;

void BM_CashKarpStep(benchmark::State& state) {
  const SimulationState start = bench::RingSystem(kBodies, kStep);
  const RungeKuttaParams p = RungeKuttaParamsFor(start, kAccelerations);
  bench::TimeSteps(state, start, kStepsPerIteration, [&](SimulationState& s) { RungeKuttaStep2D(s, p); });
}

// The state is x, y, vx, vy of every body, each a block of n values.
struct GravityRhs {
  int n;
  std::vector<double> m, g;

  void operator()(const std::vector<double>& u, std::vector<double>& du, double) const {
    const double *x = &u[0], *y = &u[n], *vx = &u[2 * n], *vy = &u[3 * n];
    for (int i = 0; i < n; ++i) {
      du[i] = vx[i];
      du[n + i] = vy[i];
    }
    bench::HandWrittenGravity(n, x, y, m.data(), g.data(), &du[2 * n], &du[3 * n], bench::Cube);
  }
};

void BM_OdeintCashKarp(benchmark::State& state) {
  const SimulationState start = bench::RingSystem(kBodies, kStep);
  const int n = kBodies;
  GravityRhs rhs{n, std::vector<double>(n), std::vector<double>(n)};
  std::vector<double> u0(4 * n);
  for (int i = 0; i < n; ++i) {
    const BodyRow& b = start.Constantes[i + 1];
    u0[i] = b[slot::X], u0[n + i] = b[slot::Y], u0[2 * n + i] = b[slot::Vx], u0[3 * n + i] = b[slot::Vy];
    rhs.m[i] = b[slot::Mass], rhs.g[i] = b[slot::Constant('G')];
  }
  boost::numeric::odeint::runge_kutta_cash_karp54<std::vector<double>> stepper;
  std::vector<double> u;
  for (auto _ : state) {
    u = u0;
    double t = 0;
    for (int k = 0; k < kStepsPerIteration; ++k, t += kStep) stepper.do_step(rhs, u, t, kStep);
    benchmark::DoNotOptimize(u.data());
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

BENCHMARK(BM_CashKarpStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OdeintCashKarp)->Unit(benchmark::kMillisecond);

const bool kRatios = bench::DeclareRatio("BM_CashKarpStep", "BM_OdeintCashKarp");

}  // namespace
}  // namespace velmora
