// Drawing the frames of an untimed run into the window's image: the 50-body
// ring of the Euler benchmark as discs of radius 0.1 in the view -7..7, in 2D
// and in 3D through the red/blue glasses (seen from above), next to one 2D
// Euler step of the same bodies. Each iteration draws the frames of 100
// successive steps, as BM_EulerStep makes 100 steps, so that their ratio is
// the cost of a frame in steps.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "gravity_system.h"
#include "qimage_canvas.h"
#include "ratio_report.h"
#include "steppers/euler2d.h"
#include "view/camera.h"
#include "view/frame2d.h"
#include "view/frame3d.h"

namespace velmora {
namespace {

constexpr int kBodies = 50;
constexpr int kFrames = 100;
constexpr double kStep = 1e-4;
constexpr double kViewEdge = 7;
constexpr double kBodyRadius = 0.1;

using Positions = std::array<std::array<double, 2>, kBodies + 1>;

// The ring in the view, and its positions after each of kFrames steps.
struct RingRun {
  SimulationState s = bench::RingSystem(kBodies, kStep);
  std::vector<Positions> frames;

  RingRun() {
    s.Escalax = s.Deltaxp = kPlotWidth / (2 * kViewEdge);
    s.Escalay = s.Deltayp = kPlotHeight / (2 * kViewEdge);
    s.Esquinax = -kViewEdge;
    s.Esquinay = kViewEdge;
    for (int i = 1; i <= kBodies; ++i) {
      s.Constantes[i][slot::Radius] = kBodyRadius;
      SetDiscRadius(s, i);
      s.Colorcuerpo[i] = MakeRgb(255 - 4 * i, 5 * i, 200);
    }
    SimulationState run = s;
    const EulerParams p = EulerParamsFor(run, kAccelerations, false, {});
    for (int f = 0; f < kFrames; ++f) {
      EulerStep(run, p);
      Positions& at = frames.emplace_back();
      for (int i = 1; i <= kBodies; ++i) at[i] = {run.Constantes[i][slot::X], run.Constantes[i][slot::Y]};
    }
  }

  void MoveTo(int frame) {
    for (int i = 1; i <= kBodies; ++i) {
      s.Constantes[i][slot::X] = frames[frame][i][0];
      s.Constantes[i][slot::Y] = frames[frame][i][1];
    }
  }
};

template <class Draw>
void TimeFrames(benchmark::State& state, RingRun& ring, Draw draw) {
  QImageCanvas canvas;
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      ring.MoveTo(f);
      draw(ring.s, canvas);
    }
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_DrawFrame2D(benchmark::State& state) {
  RingRun ring;
  TimeFrames(state, ring, [](SimulationState& s, Canvas& c) { DrawFrame2D(s, c, Frame{}, kAccelerations); });
}

void BM_DrawFrame3DGlasses(benchmark::State& state) {
  View3DSettings above;
  above.Z0 = 12;
  above.DireccX = 0;
  above.DireccZ = -1;
  above.Gafas = true;
  above.Entreojo = -0.3;
  const Camera3D camera = Arreglo3D(above);
  RingRun ring;
  for (int i = 1; i <= kBodies; ++i) ring.s.Radiofocal[i] = static_cast<float>(kBodyRadius * camera.Focal);
  ResetDrawingOrder(ring.s);
  TimeFrames(state, ring, [&](SimulationState& s, Canvas& c) { DrawPerspectiveFrame3D(s, camera, c); });
}

BENCHMARK(BM_DrawFrame2D)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrame3DGlasses)->Unit(benchmark::kMillisecond);

const bool kRatios = bench::DeclareRatio("BM_DrawFrame2D", "BM_EulerStep") &&
                     bench::DeclareRatio("BM_DrawFrame3DGlasses", "BM_EulerStep");

}  // namespace
}  // namespace velmora
