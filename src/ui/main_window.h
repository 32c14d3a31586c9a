#pragma once
#include <QMainWindow>

namespace velmora {

// The main window "Velmora": owns the simulation state, the plot and the menus.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace velmora
