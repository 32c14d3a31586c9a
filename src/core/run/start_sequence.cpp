/*
 * Loads a run from the work folder into the simulation state and derives the quantities a run
 * needs. ReadRunFiles reads every formula file and the initial conditions into a RunFiles, and
 * gives nothing if any of them fails, so the state is not touched until all of them have been
 * read. ApplyRunFiles then writes that RunFiles into the state. A 3D start also calls
 * ApplyRunFiles3D, which relies on the masses, Masatotal and body rows that ApplyRunFiles has
 * already set. StepsPerFrame and TimerIntervalMs turn the frame rate and the real time per step
 * into run counts.
 */
#include "run/start_sequence.h"

#include <algorithm>
#include <cmath>

#include "app/key_handler.h"
#include "app/live_state_commands.h"
#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "model/reference_frame.h"
#include "numeric/checked.h"
#include "view/frame2d.h"
#include "view/frame3d.h"

namespace velmora {
namespace {

// One compiled formula file: its index in RunFiles::formulas, its name in the work folder, and
// whether only a 3D start reads it.
struct FormulaFile {
  FormulaPart part;
  const char* name;
  bool threeDOnly;
};

// The reading order: the law type of the last file read is the one that counts.
constexpr FormulaFile kFormulaFiles[] = {
    {FormulaPart::GeneralX, workfile::GeneralX, false},
    {FormulaPart::GeneralY, workfile::GeneralY, false},
    {FormulaPart::GeneralZ, workfile::GeneralZ, true},
    {FormulaPart::InteractionX, workfile::InteractionX, false},
    {FormulaPart::InteractionY, workfile::InteractionY, false},
    {FormulaPart::InteractionZ, workfile::InteractionZ, true},
};

}  // namespace

std::optional<RunFiles> ReadRunFiles(const std::filesystem::path& dir, bool threeD) {
  RunFiles files;
  for (const FormulaFile& f : kFormulaFiles) {
    if (f.threeDOnly && !threeD) continue;
    const auto text = ReadWorkFile(dir / f.name);
    // The first file that is missing or corrupt drops everything read so far, so a partial
    // RunFiles never comes out.
    if (!text) return std::nullopt;
    auto formula = ReadCompiledFormula(*text);
    if (!formula) return std::nullopt;
    // Each file read overwrites lawType, so in a 3D start the interaction z file decides it.
    files.lawType = formula->lawType;
    files.formulas[static_cast<size_t>(f.part)] = std::move(*formula);
  }
  const auto conditionsText = ReadWorkFile(dir / workfile::InitialConditions);
  auto conditions = conditionsText ? RunnableInitialConditions(*conditionsText) : std::nullopt;
  if (!conditions) return std::nullopt;
  files.conditions = std::move(*conditions);
  return files;
}

float StepsPerFrame(float framesPerSecond, double Tiemporeal) {
  if (framesPerSecond == 0) return 1;
  const float a = static_cast<float>(1.0 / framesPerSecond);
  const float b = static_cast<float>(Tiemporeal);
  // The negated test also sends a NaN to 1. Example: fotseg 25 and Tiemporeal 0.1 give a = 0.04 <
  // 0.1, so the result is 1.
  if (!(a >= b)) return 1;
  // Example: fotseg 25 and Tiemporeal 0.001 give (1000) / 25 = 40 steps per frame.
  const float steps = static_cast<float>((1 / Tiemporeal) / framesPerSecond);
  if (!std::isfinite(steps) || steps < 1) return 1;
  return std::min(steps, kMostStepsPerFrame);
}

int TimerIntervalMs(double Tiemporeal) {
  // Example: 0.0125 s gives 12.5, which rounds to 12 because halves go to even; a NaN or a
  // negative value fails the test below and gives 0.
  const double ms = RoundHalfEven(Tiemporeal * 1000);
  if (!(ms > 0)) return 0;
  return CheckedConvert<int>(ms).value_or(kLongestTimerInterval);
}

void ApplyRunFiles(SimulationState& s, const RunFiles& files) {
  s.Escalax = s.Deltaxp;
  s.Escalay = s.Deltayp;
  for (const FormulaFile& f : kFormulaFiles)
    if (const auto& formula = files.formulas[static_cast<size_t>(f.part)]) s.SetFormula(f.part, *formula);
  s.Tipodeley = static_cast<std::uint8_t>(files.lawType);
  ApplyRunConditions(s, files.conditions);
  RecomputeMasses(s);
  s.Contadorfotogramas = 0;
  s.Pasoactual = 0;
  // fotseg holds frames per second before this line and steps per frame after it.
  s.fotseg = StepsPerFrame(s.fotseg, s.Tiemporeal);
  for (int i = 1; i <= s.Totalcuerpos; ++i) SetDiscRadius(s, i);
  CentreOfMass(s);
  if (MovingFrameChosen(s)) PlaceOrigin(s, MovingFrameOf(s));
}

void ApplyRunFiles3D(SimulationState& s, double focal) {
  s.Zcm = 0;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    const BodyRow& b = s.Constantes[static_cast<size_t>(i)];
    AssignSingle(s.Radiofocal[i], b[slot::Radius] * focal);
    s.Radiopixel[i] = 3;
    s.Zcm = b[slot::Mass] * b[slot::Z] + s.Zcm;
  }
  // With a total mass of zero, Zcm keeps the unweighted sum of mass times z.
  if (s.Masatotal != 0) s.Zcm = s.Zcm / s.Masatotal;
  ResetDrawingOrder(s);
}

}  // namespace velmora
