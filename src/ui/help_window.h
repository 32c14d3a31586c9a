#pragma once
// The program's help: a Spanish page shipped with the program, shown in its
// own window. F1 and "&Temas de Ayuda..." open it.

#include <QWidget>

namespace velmora {

// Shows the help window, creating it on first use, and brings it to the
// front. It opens over `from`'s window so that it can be read while a dialog
// is open.
void ShowHelp(QWidget* from);

// Makes F1 open the help in every window of the program. The menu's F1 only
// reaches an enabled main window that no modal dialog blocks; this catches the
// key everywhere else: in a modal dialog, and in the 3D settings while they
// keep the main window disabled. Lives as long as `mainWindow`.
void OpenHelpWithF1Everywhere(QWidget* mainWindow);

}  // namespace velmora
