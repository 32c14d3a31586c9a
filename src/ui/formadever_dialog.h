#pragma once
// The 3D view settings dialog `Formadever`: where the viewer stands and looks,
// the view angle, the anaglyph glasses, the eye distance and the brightness
// of the two eye colours. Modeless and without a close box: "Aceptar" takes
// the values and hides it, and it keeps its values while hidden, so the main
// window creates it once and keeps it for the whole run of the program. It
// also saves its settings to a perspective file (.ppp) and reads them back.

#include <QDialog>
#include <QString>

#include "file_chooser.h"
#include "view/camera.h"

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace velmora {

struct PerspectiveSettings;
class EyePreview;

class FormadeverDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FormadeverDialog(QWidget* parent = nullptr, FileChooser chooser = ChooseWithFileDialog);

  // The public values read by `Arreglo3D`: before the first acceptance they
  // are the dialog's initial values.
  const View3DSettings& Values() const { return values_; }

  // The controls, by their names.
  QLineEdit* PosicionX() const { return position_[0]; }
  QLineEdit* PosicionY() const { return position_[1]; }
  QLineEdit* PosicionZ() const { return position_[2]; }
  QLineEdit* MirandoX() const { return direction_[0]; }
  QLineEdit* MirandoY() const { return direction_[1]; }
  QLineEdit* MirandoZ() const { return direction_[2]; }
  QCheckBox* Ulleres() const { return ulleres_; }
  QScrollBar* HScroll1() const { return hScroll1_; }
  QScrollBar* HScroll2() const { return hScroll2_; }
  QLineEdit* Grados() const { return grados_; }
  QLineEdit* EntreOjos() const { return entreOjos_; }
  // The colours the two previews show now: background, then the circle.
  Rgb RojoBackground() const;
  Rgb RojoCircle() const;

  // The three buttons.
  void Aceptar();
  void GuardarConfiguracion();
  void AbrirConfiguracion();

 signals:
  // After "Aceptar" has taken the values and hidden the dialog: the main
  // window enables itself, rebuilds its camera (`Arreglo3D`) and takes the focus.
  void settingsAccepted();

 protected:
  // No cancel path: Esc and the window manager's close do nothing.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void DrawFrames(const QRect& directionEnd, const QRect& angleEnd, int lower);
  void RepaintPreviews();
  void ApplyPerspective(const PerspectiveSettings& settings);
  PerspectiveSettings CurrentPerspective() const;
  FileChoice PerspectiveChoice(bool save) const;

  FileChooser chooser_;
  View3DSettings values_;
  QString perspectiveName_ = QStringLiteral("Defecto");
  QLineEdit* position_[3] = {};
  QLineEdit* direction_[3] = {};
  QCheckBox* ulleres_ = nullptr;
  QScrollBar* hScroll1_ = nullptr;
  QScrollBar* hScroll2_ = nullptr;
  QLineEdit* grados_ = nullptr;
  QLineEdit* entreOjos_ = nullptr;
  EyePreview* rojo_ = nullptr;
  EyePreview* verde_ = nullptr;
};

}  // namespace velmora
