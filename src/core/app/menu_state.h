#pragma once
// Which menus of the main window can be used, and what each toolbar button
// does. The window only mirrors this state into its menu bar; every command
// that changes a menu's Enabled switch goes through Apply.

#include <array>
#include <optional>
#include <string_view>

namespace velmora {

// The Enabled switches that commands change: the menus "&Archivo",
// "&Simulador" and "Si&mulación", and the item "Control de variables...".
struct MenuState {
  bool Archivo = true;
  bool Simulador = true;
  bool sii = true;  // "Si&mulación"
  bool Control = true;

  bool operator==(const MenuState&) const = default;
};

enum class MenuEvent {
  Startup,             // the main window's load
  MenuNew,             // "&Nuevo"
  OpenDialogReturned,  // "&Abrir...": its file dialog returned a file
  CommitSucceeded,     // the options commit compiled all six components
  CommitFailed,        // the options commit stopped at a failing component
  RunStarted,          // any start command
  Pause,
  Resume,
  RunEnded,
};

// The state after `event`; items the event does not name keep their value.
MenuState Apply(MenuState state, MenuEvent event);

// The internal commands that the toolbar buttons press.
enum class ToolbarCommand {
  Nuevosistemac,
  Abrirc,
  Guardarc,
  Propiedadesc,
  Propiedades3Dc,
  Play2Dc,
  Play3Dc,
  TRay2d,
  Tray3d,
  Varcontrolc,
};

struct ToolbarButton {
  std::string_view tag;
  std::string_view tooltip;  // UTF-8
  ToolbarCommand command;
  bool needsSimulador;  // pressed only while "&Simulador" is enabled
  bool needsControl;    // ... and "Control de variables..." too
  bool gapBefore;       // a narrow empty placeholder precedes the button
};

// The buttons from left to right.
extern const std::array<ToolbarButton, 10> kToolbarButtons;

// The command a click on the button tagged `tag` presses: none while a run is
// active, none when the button's menu condition does not hold, none for an
// unknown tag.
std::optional<ToolbarCommand> DispatchToolbar(std::string_view tag, bool Estacorriendo, const MenuState& menus);

}  // namespace velmora
