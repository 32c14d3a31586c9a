#pragma once
// The variable-control dialog `Varcontrol` without its window: its own copy
// of the paused system (body values, the compiled 2D laws, the interaction
// switches, the start time and the step), the backup `Respaldo` of x, y, vx,
// vy, ax, ay that the hand-back returns, the body names, and the chosen body
// and variable, which carry over from one opening to the next.
//
// The stability test moves the working values but never `Respaldo`: after a
// test, x, y, vx and vy go back as they were unless they are shown or typed.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shown_number.h"
#include "model/state.h"
#include "varcontrol/stability_test.h"

namespace velmora {

class VarcontrolModel {
 public:
  // The items of the variable list, in their order.
  static constexpr int kVariableItemCount = 30;
  static const std::array<const char*, kVariableItemCount> kVariableItems;

  VarcontrolModel();

  // The load of each opening, from the work files of `dir`: the compiled
  // general and interaction formulas for x and y (the law type is that of
  // the interaction y file), "variablecontrol", "Interaccion" (every item
  // but "0" switches a pair on) and the body names of "expresiones.dat".
  // Every body's time becomes the start time. The files are read whole
  // first: when any is missing, short or corrupt nothing changes and the
  // result is false. "variablecontrol" is deleted in either case.
  bool Load(const std::filesystem::path& dir);

  // Names of bodies 1..N, in body order.
  const std::vector<std::string>& BodyNames() const { return names_; }

  // Body `number` (1..N, its place in the list) becomes the chosen body:
  // bodies may share a name. Any other number chooses nothing.
  void ChooseBody(int number);
  // Sets the chosen variable by its item text and returns the text of its
  // value (Spanish form, at most 15 significant digits). The caller shows it
  // and hands it to EditValue, as typing would.
  std::string ChooseVariable(std::string_view item);
  // The change of the value box: a number ("," or "." as decimal separator)
  // goes into the chosen slot of the chosen body, and for x, y, vx, vy also
  // into `Respaldo`. While the text is the one shown for that body and
  // variable, the number is the value shown, every digit kept. Anything else
  // stores nothing; false then.
  bool EditValue(std::string_view text);

  // The text of "cond.dat": per body slots 1..6 from `Respaldo`, 7..61 from
  // the working values.
  std::string EditedStateFileText() const;

  // "Test de estabilidad" with the run's integrator; the result text, none
  // when the test was abandoned.
  std::optional<std::string> Test(bool rk);

  int Cuerpoelegido() const { return cuerpoelegido_; }
  int Variableelegida() const { return variableelegida_; }
  // The slot of the chosen variable.
  int ChosenSlot() const { return variableelegida_ + slot::FirstConstant; }

  SimulationState& Working() { return *state_; }
  const SimulationState& Working() const { return *state_; }
  double Respaldo(int body, int slotCode) const { return respaldo_[body][slotCode]; }

 private:
  std::unique_ptr<SimulationState> state_;
  PerBody<std::array<double, 7>> respaldo_{};
  std::vector<std::string> names_;
  FullStepPositions fullStep_;
  int cuerpoelegido_ = 0;
  int variableelegida_ = 0;
  // What the value box last showed, and for which body and slot.
  struct Shown {
    ShownNumber number;
    int body = -1, slotCode = -1;
  } shown_;
};

}  // namespace velmora
