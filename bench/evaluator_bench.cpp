// One acceleration-law evaluation of inverse-square gravity (general field 0,
// interactions -G*M'*rx/r^3 and -G*M'*ry/r^3) for N bodies with every pair
// switched, next to the same accelerations computed as a user of other tools
// would: muParser evaluating the two expressions per pair with bound
// variables, a hand-written loop (r*r*r, one sqrt per pair, the reaction by
// the mass ratio), and the same loop with pow(r, 3).

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <string>
#include <vector>

#include "gravity_system.h"
#include "model/evaluator.h"
#include "model/state.h"
#include "ratio_report.h"

namespace velmora {
namespace {

void FillSystem(SimulationState& s, int n) {
  s.Totalcuerpos = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) {
    s.Constantes[i][slot::X] = std::cos(i * 0.7) * (1 + i * 0.1);
    s.Constantes[i][slot::Y] = std::sin(i * 0.7) * (1 + i * 0.1);
    s.Constantes[i][slot::Mass] = 1 + 0.01 * i;
    s.Constantes[i][slot::Constant('G')] = 1;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) s.Cocientemasas[i][j] = s.Constantes[i][slot::Mass] / s.Constantes[j][slot::Mass];
  bench::SetGravityLaw(s);
}

// The bodies as plain arrays (index 1..n), for the loops a user writes.
struct Bodies {
  explicit Bodies(int n) : n(n), x(n + 1), y(n + 1), m(n + 1), g(n + 1), ax(n + 1), ay(n + 1) {
    SimulationState s;
    FillSystem(s, n);
    for (int i = 1; i <= n; ++i) {
      x[i] = s.Constantes[i][slot::X];
      y[i] = s.Constantes[i][slot::Y];
      m[i] = s.Constantes[i][slot::Mass];
      g[i] = s.Constantes[i][slot::Constant('G')];
    }
    Derivades(s);
    for (int i = 1; i <= n; ++i) expectedX.push_back(s.Derivadax[i]), expectedY.push_back(s.Derivaday[i]);
  }
  // Every pair i < j: its pull (fx, fy) on i from pull(bodies, i, j, dx, dy,
  // r, fx, fy), its reaction on j by the mass ratio.
  template <class Pull>
  void Accelerations(Pull pull) {
    for (int i = 1; i <= n; ++i) ax[i] = ay[i] = 0;
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        const double dx = x[i] - x[j], dy = y[i] - y[j];
        const double r = std::sqrt(dx * dx + dy * dy);
        double fx, fy;
        pull(*this, i, j, dx, dy, r, fx, fy);
        const double ratio = m[i] / m[j];
        ax[i] += fx;
        ax[j] -= ratio * fx;
        ay[i] += fy;
        ay[j] -= ratio * fy;
      }
  }
  // A yardstick that does not compute the law's accelerations measures nothing.
  bool Agrees() const {
    for (int i = 1; i <= n; ++i)
      if (std::fabs(ax[i] - expectedX[i - 1]) > 1e-9 * std::fabs(expectedX[i - 1]) + 1e-12 ||
          std::fabs(ay[i] - expectedY[i - 1]) > 1e-9 * std::fabs(expectedY[i - 1]) + 1e-12)
        return false;
    return true;
  }

  int n;
  std::vector<double> x, y, m, g, ax, ay, expectedX, expectedY;
};

template <class Pull>
void TimeLoop(benchmark::State& state, Pull pull) {
  Bodies b(static_cast<int>(state.range(0)));
  b.Accelerations(pull);
  if (!b.Agrees()) state.SkipWithError("the loop does not compute the law");
  for (auto _ : state) {
    b.Accelerations(pull);
    benchmark::DoNotOptimize(b.ax.data());
    benchmark::DoNotOptimize(b.ay.data());
  }
  state.SetItemsProcessed(state.iterations() * b.n * (b.n - 1) / 2);
}

void BM_Derivades(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SimulationState s;
  FillSystem(s, n);
  for (auto _ : state) {
    Derivades(s);
    benchmark::DoNotOptimize(s.Derivadax[1]);
  }
  state.SetItemsProcessed(state.iterations() * n * (n - 1) / 2);
}

void BM_MuParser(benchmark::State& state) {
  double G = 0, Mp = 0, rx = 0, ry = 0, r = 0;
  mu::Parser lawX, lawY;
  for (mu::Parser* p : {&lawX, &lawY}) {
    p->DefineVar("G", &G);
    p->DefineVar("Mp", &Mp);
    p->DefineVar("rx", &rx);
    p->DefineVar("ry", &ry);
    p->DefineVar("r", &r);
  }
  lawX.SetExpr("-G*Mp*rx/r^3");
  lawY.SetExpr("-G*Mp*ry/r^3");
  TimeLoop(state, [&](const Bodies& b, int i, int j, double dx, double dy, double distance, double& fx, double& fy) {
    G = b.g[i], Mp = b.m[j], rx = dx, ry = dy, r = distance;
    fx = lawX.Eval();
    fy = lawY.Eval();
  });
}

void BM_HandWritten(benchmark::State& state) {
  TimeLoop(state, [](const Bodies& b, int i, int j, double dx, double dy, double r, double& fx, double& fy) {
    const double r3 = r * r * r;
    fx = -b.g[i] * b.m[j] * dx / r3;
    fy = -b.g[i] * b.m[j] * dy / r3;
  });
}

void BM_HandWrittenPow(benchmark::State& state) {
  TimeLoop(state, [](const Bodies& b, int i, int j, double dx, double dy, double r, double& fx, double& fy) {
    const double k = -b.g[i] * b.m[j] / std::pow(r, 3);
    fx = k * dx;
    fy = k * dy;
  });
}

BENCHMARK(BM_Derivades)->Arg(2)->Arg(10)->Arg(50);
BENCHMARK(BM_MuParser)->Arg(2)->Arg(10)->Arg(50);
BENCHMARK(BM_HandWritten)->Arg(2)->Arg(10)->Arg(50);
BENCHMARK(BM_HandWrittenPow)->Arg(2)->Arg(10)->Arg(50);

const bool kRatios = [] {
  for (const char* n : {"2", "10", "50"}) {
    bench::DeclareRatio(std::string("BM_Derivades/") + n, std::string("BM_MuParser/") + n);
    bench::DeclareRatio(std::string("BM_Derivades/") + n, std::string("BM_HandWritten/") + n);
    bench::DeclareRatio(std::string("BM_Derivades/") + n, std::string("BM_HandWrittenPow/") + n);
  }
  return true;
}();

}  // namespace
}  // namespace velmora
