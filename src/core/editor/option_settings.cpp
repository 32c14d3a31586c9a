/*
 * Fills the dialog's model and settings from the two loaded files, and reads the number boxes
 * back. LoadOptions checks that the files agree and that a start could run them. LoadBodies then
 * copies records and switches, and LoadSettings fills the boxes through Show, which keeps each
 * displayed value in `shown`. BoxNumber later uses those entries, so an untouched box gives back
 * its exact double rather than its rounded text.
 */
#include "editor/option_settings.h"

#include <algorithm>
#include <cmath>

#include "model/state.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

void LoadBodies(EditedSystem& system, const InitialConditions& conditions, const Expressions& expressions) {
  // Body k of the file fills record k, and the names are indexed alongside it, so the two files
  // must hold the same count.
  const int n = static_cast<int>(conditions.bodies.size());
  system.Numerodecuerpos = n;
  system.Cuerpos.resize(static_cast<size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) {
    DatosCuerpo& record = system.Cuerpos[static_cast<size_t>(k)];
    const BodyRecord& body = conditions.bodies[static_cast<size_t>(k) - 1];
    for (int s = 1; s <= slot::Last; ++s) record.Valores[s] = body.values[s];
    record.Colorrojo = body.red;
    record.Colorverde = body.green;
    record.Colorazul = body.blue;
    record.Nombre = expressions.names[static_cast<size_t>(k) - 1];
  }
  // The whole matrix is reset, borders included, before bodies 1..n are filled. The diagonal stays
  // False whatever the file says.
  system.Interaccionan = {};
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) system.Interaccionan[i][j] = i != j && expressions.Interacts(i, j);
}

// Puts `value` in a number box, in the user's form, and keeps it with the
// text shown.
void Show(OptionSettings& s, NumberBoxText box, double value) {
  // The entry is added before the box text is set from it, so the text and its kept value match.
  const ShownSetting& shown = s.shown.emplace_back(ShownSetting{box, ShowNumber(value)});
  s.*box = shown.number.text;
}

void LoadSettings(OptionSettings& s, const RunSettings& run, const Expressions& e) {
  Show(s, &OptionSettings::Tmin, run.startTime);
  Show(s, &OptionSettings::Tmax, run.endTime);
  Show(s, &OptionSettings::Te, run.integrationStep);
  Show(s, &OptionSettings::Lapsus, run.realSecondsPerStep);
  Show(s, &OptionSettings::Xmin, run.leftEdge);
  Show(s, &OptionSettings::Ymax, run.topEdge);
  Show(s, &OptionSettings::Fot, run.framesPerSecond);
  s.ParteX = e.generalX;
  s.ParteY = e.generalY;
  s.ParteXi = e.interactionX;
  s.ParteYi = e.interactionY;
  s.ParteZ = e.generalZ;
  s.ParteZi = e.interactionZ;
  Show(s, &OptionSettings::Xmax, e.rightEdge);
  Show(s, &OptionSettings::Ymin, e.bottomEdge);
  s.law = e.lawType;
  // This runs before the file's own items are copied, so the file's Euler, walls and contact
  // settings win over what the law type chose.
  ApplyLawType(s, e.lawType);
  // The items after the law type override what its settings chose.
  s.Trayectorias = e.drawTrails;
  s.Cmasas = e.centreOfMassTrail;
  s.Euler = e.euler;
  s.VarConst = e.variedConstant;
  s.VarCuer = e.variedBody;
  s.VarCant = e.variedAmount;
  s.walls = e.walls;
  s.contact = e.contact;
  s.frame = e.frame;
  s.frameBody = e.frameBody;
  s.Fases = e.phasePlot;
}

}  // namespace

void ApplyLawType(OptionSettings& settings, LawType law) {
  // Only the acceleration law leaves the settings as they are.
  if (law == kAccelerations) return;
  if (law == kTrajectories) settings.Euler = true;
  settings.contact = ContactMode::Tunnel;
  settings.walls = {};
}

void LoadOptions(EditedSystem& system, OptionSettings& settings, const std::optional<InitialConditions>& conditions,
                 const std::optional<Expressions>& expressions, SimulationState& state) {
  // These are cleared even when the files are absent or refused.
  state.Paredes = state.Aba = state.Ajo = state.Izda = state.Dcha = state.fase = false;
  system.Cuerpoactual = 0;  // the body list opens with no body chosen
  if (!conditions) return;
  // A file with no bodies zeroes the old bodies' values and drops the count to 0. Names and
  // colours stay in their records.
  if (conditions->bodies.empty()) {
    for (int k = 1; k <= system.Numerodecuerpos; ++k)
      for (int s = 1; s <= slot::Last; ++s) system.Cuerpos[static_cast<size_t>(k)].Valores[s] = 0;
    system.Numerodecuerpos = 0;
    system.TrimMatrix();
    return;
  }
  // A count mismatch, missing run settings or a run fault leaves the model and settings untouched.
  if (!expressions || expressions->Count() != static_cast<int>(conditions->bodies.size()) ||
      !conditions->settings || RunFaultOf(*conditions))
    return;
  LoadBodies(system, *conditions, *expressions);
  LoadSettings(settings, *conditions->settings, *expressions);
  // The main window moves with the frame body the file chose.
  state.Conquecuerposemueve = static_cast<std::uint8_t>(settings.frameBody);
}

std::optional<double> BoxNumber(const OptionSettings& settings, NumberBoxText box) {
  // Looks for the value the loading showed in this box; without one, only the text is parsed.
  const auto shown = std::find_if(settings.shown.begin(), settings.shown.end(),
                                  [box](const ShownSetting& s) { return s.box == box; });
  return NumberInBox(settings.*box, shown == settings.shown.end() ? nullptr : &shown->number);
}

std::string RealDurationText(const OptionSettings& settings) {
  const auto tmax = BoxNumber(settings, &OptionSettings::Tmax);
  const auto tmin = BoxNumber(settings, &OptionSettings::Tmin);
  const auto te = BoxNumber(settings, &OptionSettings::Te);
  const auto lapsus = BoxNumber(settings, &OptionSettings::Lapsus);
  // A step of 0 would divide by zero, so it is reported as bad data.
  if (!tmax || !tmin || !te || !lapsus || *te == 0) return "Datos incorrectos";
  const double difference = *tmax - *tmin;
  const double quotient = difference / *te;
  // Example: Tmin 0, Tmax 1, Te 0,1 and Lapsus 0,1 give 0,1 x 10, about 1 second.
  const double duration = *lapsus * quotient;
  // A quotient that overflows, or infinite inputs, are caught here.
  if (!std::isfinite(duration)) return "Datos incorrectos";
  return FormatSpanish(duration);
}

}  // namespace velmora
