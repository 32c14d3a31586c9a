// Feeds arbitrary bytes to the variable-control dialog's files. The input
// holds eight files separated by NUL bytes: the compiled formulas "datosx.dat",
// "datosy.dat", "datosix.dat", "datosiy.dat", then "variablecontrol",
// "Interaccion", "expresiones.dat" and the edited state "cond.dat". What
// loads is edited, tested for stability with both integrators and handed
// back; the hand-back must read as the values the dialog holds, and the
// fuzzed hand-back must apply or change nothing.

#include <cmath>
#include <memory>

#include "files/atomic_file.h"
#include "files/work_directory.h"
#include "fuzz_support.h"
#include "model/state.h"
#include "varcontrol/exchange.h"
#include "varcontrol/varcontrol_model.h"

namespace {

using namespace velmora;
using fuzz::Require;

constexpr const char* kFiles[] = {workfile::GeneralX,          workfile::GeneralY,     workfile::InteractionX,
                                  workfile::InteractionY,      workfile::VariableControl, workfile::InteractionSwitches,
                                  workfile::Expressions,       workfile::EditedState};
constexpr size_t kFileCount = std::size(kFiles);

void WriteInputFiles(const std::filesystem::path& dir, const std::vector<std::string_view>& files) {
  for (size_t k = 0; k < kFileCount; ++k) Require(WriteFileAtomic(dir / kFiles[k], files[k]));
}

void EditAndTest(VarcontrolModel& model) {
  model.ChooseBody(static_cast<int>(model.BodyNames().size()));
  for (const char* variable : {"x", "Vy", "Radio", "z", "A"}) {
    model.EditValue(model.ChooseVariable(variable));
    model.Test(false);
    model.Test(true);
  }
  model.ChooseVariable("y");
  model.EditValue("0,5");
  model.Test(true);
  model.Test(false);
}

bool AllFinite(const VarcontrolModel& model) {
  const SimulationState& s = model.Working();
  for (int i = 1; i <= s.Totalcuerpos; ++i)
    for (int slotCode = 1; slotCode <= slot::Last; ++slotCode) {
      const double v = slotCode <= 6 ? model.Respaldo(i, slotCode) : s.Constantes[i][slotCode];
      if (!std::isfinite(v)) return false;
    }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto files = fuzz::Files(fuzz::Text(data, size), kFileCount);
  const std::filesystem::path dir = fuzz::Scratch() / "varcontrol";
  std::filesystem::create_directory(dir);
  WriteInputFiles(dir, files);

  VarcontrolModel model;
  if (model.Load(dir)) {
    const int n = model.Working().Totalcuerpos;
    Require(n <= 50 && static_cast<int>(model.BodyNames().size()) == n);
    EditAndTest(model);
    // A value that a stability test has driven past the doubles is written
    // as "NaN" or "Infinity", which no reader takes: the hand-back is then
    // refused as a whole. Every finite hand-back reads back as written.
    const std::string handBack = model.EditedStateFileText();
    const auto rows = ReadEditedState(handBack, n);
    Require(rows.has_value() == AllFinite(model));
    if (rows) Require(EditedStateText(*rows) == handBack);
  }

  // The hand-back as the main window takes it, over a live system of as many
  // bodies as the variable-control file names (or none).
  auto live = std::make_unique<SimulationState>();
  const auto control = ReadVariableControl(files[4]);
  if (control) live->Totalcuerpos = static_cast<std::uint8_t>(control->Totalcuerpos);
  const auto before = live->Constantes;
  const bool applied = Cambiarvariables(*live, dir);
  if (!applied) Require(live->Constantes == before);
  Require(!std::filesystem::exists(dir / workfile::EditedState));
  return 0;
}
