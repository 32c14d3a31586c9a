// run DIR STEPS [--3d] [--rk] [--frame fixed|cm|body:N] [--contact tunnel|bounce|break] [--walls]
// Reads the work files in DIR as a start does (the interaction matrix and the
// right and bottom edges from the expressions file), chooses the stepper that
// a start would choose for the switches given as options, makes STEPS steps of
// it without drawing, and prints for every body "x y z vx vy vz t", one line
// per body. A break-point contact ends the run early (noted on stderr).

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/live_state_commands.h"
#include "files/atomic_file.h"
#include "files/expressions.h"
#include "files/work_directory.h"
#include "model/reference_frame.h"
#include "numeric/number_text.h"
#include "probe_commands.h"
#include "run/start_sequence.h"
#include "steppers/euler2d.h"
#include "steppers/rk2d.h"
#include "steppers/rk3d.h"
#include "steppers/stepper_table.h"

namespace velmora::probe {
namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: run DIR STEPS [--3d] [--rk] [--frame fixed|cm|body:N] "
               "[--contact tunnel|bounce|break] [--walls]\n");
  return 2;
}

int Fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return 1;
}

struct Switches {
  bool threeD = false, rk = false, walls = false;
  ContactMode contact = ContactMode::Tunnel;
  bool cm = false, withBody = false;
  int body = 0;
};

// Applies one option; false for an unknown one.
bool Parse(const std::vector<std::string>& args, size_t& k, Switches& sw) {
  const std::string& a = args[k];
  const std::string next = k + 1 < args.size() ? args[k + 1] : "";
  if (a == "--3d") return sw.threeD = true;
  if (a == "--rk") return sw.rk = true;
  if (a == "--walls") return sw.walls = true;
  if (a == "--contact") {
    ++k;
    if (next == "tunnel") return sw.contact = ContactMode::Tunnel, true;
    if (next == "bounce") return sw.contact = ContactMode::Bounce, true;
    if (next == "break") return sw.contact = ContactMode::BreakPoint, true;
    return false;
  }
  if (a == "--frame") {
    ++k;
    if (next == "fixed") return true;
    if (next == "cm") return sw.cm = true;
    if (next.rfind("body:", 0) != 0) return false;
    const auto n = ParseInvariant(next.substr(5));
    if (!n || *n < 0 || *n > 255 || *n != static_cast<int>(*n)) return false;
    sw.withBody = true;
    sw.body = static_cast<int>(*n);
    return true;
  }
  return false;
}

void SetSwitches(SimulationState& s, const Switches& sw, const Expressions& e, double leftEdge, double topEdge) {
  s.RK = sw.rk;
  s.CM = s.Sistema = sw.cm;
  s.Semueveconcuerpo = sw.withBody;
  s.Conquecuerposemueve = static_cast<std::uint8_t>(sw.body);
  s.Tunel = sw.contact == ContactMode::Tunnel;
  s.Rebote = sw.contact == ContactMode::Bounce;
  s.Ruptura = sw.contact == ContactMode::BreakPoint;
  s.Paredes = s.Izda = s.Dcha = s.Aba = s.Ajo = sw.walls;
  s.xmx = e.rightEdge;
  s.ymn = e.bottomEdge;
  s.Deltaxp = 718 / (e.rightEdge - leftEdge);
  s.Deltayp = 489 / (topEdge - e.bottomEdge);
  for (int i = 1; i <= e.Count(); ++i)
    for (int j = 1; j <= e.Count(); ++j) Interaccionar(s, i, j, e.Interacts(i, j));
}

}  // namespace

int Run(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage();
  const std::filesystem::path dir = args[0];
  const auto steps = ParseInvariant(args[1]);
  if (!steps || *steps < 0 || *steps != static_cast<long long>(*steps)) return Usage();
  Switches sw;
  for (size_t k = 2; k < args.size(); ++k)
    if (!Parse(args, k, sw)) return Usage();

  const auto files = ReadRunFiles(dir, sw.threeD);
  if (!files) return Fail("the work files cannot be read");
  const auto expressionsText = ReadWorkFile(dir / workfile::Expressions);
  const auto expressions =
      expressionsText ? ReadExpressions(*expressionsText, static_cast<int>(files->conditions.bodies.size())) : std::nullopt;
  if (!expressions) return Fail("the expressions file cannot be read");

  // The state is far too large for the stack: where memory is short, its
  // allocation fails with the message instead of the stack's overflowing.
  const auto state = std::make_unique<SimulationState>();
  SimulationState& s = *state;
  const RunSettings settings = files->conditions.settings.value_or(RunSettings{});
  SetSwitches(s, sw, *expressions, settings.leftEdge, settings.topEdge);
  const auto id = ChooseStepper({Driver::Untimed, sw.threeD, sw.rk, files->lawType, MovingFrameChosen(s)});
  if (!id) return Fail("no stepper fits the law type");
  const StepperParams& p = Stepper(*id);

  ApplyRunFiles(s, *files);
  const Frame frame = p.movingFrame && !p.threeD ? MovingFrameOf(s) : Frame{};
  const EulerParams euler = EulerParamsFor(s, p.law, p.threeD, frame);
  const RungeKuttaParams rk = RungeKuttaParamsFor(s, p.law);
  const auto step = [&] {
    if (p.integrator == Integrator::Euler) return EulerStep(s, euler);
    return RungeKuttaStep(s, rk, p.threeD);
  };
  for (long long n = 1; n <= static_cast<long long>(*steps); ++n) {
    if (step() == StepOutcome::BreakPoint) {
      std::fprintf(stderr, "break point at step %lld\n", n);
      break;
    }
  }
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[i];
    std::printf("%s %s %s %s %s %s %s\n", FormatInvariant(b[slot::X]).c_str(), FormatInvariant(b[slot::Y]).c_str(),
                FormatInvariant(b[slot::Z]).c_str(), FormatInvariant(b[slot::Vx]).c_str(),
                FormatInvariant(b[slot::Vy]).c_str(), FormatInvariant(b[slot::Vz]).c_str(),
                FormatInvariant(b[slot::T]).c_str());
  }
  return 0;
}

}  // namespace velmora::probe
