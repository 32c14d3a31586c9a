// velmora-window-run: times the window's untimed 2D run of the 50-body
// gravity ring as a user reaches it, next to the probe's run of the same files.
//
//   velmora-window-run write DIR          writes the ring's work files into DIR
//   velmora-window-run run STEPS [EVERY]  saves the ring as a system file, opens
//                                         it through "&Abrir..." and its file
//                                         dialog, presses Aceptar in the options
//                                         dialog and in the result window, then
//                                         runs "Trayectoria 2D sin temporizador"
//                                         for STEPS steps of 1e-4 with a frame
//                                         every EVERY steps (default 1), prints
//                                         the CPU and wall time of the run, quits
//
// The dialogs and windows before the run do the Qt work (text layout,
// painting) that a user's path does, so the run pays whatever that work
// leaves behind. Part of a user's path cannot be driven from inside the
// program: input from the display server (a menu opened from the keyboard)
// leaves the upper halves of the wide vector registers in use, and the
// program's law code, legacy SSE, then runs at about half its speed unless
// the run clears them. So the benchmark leaves them in use just before the
// run, as that input does. The ring is drawn as discs of radius 0.1 in the view
// -7..7 x -7..7.

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "files/work_directory.h"
#include "main_window.h"
#include "run/window_port.h"
#include "ring_system.h"
#include "visible_window.h"
#include "wide_registers.h"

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
  e.interactionX = "-G*M'*rx/r^3";
  e.interactionY = "-G*M'*ry/r^3";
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

using fixtures::Visible;

// Answers the open's dialogs as a user does: the system file in the file
// dialog, then Aceptar in the options dialog and in the result window.
// Gives true once the result window has been answered.
bool AnswerTheOpen(const QString& systemFile) {
  if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
    files->selectFile(systemFile);
    QMetaObject::invokeMethod(files, "accept");  // its Abrir button
  } else if (QWidget* options = Visible("Options")) {
    options->findChild<QPushButton*>("Aceptar")->click();
  } else if (QWidget* result = Visible("Resultado")) {
    result->findChild<QPushButton*>("Command1")->click();
    return true;
  }
  return false;
}

// Opens `systemFile` through "&Abrir..." and its dialogs; false when the
// result window did not come within half a minute.
bool OpenAsAUser(MainWindow& w, const QString& systemFile) {
  bool opened = false;
  QEventLoop wait;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    opened = opened || AnswerTheOpen(systemFile);
    if (opened) wait.quit();
  });
  user.start(20);
  w.Action("Abrir")->trigger();  // the file dialog is answered in its own loop
  QTimer::singleShot(30000, &wait, &QEventLoop::quit);
  if (!opened) wait.exec();
  return opened;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int RunInTheWindow(long steps, int stepsPerFrame) {
  QTemporaryDir folder;
  const std::filesystem::path ringFiles = folder.filePath("ring").toStdString();
  const QString systemFile = folder.filePath("ring.vlm");
  std::filesystem::create_directory(ringFiles);
  if (!WriteRingFiles(ringFiles, steps, stepsPerFrame) ||
      !SaveSystemFile(ringFiles, systemFile.toStdString(), nullptr))
    return 1;
  MainWindow w;
  w.setEnabled(true);
  w.show();
  if (!OpenAsAUser(w, systemFile)) return 1;

  const double cpu = CpuSeconds();
  const auto wall = std::chrono::steady_clock::now();
  fixtures::DirtyUpperHalves();  // as a user's input leaves them
  w.Action("Sintempo2D")->trigger();  // returns when the run is over
  const std::chrono::duration<double> wallSeconds = std::chrono::steady_clock::now() - wall;
  std::printf("run: cpu %.1f ms, wall %.1f ms\n", (CpuSeconds() - cpu) * 1e3, wallSeconds.count() * 1e3);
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
  // Qt's own file dialog, whatever the desktop offers, so that it can be answered.
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  return velmora::RunInTheWindow(steps, every);
}
