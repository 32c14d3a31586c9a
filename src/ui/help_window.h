#pragma once
// The program's help: a Spanish page shipped with the program, shown in its
// own window. F1 and "&Temas de Ayuda..." open it.

#include <QWidget>

namespace velmora {

// Shows the help window, creating it on first use, and brings it to the
// front. It opens over `from`'s window so that it can be read while a dialog
// is open.
void ShowHelp(QWidget* from);

}  // namespace velmora
