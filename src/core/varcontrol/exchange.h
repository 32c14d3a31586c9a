#pragma once
// The exchange of the live state with the variable-control dialog while a run
// is paused. The main window and the dialog share no memory:
//  - the opening writes the variable-control file "variablecontrol" (the
//    layout of the initial-conditions file, with three empty items where
//    that file holds a body's colour) and the interaction-switch file
//    "Interaccion";
//  - the dialog hands its values back in the edited-state file "cond.dat":
//    slots 1..61 of every body, 61 N items, no header;
//  - `Cambiarvariables` reads that file into the live body table (every
//    body keeps its time), recomputes the total mass, the 2D disc radii and
//    the centre of mass, and deletes it.
// Every file is read whole and validated before anything is applied.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"

namespace velmora {

// The text of "variablecontrol": N, Tinicial, Tfinal, Deltat, Tiemporeal,
// Esquinax, Esquinay, fotseg, then per body slots 1..61 and three empty items.
std::string VariableControlText(const SimulationState& s);

// Whether every value that "variablecontrol" carries is finite. The dialog
// does not open on a state that a run has blown up; the error window says why.
bool VariableControlValuesAreFinite(const SimulationState& s);
inline constexpr const char* kVariableControlNotFiniteMessage =
    "Control de variables cancelado: hay valores infinitos o indefinidos.";

// The opening's files: "variablecontrol" and "Interaccion" of `dir`, each
// written atomically. False when either cannot be written.
bool WriteVariableControlFiles(const std::filesystem::path& dir, const SimulationState& s);

// What the dialog takes of "variablecontrol".
struct VariableControlData {
  int Totalcuerpos = 0;
  double Tinicial = 0;
  double Deltat = 0;
  std::vector<BodyRow> bodies;  // slots 1..61 of bodies 1..N; slot 0 is 0
};

// Nothing when the body count is not a whole number 0..50, an item is
// missing or a number does not read.
std::optional<VariableControlData> ReadVariableControl(std::string_view text);

// The text of "cond.dat" from the rows of bodies 1..N (slots 1..61 each).
std::string EditedStateText(const std::vector<BodyRow>& bodies);

// Slots 1..61 of `bodyCount` bodies; nothing when the file is short or an
// item is no number. Items after the last body are not read.
std::optional<std::vector<BodyRow>> ReadEditedState(std::string_view text, int bodyCount);

// Takes the edited values into the live state: every slot 1..61 of bodies
// 1..N except the time (53); then Masatotal, Radiopixel (the 2D rule
// Int((Escalay + Escalax) x radius / 2), whatever the view) and Xcm, Ycm
// (the sums alone when the total mass is 0). A radius whose pixel radius is
// not a finite single keeps its previous Radiopixel.
void ApplyEditedState(SimulationState& s, const std::vector<BodyRow>& bodies);

// Applies the text of "cond.dat" when it is whole; false (nothing changed)
// otherwise.
bool TakeEditedState(SimulationState& s, std::string_view text);

// `Cambiarvariables`: reads "cond.dat" of `dir`, applies it when it is whole
// and deletes it. A missing, short or corrupt file changes nothing in the
// state; false then.
bool Cambiarvariables(SimulationState& s, const std::filesystem::path& dir);

}  // namespace velmora
