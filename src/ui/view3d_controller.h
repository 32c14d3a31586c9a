#pragma once
// The 3D view of the main window: the 3D view settings dialog `Formadever`
// (created at its first showing, then only hidden and kept), the camera its
// acceptance builds, and the 3D axes. Installs the main window's hook
// `showFormadever`.

#include <QObject>
#include <QPointer>

#include "file_chooser.h"
#include "view/camera.h"

namespace velmora {

class FormadeverDialog;
class MainWindow;

class View3DController : public QObject {
  Q_OBJECT
 public:
  explicit View3DController(MainWindow& window, FileChooser chooser = ChooseWithFileDialog);

  // Loads the dialog at its first use and shows it without blocking.
  void ShowFormadever();
  FormadeverDialog* Formadever() const;

  // The dialog's public values: its initial values until it is first shown.
  View3DSettings Settings() const;
  // `Arreglo3D`: builds the camera from the settings and paints the plot and
  // the labels `Posx`, `Posy`, `PosZ` and `Label3` in the background colour.
  // Every 3D start invokes it before its first frame.
  void Arreglo3D();
  const Camera3D& Camera() const { return camera_; }
  // `Eixos3D`: draws the 3D axes (the pause of a 3D run) from `xmx` to `ymn`.
  void Eixos3D();
  // The resume of a 3D run: the lines of the last `Eixos3D` painted black.
  void EraseAxes3D();

 private:
  MainWindow& window_;
  FileChooser chooser_;
  QPointer<FormadeverDialog> dialog_;
  Camera3D camera_;
  Axes3D axes_;
};

}  // namespace velmora
