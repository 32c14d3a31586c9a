/*
 * Serialises the live state into the text the variable-control dialog reads, parses that text and
 * the dialog's edited rows back, and applies the edited rows to the live state. Writing goes
 * through ItemWriter and reading through ItemReader, item by item in the same order: the header,
 * then slots 1..slot::Last of each body. Only the variable-control layout adds three empty items
 * per body. Each parser fills a fresh result and returns nothing at the first short or bad item,
 * so ApplyEditedState only ever receives whole input.
 */
#include "varcontrol/exchange.h"

#include <algorithm>
#include <cmath>

#include "files/atomic_file.h"
#include "files/interaction_switches.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

constexpr int kEmptyItemsPerBody = 3;  // where the initial-conditions file holds a colour

// Reads slots 1..61 of one body; false at the first missing or bad item.
bool ReadBodySlots(ItemReader& in, BodyRow& row) {
  // The row is cleared first so that slot 0 is 0 and a failed read leaves none of the caller's
  // earlier values.
  row = {};
  for (int s = 1; s <= slot::Last; ++s) {
    const auto v = in.NextNumber();
    if (!v) return false;
    row[static_cast<size_t>(s)] = *v;
  }
  return true;
}

}  // namespace

std::string VariableControlText(const SimulationState& s) {
  ItemWriter out;
  out.Integer(s.Totalcuerpos);
  out.Number(s.Tinicial);
  out.Number(s.Tfinal);
  out.Number(s.Deltat);
  out.Number(s.Tiemporeal);
  out.Number(s.Esquinax);
  out.Number(s.Esquinay);
  // fotseg is written with the single-precision formatter rather than as a double.
  out.Bare(FormatInvariantSingle(s.fotseg));
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    for (int slotCode = 1; slotCode <= slot::Last; ++slotCode) out.Number(s.Constantes[i][slotCode]);
    // The three empty items keep each body's item count equal to that of the initial-conditions
    // file.
    for (int k = 0; k < kEmptyItemsPerBody; ++k) out.Bare("");
  }
  return out.Text();
}

bool VariableControlValuesAreFinite(const SimulationState& s) {
  const double settings[] = {s.Tinicial, s.Tfinal, s.Deltat, s.Tiemporeal, s.Esquinax, s.Esquinay, s.fotseg};
  if (!std::all_of(std::begin(settings), std::end(settings), [](double v) { return std::isfinite(v); })) return false;
  for (int i = 1; i <= s.Totalcuerpos; ++i)
    for (int slotCode = 1; slotCode <= slot::Last; ++slotCode)
      if (!std::isfinite(s.Constantes[i][slotCode])) return false;
  return true;
}

bool WriteVariableControlFiles(const std::filesystem::path& dir, const SimulationState& s) {
  const bool control = WriteWorkFile(dir / workfile::VariableControl, VariableControlText(s));
  const bool switches = WriteWorkFile(dir / workfile::InteractionSwitches, InteractionSwitchText(s));
  return control && switches;
}

std::optional<VariableControlData> ReadVariableControl(std::string_view text) {
  ItemReader in(text);
  VariableControlData data;
  const auto count = in.NextNumber();
  // The count must be a whole number in 0..kMaxBodies; a value such as 2.5 or -1 rejects the whole
  // text.
  if (!count || *count != std::floor(*count) || *count < 0 || *count > kMaxBodies) return std::nullopt;
  data.Totalcuerpos = static_cast<int>(*count);
  double header[7];
  for (double& item : header) {
    const auto v = in.NextNumber();
    if (!v) return std::nullopt;
    item = *v;
  }
  // Of the seven header items only the first (Tinicial) and the third (Deltat) are kept; the
  // others are read only to stay in step.
  data.Tinicial = header[0];
  data.Deltat = header[2];
  data.bodies.resize(static_cast<size_t>(data.Totalcuerpos));
  for (BodyRow& row : data.bodies) {
    if (!ReadBodySlots(in, row)) return std::nullopt;
    // The empty items are consumed with Next, not NextNumber, so they only need to be present.
    for (int k = 0; k < kEmptyItemsPerBody; ++k)
      if (!in.Next()) return std::nullopt;
  }
  return data;
}

std::string EditedStateText(const std::vector<BodyRow>& bodies) {
  ItemWriter out;
  for (const BodyRow& row : bodies)
    for (int s = 1; s <= slot::Last; ++s) out.Number(row[static_cast<size_t>(s)]);
  return out.Text();
}

std::optional<std::vector<BodyRow>> ReadEditedState(std::string_view text, int bodyCount) {
  ItemReader in(text);
  // Exactly bodyCount rows are read, and any items after them are ignored.
  std::vector<BodyRow> bodies(static_cast<size_t>(bodyCount));
  for (BodyRow& row : bodies)
    if (!ReadBodySlots(in, row)) return std::nullopt;
  return bodies;
}

void ApplyEditedState(SimulationState& s, const std::vector<BodyRow>& bodies) {
  // Only bodies present in both the state and the vector are overwritten.
  const int n = std::min<int>(s.Totalcuerpos, static_cast<int>(bodies.size()));
  for (int i = 1; i <= n; ++i) {
    const BodyRow& edited = bodies[static_cast<size_t>(i - 1)];
    for (int slotCode = 1; slotCode <= slot::Last; ++slotCode)
      if (slotCode != slot::T) s.Constantes[i][slotCode] = edited[static_cast<size_t>(slotCode)];
  }
  // The mass total and the disc radii are recomputed over all bodies after the copy, since they
  // depend on the edited masses and radii. CentreOfMass runs last, once Masatotal is final.
  s.Masatotal = 0;
  for (int i = 1; i <= s.Totalcuerpos; ++i) {
    s.Masatotal = s.Masatotal + s.Constantes[i][slot::Mass];
    SetDiscRadius(s, i);
  }
  CentreOfMass(s);
}

bool TakeEditedState(SimulationState& s, std::string_view text) {
  const auto bodies = ReadEditedState(text, s.Totalcuerpos);
  if (bodies) ApplyEditedState(s, *bodies);
  return bodies.has_value();
}

bool Cambiarvariables(SimulationState& s, const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / workfile::EditedState;
  const auto text = ReadWorkFile(file);
  // If the file cannot be read, it is never parsed.
  const bool taken = text && TakeEditedState(s, *text);
  // The file is removed whether or not it was taken, so a bad file is not read again.
  RemoveWorkFile(file);
  return taken;
}

}  // namespace velmora
