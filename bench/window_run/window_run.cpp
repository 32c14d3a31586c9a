// velmora-window-run: times the window's untimed 2D run of the 50-body
// gravity ring from outside, next to the probe's run of the same files.
//
//   velmora-window-run write DIR          writes the ring's work files into DIR
//   velmora-window-run run STEPS [EVERY]  opens the window on the ring, runs
//                                         "Trayectoria 2D sin temporizador" for
//                                         STEPS steps of 1e-4 with a frame
//                                         every EVERY steps (default 1), quits
//
// The ring is drawn as discs of radius 0.1 in the view -7..7 x -7..7.

#include <QAction>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/live_state_commands.h"
#include "app/menu_state.h"
#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/work_directory.h"
#include "main_window.h"
#include "run/window_port.h"
#include "ring_system.h"

namespace velmora {
namespace {

constexpr int kBodies = 50;
constexpr double kStep = 1e-4;
constexpr double kViewEdge = 7;
constexpr double kBodyRadius = 0.1;

int Usage() {
  std::fprintf(stderr, "usage: velmora-window-run write DIR | run STEPS [EVERY]\n");
  return 2;
}

InitialConditions RingConditions(long steps, int stepsPerFrame) {
  const SimulationState ring = fixtures::RingSystem(kBodies, kStep);
  // One frame every `stepsPerFrame` steps: 1 / (real seconds per step x frames per second).
  InitialConditions c{RunSettings{0, steps * kStep, kStep, 1.0 / stepsPerFrame, -kViewEdge, kViewEdge, 1}, {}};
  for (int i = 1; i <= kBodies; ++i) {
    BodyRecord b;
    for (int k = 1; k < kSlotCount; ++k) b.values[k] = ring.Constantes[i][k];
    b.values[slot::Radius] = kBodyRadius;
    b.red = static_cast<std::int16_t>(255 - 4 * i), b.green = static_cast<std::int16_t>(5 * i), b.blue = 200;
    c.bodies.push_back(b);
  }
  return c;
}

Expressions RingExpressions() {
  Expressions e;
  e.interactionX = e.interactionY = "-G*M'*rx/r^3";
  for (int i = 1; i <= kBodies; ++i) e.names.push_back("c" + std::to_string(i));
  e.rightEdge = kViewEdge;
  e.bottomEdge = -kViewEdge;
  e.interactions.assign(kBodies * kBodies, true);
  for (int i = 0; i < kBodies; ++i) e.interactions[static_cast<size_t>(i * kBodies + i)] = false;
  e.drawTrails = false;
  return e;
}

bool WriteRingFiles(const std::filesystem::path& dir, long steps, int stepsPerFrame) {
  const SimulationState ring = fixtures::RingSystem(kBodies, kStep);
  const auto formula = [&](FormulaPart part) { return WriteCompiledFormula(ring.Formula(part)); };
  const auto expressions = WriteExpressions(RingExpressions());
  return expressions && WriteFileAtomic(dir / workfile::GeneralX, formula(FormulaPart::GeneralX)) &&
         WriteFileAtomic(dir / workfile::GeneralY, formula(FormulaPart::GeneralY)) &&
         WriteFileAtomic(dir / workfile::InteractionX, formula(FormulaPart::InteractionX)) &&
         WriteFileAtomic(dir / workfile::InteractionY, formula(FormulaPart::InteractionY)) &&
         WriteFileAtomic(dir / workfile::InitialConditions, WriteInitialConditions(RingConditions(steps, stepsPerFrame))) &&
         WriteFileAtomic(dir / workfile::Expressions, *expressions);
}

// Leaves the switches an options commit of the ring leaves, then runs it to its end.
int RunInTheWindow(long steps, int stepsPerFrame) {
  MainWindow w;
  if (!w.HasWorkFiles() || !WriteRingFiles(w.Work()->Files(), steps, stepsPerFrame)) return 1;
  w.setEnabled(true);
  w.show();
  SimulationState& s = w.State();
  s.Deltaxp = kPlotWidth / (2 * kViewEdge);
  s.Deltayp = kPlotHeight / (2 * kViewEdge);
  s.xmx = kViewEdge;
  s.ymn = -kViewEdge;
  s.Tunel = true;
  s.Tr = false;
  for (int i = 1; i <= kBodies; ++i)
    for (int j = 1; j <= kBodies; ++j) Interaccionar(s, i, j, i != j);
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  w.Action("Sintempo2D")->trigger();  // returns when the run is over
  return w.Picture2()->Colour() == kEndedColour ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "write") return velmora::WriteRingFiles(args[1], 20000, 1) ? 0 : 1;
  if (args.size() < 2 || args.size() > 3 || args[0] != "run") return velmora::Usage();
  const long steps = std::atol(args[1].c_str());
  const int every = args.size() == 3 ? std::atoi(args[2].c_str()) : 1;
  if (steps < 1 || every < 1) return velmora::Usage();
  QApplication app(argc, argv);
  return velmora::RunInTheWindow(steps, every);
}
