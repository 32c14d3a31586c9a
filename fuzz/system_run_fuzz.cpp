// Feeds arbitrary bytes to the open of a system file and runs what opens: a
// timed start and a few ticks, a pause and a resume of every stepper family
// (2D and 3D, Euler and Runge-Kutta, the fixed frame, the centre of mass and a
// frame that moves with body 1), over a recording window. Beyond not
// crashing, hanging or reading out of bounds, a started run must end when
// asked.

#include <cmath>
#include <memory>

#include "app/live_state_commands.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "fuzz_support.h"
#include "model/state.h"
#include "recording_port.h"
#include "run/run_driver.h"

namespace {

using namespace velmora;
using fuzz::Require;

enum class View { Fixed, CentreOfMass, Body1 };

struct Family {
  bool threeD;
  bool rk;
  View view;
};

constexpr Family kFamilies[] = {
    {false, false, View::Fixed}, {false, false, View::CentreOfMass}, {false, false, View::Body1},
    {false, true, View::Fixed},  {false, true, View::CentreOfMass},  {false, true, View::Body1},
    {true, false, View::Fixed},  {true, true, View::Fixed},
};

constexpr int kTicks = 3;

// The scale of a view from its edges; an unusable one (equal edges) leaves
// the scale of an earlier commit, here that of the view -1..1.
double Scale(double pixels, double low, double high) {
  const double scale = pixels / (high - low);
  return std::isfinite(scale) ? scale : pixels / 2;
}

// The switches that a commit of the opened system would have set, with the
// family's integrator and frame.
void SetSwitches(SimulationState& s, const Family& f, const Expressions& e, const RunSettings& settings) {
  s.RK = f.rk;
  s.CM = s.Sistema = f.view == View::CentreOfMass;
  s.Semueveconcuerpo = f.view == View::Body1;
  s.Conquecuerposemueve = 1;
  s.Tunel = e.contact == ContactMode::Tunnel;
  s.Rebote = e.contact == ContactMode::Bounce;
  s.Ruptura = e.contact == ContactMode::BreakPoint;
  s.Dcha = e.walls.Dcha;
  s.Izda = e.walls.Izda;
  s.Aba = e.walls.Aba;
  s.Ajo = e.walls.Ajo;
  s.Paredes = s.Dcha || s.Izda || s.Aba || s.Ajo;
  s.xmx = e.rightEdge;
  s.ymn = e.bottomEdge;
  s.Deltaxp = Scale(718, settings.leftEdge, e.rightEdge);
  s.Deltayp = Scale(489, e.bottomEdge, settings.topEdge);
  for (int i = 1; i <= e.Count(); ++i)
    for (int j = 1; j <= e.Count(); ++j) Interaccionar(s, i, j, e.Interacts(i, j));
}

void RunFamily(const Family& f, const std::filesystem::path& work, const Expressions& e, const RunSettings& settings) {
  auto state = std::make_unique<SimulationState>();
  SetSwitches(*state, f, e, settings);
  RecordingPort port;
  RunDriver driver(*state, port, work);
  const StartResult started = f.threeD ? driver.StartTimed3D() : driver.StartTimed2D();
  if (started != StartResult::Started) return;
  Require(driver.ActiveStepper().has_value());
  for (int k = 0; k < kTicks; ++k) driver.Tick();
  driver.ClickStatusSquare();
  driver.ClickStatusSquare();
  driver.Tick();
  driver.EndRun();
  Require(!port.timerOn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const auto file = ReadSystemFile(text);
  if (!file) return 0;
  const std::filesystem::path work = fuzz::OpenedSystem(text);

  const auto conditions = ReadInitialConditions(WorkFileText((*file)[SystemFileSection::InitialConditions]));
  Require(conditions.has_value());
  const auto expressions = ReadExpressions(WorkFileText((*file)[SystemFileSection::Expressions]),
                                           static_cast<int>(conditions->bodies.size()));
  Require(expressions.has_value());
  const RunSettings settings = conditions->settings.value_or(RunSettings{});
  for (const Family& f : kFamilies) RunFamily(f, work, *expressions, settings);
  return 0;
}
