/*
 * Loads the dialog's own copy of a paused system from the work directory, lets the user pick a
 * body and a variable, edits that value, and writes the edited state back as text. ReadLoadFiles
 * parses every file into a LoadedFiles before Load touches the state, so a failed read leaves the
 * model as it was. `respaldo_` takes slots 1..6 at load and on each edit, and EditedStateFileText
 * takes those slots from it rather than from the working values that Test moves. ChooseVariable
 * records in `shown_` what it showed, so EditValue can keep that number's full precision.
 */
#include "varcontrol/varcontrol_model.h"

#include <optional>
#include <system_error>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/text_encoding.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "varcontrol/exchange.h"

namespace velmora {
namespace {

// The expressions file holds these items before the N body names; ReadLoadFiles reads past them.
constexpr int kFormulaTexts = 6;  // the first items of the expressions file

// The dialog's variable codes: the slot minus 30, list item by list item.
constexpr std::array<int, VarcontrolModel::kVariableItemCount> kVariableCodes = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, 20, 21, 22, 27, -29, -28, -27, -26, 28, 29};

// Everything a load reads, before any of it is applied.
struct LoadedFiles {
  std::array<CompiledFormula, 4> formulas;
  int lawType = 0;
  VariableControlData control;
  std::vector<bool> switches;  // N x N, row by row
  std::vector<std::string> names;
};

// The order fixes each part's index in LoadedFiles::formulas, and Load hands the parts to the
// state in the same order.
constexpr std::array<std::pair<FormulaPart, const char*>, 4> kFormulaFiles = {{
    {FormulaPart::GeneralX, workfile::GeneralX},
    {FormulaPart::GeneralY, workfile::GeneralY},
    {FormulaPart::InteractionX, workfile::InteractionX},
    {FormulaPart::InteractionY, workfile::InteractionY},
}};

std::optional<LoadedFiles> ReadLoadFiles(const std::filesystem::path& dir) {
  LoadedFiles files;
  for (size_t k = 0; k < kFormulaFiles.size(); ++k) {
    const auto text = ReadWorkFile(dir / kFormulaFiles[k].second);
    if (!text) return std::nullopt;
    auto formula = ReadCompiledFormula(*text);
    if (!formula) return std::nullopt;
    // Each file overwrites the law type, so the last one read, the interaction y file, decides it.
    files.lawType = formula->lawType;
    files.formulas[k] = std::move(*formula);
  }
  const auto controlText = ReadWorkFile(dir / workfile::VariableControl);
  if (!controlText) return std::nullopt;
  auto control = ReadVariableControl(*controlText);
  if (!control) return std::nullopt;
  files.control = std::move(*control);
  // The body count read from the control file sets how many switch items and names must follow.
  const int n = files.control.Totalcuerpos;

  const auto switchText = ReadWorkFile(dir / workfile::InteractionSwitches);
  if (!switchText) return std::nullopt;
  ItemReader switches(*switchText);
  // The switch file needs at least n*n items, read row by row; any extra items are ignored. For n
  // = 3 that is 9 items.
  for (int k = 0; k < n * n; ++k) {
    const auto item = switches.Next();
    if (!item) return std::nullopt;
    // Any item other than "0" switches the pair on.
    files.switches.push_back(*item != "0");
  }

  const auto expressionsText = ReadWorkFile(dir / workfile::Expressions);
  if (!expressionsText) return std::nullopt;
  ItemReader expressions(*expressionsText);
  // Reads 6 + n items and keeps only those after the formula texts: for n = 2, items 0..5 are
  // skipped and items 6 and 7 become the names.
  for (int k = 0; k < kFormulaTexts + n; ++k) {
    const auto item = expressions.Next();
    if (!item) return std::nullopt;
    if (k >= kFormulaTexts) files.names.push_back(Windows1252ToUtf8(*item));
  }
  return files;
}

}  // namespace

const std::array<const char*, VarcontrolModel::kVariableItemCount> VarcontrolModel::kVariableItems = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "Radio", "x", "y", "Vx", "Vy", "z", "Vz"};

VarcontrolModel::VarcontrolModel() : state_(std::make_unique<SimulationState>()) {}

bool VarcontrolModel::Load(const std::filesystem::path& dir) {
  auto files = ReadLoadFiles(dir);
  std::error_code ignored;
  // The control file is removed before the read result is checked, so it goes on success and on
  // failure alike; a removal error is ignored.
  std::filesystem::remove(dir / workfile::VariableControl, ignored);
  if (!files) return false;

  SimulationState& s = *state_;
  for (size_t k = 0; k < kFormulaFiles.size(); ++k) s.SetFormula(kFormulaFiles[k].first, std::move(files->formulas[k]));
  s.Tipodeley = static_cast<std::uint8_t>(files->lawType);
  const int n = files->control.Totalcuerpos;
  s.Totalcuerpos = static_cast<std::uint8_t>(n);
  s.Tinicial = files->control.Tinicial;
  s.Deltat = files->control.Deltat;
  // The tables are cleared, so no entry for a body beyond the new N is kept from an earlier load.
  s.Interacciones = {};
  s.Distancia = {};
  s.Distanciax = {};
  s.Distanciay = {};
  for (int i = 1; i <= n; ++i) {
    const BodyRow& row = files->control.bodies[static_cast<size_t>(i - 1)];
    for (int slotCode = 1; slotCode <= slot::Last; ++slotCode) s.Constantes[i][slotCode] = row[static_cast<size_t>(slotCode)];
    // The backup takes the loaded slots 1..6, the values the hand-back returns unless they are
    // edited.
    for (int slotCode = 1; slotCode <= 6; ++slotCode) respaldo_[i][slotCode] = row[static_cast<size_t>(slotCode)];
    // Row-major index: with n = 3, body 2 and body 1 read item (2-1)*3 + (1-1) = 3.
    for (int j = 1; j <= n; ++j) s.Interacciones[i][j] = files->switches[static_cast<size_t>((i - 1) * n + (j - 1))];
    // Overrides whatever time the control file gave this body.
    s.Constantes[i][slot::T] = s.Tinicial;
  }
  s.Derivadax = {};
  s.Derivaday = {};
  names_ = std::move(files->names);
  return true;
}

void VarcontrolModel::ChooseBody(int number) {
  // A number outside 1..N leaves the previous choice as it was; N is the count of loaded names.
  if (number >= 1 && number <= static_cast<int>(names_.size())) cuerpoelegido_ = number;
}

std::string VarcontrolModel::ChooseVariable(std::string_view item) {
  for (int k = 0; k < kVariableItemCount; ++k)
    if (item == kVariableItems[static_cast<size_t>(k)]) {
      // An item that matches no entry keeps the previous variable, but its value is still shown
      // and recorded below.
      variableelegida_ = kVariableCodes[static_cast<size_t>(k)];
      break;
    }
  // The body and the slot are kept with the text, so EditValue can tell whether it is still
  // editing this same value.
  shown_ = {ShowNumber(state_->Constantes[cuerpoelegido_][ChosenSlot()]), cuerpoelegido_, ChosenSlot()};
  return shown_.number.text;
}

bool VarcontrolModel::EditValue(std::string_view text) {
  const int slotCode = ChosenSlot();
  // After a change of body or variable the recorded number no longer applies, and the text is
  // parsed on its own.
  const bool shownHere = shown_.body == cuerpoelegido_ && shown_.slotCode == slotCode;
  const auto value = NumberInBox(text, shownHere ? &shown_.number : nullptr);
  if (!value) return false;
  state_->Constantes[cuerpoelegido_][slotCode] = *value;
  // Keeps the backup in step, so the edit also reaches the state file text.
  if (slotCode >= 1 && slotCode <= 6) respaldo_[cuerpoelegido_][slotCode] = *value;
  return true;
}

std::string VarcontrolModel::EditedStateFileText() const {
  std::vector<BodyRow> rows(state_->Totalcuerpos);
  for (int i = 1; i <= state_->Totalcuerpos; ++i) {
    BodyRow& row = rows[static_cast<size_t>(i - 1)];
    row = state_->Constantes[i];
    // Slots 1..6 come from the backup, so positions and velocities moved by a stability test do
    // not reach the file.
    for (int slotCode = 1; slotCode <= 6; ++slotCode) row[static_cast<size_t>(slotCode)] = respaldo_[i][slotCode];
  }
  return EditedStateText(rows);
}

// `fullStep_` is a member, so what the test stores in it lasts from one call to the next.
std::optional<std::string> VarcontrolModel::Test(bool rk) { return StabilityTest(*state_, rk, fullStep_); }

}  // namespace velmora
