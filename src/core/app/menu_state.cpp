/*
 * Turns main-window events into the Enabled switches of the menus, and decides which toolbar
 * clicks press a command. Apply takes the state by value and returns the changed copy, so a caller
 * must store the result. DispatchToolbar then reads that state, with the running flag and the
 * button table, to pick a command.
 */
#include "app/menu_state.h"

namespace velmora {

MenuState Apply(MenuState s, MenuEvent event) {
  switch (event) {
    case MenuEvent::Startup:
      s.sii = false;
      s.Simulador = false;
      break;
    case MenuEvent::MenuNew:
    // A new system and an open both enable "&Simulador" and "Si&mulación"; "&Archivo" and "Control
    // de variables..." keep their values.
    case MenuEvent::OpenDialogReturned:
      s.Simulador = true;
      s.sii = true;
      break;
    case MenuEvent::CommitSucceeded:
      s.Simulador = true;
      s.Control = false;
      break;
    case MenuEvent::CommitFailed:
      s.Control = false;
      break;
    case MenuEvent::RunStarted:
    case MenuEvent::Resume:
      // Start and resume clear all four switches, and a pause sets all four.
      s.Archivo = s.Simulador = s.sii = s.Control = false;
      break;
    case MenuEvent::Pause:
      s.Archivo = s.Simulador = s.sii = s.Control = true;
      break;
    // Unlike a pause, the end of a run leaves "Control de variables..." off.
    case MenuEvent::RunEnded:
      s.Archivo = s.Simulador = s.sii = true;
      s.Control = false;
      break;
  }
  return s;
}

const std::array<ToolbarButton, 10> kToolbarButtons{{
    {"Newsistem", "Crear un nuevo sistema de cuerpos", ToolbarCommand::Nuevosistemac, false, false, true},
    {"Opensistem", "Abrir un Sistema Físico Vlm", ToolbarCommand::Abrirc, false, false, false},
    {"Savesistem", "Guardar el Sistema actual", ToolbarCommand::Guardarc, true, false, false},
    {"Properties", "Muestra las propiedades del Sistema 2D actual", ToolbarCommand::Propiedadesc, true, false, true},
    {"Properties3d", "Muestra las propiedades del sistema 3D actual", ToolbarCommand::Propiedades3Dc, true, false,
     false},
    {"Play2d", "Inicia la simulación en 2D", ToolbarCommand::Play2Dc, true, false, true},
    {"Play3d", "Inicia la simulación en 3D", ToolbarCommand::Play3Dc, true, false, false},
    {"Tray2dsintempo", "Trayectoria en 2D sin temporizador", ToolbarCommand::TRay2d, true, false, true},
    {"Tray3dsintempo", "Trayectoria sin temporizador en 3D", ToolbarCommand::Tray3d, true, false, false},
    {"Variablecontrol", "Edición de Variables y Control de Error", ToolbarCommand::Varcontrolc, true, true, true},
}};

// For example, with Simulador on and Control off, "Variablecontrol" gives nothing, while "Play2d"
// gives Play2Dc. While a run is active, no tag is looked up at all.
std::optional<ToolbarCommand> DispatchToolbar(std::string_view tag, bool Estacorriendo, const MenuState& menus) {
  if (Estacorriendo) return std::nullopt;
  for (const ToolbarButton& b : kToolbarButtons) {
    // Tags must match exactly, and the first matching button decides.
    if (b.tag != tag) continue;
    if (b.needsSimulador && !menus.Simulador) return std::nullopt;
    if (b.needsControl && !menus.Control) return std::nullopt;
    return b.command;
  }
  return std::nullopt;
}

}  // namespace velmora
