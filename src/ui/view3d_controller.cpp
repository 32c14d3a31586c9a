/*
 * Drives the main window's 3D view. The constructor installs the `showFormadever` hook. The
 * settings dialog is made at its first showing, and its acceptance re-enables the main window,
 * rebuilds the camera and gives the window the focus. `Arreglo3D` turns the dialog's values into
 * `camera_` and paints the canvas and labels. `Eixos3D` and `EraseAxes3D` draw and erase axes
 * through `camera_` and the stored `axes_`.
 */
#include "view3d_controller.h"

#include "formadever_dialog.h"
#include "main_window.h"

namespace velmora {

View3DController::View3DController(MainWindow& window, FileChooser chooser)
    : QObject(&window), window_(window), chooser_(std::move(chooser)) {
  window_.Hooks().showFormadever = [this] { ShowFormadever(); };
}

void View3DController::ShowFormadever() {
  // `dialog_` is a QPointer, so it reads null again if the dialog is destroyed, and a fresh one is
  // then built and connected.
  if (!dialog_) {
    dialog_ = new FormadeverDialog(&window_, chooser_);
    // "Aceptar" has hidden the dialog: the main window is enabled again (the
    // toolbar disabled it), rebuilds its camera and takes the focus.
    connect(dialog_, &FormadeverDialog::settingsAccepted, this, [this] {
      window_.setEnabled(true);
      Arreglo3D();
      window_.activateWindow();
    });
  }
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

FormadeverDialog* View3DController::Formadever() const { return dialog_; }

// With no dialog yet, the default-constructed settings stand in for its initial values.
View3DSettings View3DController::Settings() const { return dialog_ ? dialog_->Values() : View3DSettings{}; }

void View3DController::Arreglo3D() {
  camera_ = velmora::Arreglo3D(Settings());
  PlotLabels& labels = window_.Labels();
  for (QLabel* label : {labels.Posx, labels.Posy, labels.PosZ, labels.Label3})
    SetLabelColours(label, camera_.Colorfondo, kWhite);
  PaintBackground3D(camera_, window_.Canvas());
}

void View3DController::Eixos3D() {
  const SimulationState& state = window_.State();
  axes_ = velmora::Eixos3D(camera_, state.xmx, state.ymn, window_.Canvas());
}

// Erases the lines kept in `axes_`, so it needs an earlier `Eixos3D`.
void View3DController::EraseAxes3D() { velmora::EraseAxes3D(axes_, window_.Canvas()); }

}  // namespace velmora
