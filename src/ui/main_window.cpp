#include "main_window.h"

namespace velmora {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Velmora. Un Universo en tu PC."));
  resize(800, 600);
}

}  // namespace velmora
