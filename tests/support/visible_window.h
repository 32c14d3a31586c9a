#pragma once
// Finds a window the program shows on its own (a message window, a dialog).

#include <QApplication>
#include <QWidget>

namespace velmora::fixtures {

// The visible top-level window of that name, or none.
inline QWidget* Visible(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

}  // namespace velmora::fixtures
