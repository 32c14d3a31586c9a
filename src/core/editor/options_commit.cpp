/*
 * Checks, compiles and writes the edited system, then hands it to the main window's state.
 * RefusalOf checks every number box, and what the commit would write, before anything changes.
 * CommitOptions then sets the state's switches and compiles the six formula components in memory.
 * It stages all eight files and writes them together. Only after a successful write does it copy
 * the interaction switches and plot scales into the state. InitialConditionsOf and ExpressionsOf
 * build the two data files from the model and settings.
 */
#include "editor/options_commit.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "app/live_state_commands.h"
#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/text_encoding.h"
#include "files/work_directory.h"
#include "formula/compiler.h"
#include "model/state.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

// The plot area in pixels; each scale is one of these sizes divided by the view's span.
constexpr double kPlotWidth = 718;
constexpr double kPlotHeight = 489;

// The components in the order they are compiled.
struct Stage {
  FormulaComponent component;
  std::string OptionSettings::*text;
  const char* file;
};
// The order decides which failing component's message is shown, since compiling stops at the first
// failure.
constexpr std::array<Stage, 6> kStages = {{
    {FormulaComponent::GeneralX, &OptionSettings::ParteX, workfile::GeneralX},
    {FormulaComponent::GeneralY, &OptionSettings::ParteY, workfile::GeneralY},
    {FormulaComponent::GeneralZ, &OptionSettings::ParteZ, workfile::GeneralZ},
    {FormulaComponent::InteractionY, &OptionSettings::ParteYi, workfile::InteractionY},
    {FormulaComponent::InteractionZ, &OptionSettings::ParteZi, workfile::InteractionZ},
    {FormulaComponent::InteractionX, &OptionSettings::ParteXi, workfile::InteractionX},
}};

// The number boxes, with the captions that name them in a message.
struct NumberBox {
  NumberBoxText text;
  const char* caption;
};
// RefusalOf checks these in this order, so the first box that holds no number names the message.
constexpr std::array<NumberBox, 10> kNumberBoxes = {{
    {&OptionSettings::Tmin, "Momento inicial (s)"},
    {&OptionSettings::Tmax, "Momento final (s)"},
    {&OptionSettings::Te, "Paso de integración (s)"},
    {&OptionSettings::Lapsus, "Lapsus de salto (s)"},
    {&OptionSettings::Fot, "Fotogramas/segundo"},
    {&OptionSettings::Xmin, "Mínimo valor de X"},
    {&OptionSettings::Xmax, "Máximo valor de X"},
    {&OptionSettings::Ymin, "Mínimo valor de Y"},
    {&OptionSettings::Ymax, "Máximo valor de Y"},
    {&OptionSettings::VarCant, "La cantidad de"},
}};

// The number of a box that RefusalOf has accepted.
double NumberOf(const OptionSettings& s, NumberBoxText box) { return *BoxNumber(s, box); }

// Refuses an equal pair and also a span so small that the scale overflows; for example, 718 /
// 1e-320 is infinite.
bool IsUsableScale(double pixels, double low, double high) {
  return high != low && std::isfinite(pixels / (high - low));
}

void SetSwitches(const OptionSettings& s, SimulationState& state) {
  state.RK = !s.Euler;
  state.Tr = s.Trayectorias;
  state.fase = s.Fases;
  state.xmx = NumberOf(s, &OptionSettings::Xmax);
  state.ymn = NumberOf(s, &OptionSettings::Ymin);
  // One fiftieth of the view's span; for example, X from -1 to 1 gives 0,04.
  state.Step = (NumberOf(s, &OptionSettings::Xmax) - NumberOf(s, &OptionSettings::Xmin)) / 50;
  state.Stepy = (NumberOf(s, &OptionSettings::Ymax) - NumberOf(s, &OptionSettings::Ymin)) / 50;
  // Walls are only switched on here; the dialog's loading switches them off.
  const std::array<std::pair<bool, bool*>, 4> walls = {{{s.walls.Izda, &state.Izda},
                                                         {s.walls.Dcha, &state.Dcha},
                                                         {s.walls.Aba, &state.Aba},
                                                         {s.walls.Ajo, &state.Ajo}}};
  // A ticked wall sets its own flag and Paredes; unticked walls keep their current values.
  for (const auto& [ticked, wall] : walls)
    if (ticked) *wall = state.Paredes = true;
  // Each of these flags mirrors one contact mode.
  state.Tunel = s.contact == ContactMode::Tunnel;
  state.Ruptura = s.contact == ContactMode::BreakPoint;
  state.Rebote = s.contact == ContactMode::Bounce;
  state.Sistema = s.Cmasas;
  // A centre-of-mass frame turns Sistema on even when the centre-of-mass box is unticked.
  if (s.frame == ReferenceFrame::CentreOfMass) state.Sistema = true;
  state.CM = s.frame == ReferenceFrame::CentreOfMass;
  state.Semueveconcuerpo = s.frame == ReferenceFrame::MovingWithBody;
}

// The slot of the constant whose letter ("A".."W") begins `text`, or 0, the
// target the keys leave alone, when the first character names no constant.
std::uint8_t ConstantNamedBy(const std::string& text) {
  // Only the first byte of the Windows-1252 form counts, so one UTF-8 letter of two bytes still
  // gives one code. A text that does not convert gives 0.
  const auto bytes = Utf8ToWindows1252(text);
  if (!bytes || bytes->empty()) return 0;
  // For example, "A" (byte 65) gives code 30; a code that slot::IsConstant rejects gives 0.
  const int code = static_cast<unsigned char>((*bytes)[0]) - 35;
  return slot::IsConstant(code) ? static_cast<std::uint8_t>(code) : 0;
}

// The target of the "+" and "-" keys: the first record named as the body text.
void SetKeyTarget(const EditedSystem& system, OptionSettings& s, SimulationState& state) {
  // Record 0 is searched too, and with repeated names the lowest record wins.
  const int body = system.FirstRecordNamed(s.VarCuer);
  // No match: the keys target body 0, the radius slot and an amount of 0, and the body text goes
  // back to its prompt.
  if (body < 0) {
    state.Cuerpoavariar = 0;
    state.Constanteavariar = slot::Radius;
    state.Cantidadavariar = 0;
    s.VarCuer = "Seleccione cuerpo";
    return;
  }
  state.Cuerpoavariar = static_cast<std::uint8_t>(body);
  // The word "Radio" chooses the radius; any other text is read by its first letter.
  if (s.VarConst == "Radio") {
    state.Constanteavariar = slot::Radius;
  } else {
    state.Constanteavariar = ConstantNamedBy(s.VarConst);
  }
  // RefusalOf has checked VarCant, so the read in NumberOf always finds a number.
  state.Cantidadavariar = NumberOf(s, &OptionSettings::VarCant);
}

// Whether a start can count the steps of these times in 64 bits.
bool HasStepCount(const RunSettings& r) {
  return StepCount(r.startTime, r.endTime, r.integrationStep).has_value();
}

InitialConditions InitialConditionsOf(const EditedSystem& system, const OptionSettings& s) {
  InitialConditions ic;
  // Only Xmin and Ymax of the view go here; Xmax and Ymin go to the expressions file.
  ic.settings = RunSettings{NumberOf(s, &OptionSettings::Tmin),   NumberOf(s, &OptionSettings::Tmax),
                            NumberOf(s, &OptionSettings::Te),     NumberOf(s, &OptionSettings::Lapsus),
                            NumberOf(s, &OptionSettings::Xmin),   NumberOf(s, &OptionSettings::Ymax),
                            NumberOf(s, &OptionSettings::Fot)};
  for (int i = 1; i <= system.Numerodecuerpos; ++i) {
    const DatosCuerpo& record = system.Cuerpos[static_cast<size_t>(i)];
    BodyRecord body;
    body.values = record.Valores;
    // Slot Zero is written as 0 whatever the record holds.
    body.values[slot::Zero] = 0;
    body.red = record.Colorrojo;
    body.green = record.Colorverde;
    body.blue = record.Colorazul;
    ic.bodies.push_back(body);
  }
  return ic;
}

Expressions ExpressionsOf(const EditedSystem& system, const OptionSettings& s) {
  Expressions e;
  e.generalX = s.ParteX;
  e.generalY = s.ParteY;
  e.interactionX = s.ParteXi;
  e.interactionY = s.ParteYi;
  e.generalZ = s.ParteZ;
  e.interactionZ = s.ParteZi;
  e.names = system.Names();
  e.rightEdge = NumberOf(s, &OptionSettings::Xmax);
  e.bottomEdge = NumberOf(s, &OptionSettings::Ymin);
  e.lawType = s.law;
  const int n = system.Numerodecuerpos;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) e.interactions.push_back(system.Interaccionan[i][j]);
  e.drawTrails = s.Trayectorias;
  e.centreOfMassTrail = s.Cmasas;
  e.euler = s.Euler;
  e.variedConstant = s.VarConst;
  e.variedBody = s.VarCuer;
  e.variedAmount = s.VarCant;
  e.walls = s.walls;
  e.contact = s.contact;
  e.frame = s.frame;
  // A frame body outside 1..N, such as one left after a delete, is written as 0.
  e.frameBody = s.frameBody >= 1 && s.frameBody <= n ? s.frameBody : 0;
  e.phasePlot = s.Fases;
  return e;
}

}  // namespace

std::string RefusalOf(const EditedSystem& system, const OptionSettings& s) {
  for (const NumberBox& box : kNumberBoxes)
    if (!BoxNumber(s, box.text)) return std::string("«") + box.caption + "» no es un número";
  if (!IsUsableScale(kPlotWidth, NumberOf(s, &OptionSettings::Xmin), NumberOf(s, &OptionSettings::Xmax)))
    return "El mínimo y el máximo valor de X han de ser distintos";
  if (!IsUsableScale(kPlotHeight, NumberOf(s, &OptionSettings::Ymin), NumberOf(s, &OptionSettings::Ymax)))
    return "El mínimo y el máximo valor de Y han de ser distintos";
  if (NumberOf(s, &OptionSettings::Te) == 0) return "El paso de integración no puede ser 0";
  if (NumberOf(s, &OptionSettings::Fot) == 0) return "Los fotogramas/segundo no pueden ser 0";
  // What the commit writes must be what a start can run.
  const InitialConditions written = InitialConditionsOf(system, s);
  if (const auto fault = RunFaultOf(written)) {
    // A colour fault names the body by its record; any other fault is reported as the
    // frames-per-second range.
    if (fault->kind == RunFault::Colour)
      return "El color del cuerpo «" + system.Cuerpos[static_cast<size_t>(fault->body)].Nombre + "» no es válido";
    // The limit is the largest float, since the frames per second are stored below as a float.
    const std::string limit = FormatSpanish(std::numeric_limits<float>::max());
    return "Los fotogramas/segundo han de estar entre -" + limit + " y " + limit;
  }
  // InitialConditionsOf always sets the settings, so the dereference holds.
  if (!HasStepCount(*written.settings))
    return "El momento final y el paso de integración dan demasiados pasos";
  return {};
}

CommitOutcome CommitOptions(EditedSystem& system, OptionSettings& s, SimulationState& state,
                            const std::filesystem::path& workDirectory) {
  CommitOutcome outcome;
  outcome.message = RefusalOf(system, s);
  // The result stays Refused, and neither the model nor the state has changed.
  if (!outcome.message.empty()) return outcome;

  // From here on the state changes even if compiling or writing fails later.
  state.Estacorriendo = false;
  const double xmin = NumberOf(s, &OptionSettings::Xmin), xmax = NumberOf(s, &OptionSettings::Xmax);
  const double ymin = NumberOf(s, &OptionSettings::Ymin), ymax = NumberOf(s, &OptionSettings::Ymax);
  // Midpoints of the view; for example, Xmin -2 and Xmax 6 give "Posición X = 2".
  outcome.centreX = "Posición X = " + FormatSpanish((xmin + xmax) / 2);
  outcome.centreY = "Posición Y = " + FormatSpanish((ymin + ymax) / 2);
  for (int i = 1; i <= system.Numerodecuerpos; ++i) {
    double& mass = system.Cuerpos[static_cast<size_t>(i)].Valores[slot::Mass];
    // The model itself is changed before the files are built, so the written file holds 1.
    if (mass == 0) mass = 1;
  }
  SetSwitches(s, state);
  // This may reset VarCuer to its prompt before ExpressionsOf reads it, so the written file holds
  // what the keys really target.
  SetKeyTarget(system, s, state);
  state.fotseg = static_cast<float>(NumberOf(s, &OptionSettings::Fot));

  // Set now so that every early return below reports a failure.
  outcome.result = CommitResult::Failed;
  SystemFiles files;
  for (const Stage& stage : kStages) {
    // Compiling touches no file; only a full set of six reaches WriteSystemFiles.
    const CompileOutcome compiled = CompileFormula(stage.component, s.*stage.text, s.law);
    if (!compiled.formula) {
      outcome.message = compiled.componentMessage;
      return outcome;
    }
    files.At(stage.file) = WriteCompiledFormula(*compiled.formula);
  }
  const auto expressions = WriteExpressions(ExpressionsOf(system, s));
  // Building the expressions text failing is reported as a write failure.
  if (!expressions) {
    outcome.message = kCommitWriteFailedMessage;
    outcome.unwritten = true;
    return outcome;
  }
  // Built again here, now with masses of 0 turned into 1.
  files.At(workfile::InitialConditions) = WriteInitialConditions(InitialConditionsOf(system, s));
  files.At(workfile::Expressions) = *expressions;
  if (!WriteSystemFiles(workDirectory, files)) {
    outcome.message = kCommitWriteFailedMessage;
    outcome.unwritten = true;
    return outcome;
  }

  // The interaction switches go to the main window cell by cell; cells
  // outside bodies 1..N keep their values.
  for (int i = 1; i <= system.Numerodecuerpos; ++i)
    for (int j = 1; j <= system.Numerodecuerpos; ++j) Interaccionar(state, i, j, system.Interaccionan[i][j]);

  // RefusalOf made sure these spans are nonzero and give finite scales; for example, X from -1 to
  // 1 gives 718 / 2 = 359 pixels per unit.
  state.Deltaxp = kPlotWidth / (xmax - xmin);
  state.Deltayp = kPlotHeight / (ymax - ymin);
  state.Equismin = xmin;
  state.Yymax = ymax;
  outcome.result = CommitResult::Succeeded;
  outcome.message = kCommitSuccessMessage;
  // The staged files move into the outcome; `files` is not used after this.
  outcome.written = std::move(files);
  return outcome;
}

}  // namespace velmora
