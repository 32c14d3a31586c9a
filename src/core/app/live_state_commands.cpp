#include "app/live_state_commands.h"

#include <cmath>
#include <cstdint>

#include "files/atomic_file.h"
#include "numeric/checked.h"
#include "view/canvas.h"

namespace velmora {
namespace {

// Numpasos = Int((Tfinal - Tinicial) / Deltat) + 1; a step count that cannot
// be computed (a zero step, an overflow) leaves the old count.
void SetStepCount(SimulationState& s) {
  const double steps = std::floor((s.Tfinal - s.Tinicial) / s.Deltat) + 1.0;
  if (auto n = CheckedConvert<std::int32_t>(steps)) s.Numpasos = *n;
}

}  // namespace

void ApplyRunConditions(SimulationState& s, const RunConditions& c) {
  s.Totalcuerpos = c.Totalcuerpos;
  if (c.countOnly) return;
  s.Tinicial = c.Tinicial;
  s.Tfinal = c.Tfinal;
  s.Deltat = c.Deltat;
  s.Tiemporeal = c.Tiemporeal;
  s.Esquinax = c.Esquinax;
  s.Esquinay = c.Esquinay;
  s.fotseg = c.fotseg;
  SetStepCount(s);
  for (int i = 1; i <= static_cast<int>(c.bodies.size()) && i <= kMaxBodies; ++i) {
    const RunConditionsBody& body = c.bodies[i - 1];
    for (int k = 1; k <= slot::Last; ++k) s.Constantes[i][k] = body.values[k];
    s.Colorcuerpo[i] = MakeRgb(body.red, body.green, body.blue);
  }
  for (int i = 1; i <= s.Totalcuerpos; ++i) s.Constantes[i][slot::T] = s.Tinicial;
}

bool Pegote(SimulationState& state, const std::filesystem::path& initialConditionsFile) {
  const auto text = ReadWholeFile(initialConditionsFile);
  if (!text) return false;
  const auto conditions = ReadRunConditions(*text);
  if (!conditions) return false;
  ApplyRunConditions(state, *conditions);
  return true;
}

void Interaccionar(SimulationState& state, int Iint, int Jint, bool Auxiinterac) {
  if (Iint < 0 || Iint > kMaxBodies || Jint < 0 || Jint > kMaxBodies) return;
  state.Interacciones[Iint][Jint] = Auxiinterac;
}

}  // namespace velmora
