#pragma once
// The settings of the options dialog as its controls hold them (number boxes
// as typed, in the user's form), the rules of the law-type buttons, and the
// loading of a system from the initial-conditions and expressions files.

#include <optional>
#include <string>
#include <vector>

#include "editor/edited_system.h"
#include "editor/shown_number.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "formula/operation.h"

namespace velmora {

struct SimulationState;

struct OptionSettings;

// A number box's text member of OptionSettings.
using NumberBoxText = std::string OptionSettings::*;

// A value the loading put in a number box.
struct ShownSetting {
  NumberBoxText box = nullptr;
  ShownNumber number;
};

// Initial values are the dialog's design values.
struct OptionSettings {
  // Formula components; ParteZ and ParteZi are edited in the z-components dialog.
  std::string ParteX = "0", ParteY = "0", ParteZ = "0", ParteXi = "0", ParteYi = "0", ParteZi = "0";
  LawType law = kAccelerations;

  std::string Tmin = "0", Tmax = "1", Te = "0,1", Lapsus = "0,1", Fot = "10";
  std::string Xmin = "-1", Xmax = "1", Ymin = "-1", Ymax = "1";
  ReferenceFrame frame = ReferenceFrame::Inertial;
  int frameBody = 0;  // the body chosen in the frame-body list, 0 for none

  bool Trayectorias = true;  // else "Dibujar los cuerpos"
  bool Cmasas = false;
  bool Fases = false;
  bool Euler = true;  // else Runge-Kutta
  std::string VarConst = "A", VarCuer = "Seleccione cuerpo", VarCant = "0";
  WallSwitches walls;
  ContactMode contact = ContactMode::Tunnel;

  // The values the loading showed in the number boxes; none for a box that
  // shows its design text.
  std::vector<ShownSetting> shown;
};

// The number a box stands for: the value shown in it while its text is still
// the text shown (every digit kept), else the number its text reads as; none
// for a text that is no number.
std::optional<double> BoxNumber(const OptionSettings& settings, NumberBoxText box);

// What choosing a law type sets: the velocity and trajectory laws choose the
// tunnel effect and clear the walls; the trajectory law also chooses Euler.
void ApplyLawType(OptionSettings& settings, LawType law);

// The loading of the dialog at its creation. Clears the main window's walls
// and phase-plot switch; then, when the initial-conditions file reads whole,
// takes the system from both files. A file with 0 bodies gives no more than
// the count (the other settings keep their design values, the records their
// names and colours); a file that does not read whole or that a start could
// not run (see RunFaultOf), or an expressions file that does not read whole,
// changes nothing. Sets the main window's frame body.
// `settings` must hold the design values.
void LoadOptions(EditedSystem& system, OptionSettings& settings, const std::optional<InitialConditions>& conditions,
                 const std::optional<Expressions>& expressions, SimulationState& state);

// The text of the real-duration box: Lapsus x ((Tmax - Tmin) / Te) in the
// user's form, or "Datos incorrectos" when it cannot be computed.
std::string RealDurationText(const OptionSettings& settings);

}  // namespace velmora
