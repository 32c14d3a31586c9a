#include "app/live_state_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/checked.h"
#include "view/canvas.h"

namespace velmora {
namespace {

// A step count that cannot be computed leaves the old count; the options
// commit refuses such times, but an opened file may still hold them.
void SetStepCount(SimulationState& s) {
  if (const auto n = StepCount(s.Tinicial, s.Tfinal, s.Deltat)) s.Numpasos = *n;
}

// A colour component as RGB takes it: capped at 255.
int Component(std::int16_t c) { return std::min<int>(c, 255); }

}  // namespace

std::optional<std::int64_t> StepCount(double Tinicial, double Tfinal, double Deltat) {
  return CheckedConvert<std::int64_t>(std::floor((Tfinal - Tinicial) / Deltat) + 1.0);
}

void ApplyRunConditions(SimulationState& s, const InitialConditions& c) {
  s.Totalcuerpos = static_cast<std::uint8_t>(std::min<size_t>(c.bodies.size(), kMaxBodies));
  if (!c.settings) return;  // the file of an empty new system holds the count alone
  const RunSettings& r = *c.settings;
  s.Tinicial = r.startTime;
  s.Tfinal = r.endTime;
  s.Deltat = r.integrationStep;
  s.Tiemporeal = r.realSecondsPerStep;
  s.Esquinax = r.leftEdge;
  s.Esquinay = r.topEdge;
  s.fotseg = static_cast<float>(r.framesPerSecond);
  SetStepCount(s);
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRecord& body = c.bodies[static_cast<size_t>(i - 1)];
    for (int k = 1; k <= slot::Last; ++k) s.Constantes[i][k] = body.values[k];
    s.Colorcuerpo[i] = MakeRgb(Component(body.red), Component(body.green), Component(body.blue));
  }
  for (int i = 1; i <= s.Totalcuerpos; ++i) s.Constantes[i][slot::T] = s.Tinicial;
}

bool ReloadRunConditions(SimulationState& state, std::string_view initialConditionsText) {
  const auto conditions = RunnableInitialConditions(initialConditionsText);
  if (!conditions) return false;
  ApplyRunConditions(state, *conditions);
  return true;
}

void Interaccionar(SimulationState& state, int Iint, int Jint, bool Auxiinterac) {
  if (Iint < 0 || Iint > kMaxBodies || Jint < 0 || Jint > kMaxBodies) return;
  state.Interacciones[Iint][Jint] = Auxiinterac;
}

}  // namespace velmora
