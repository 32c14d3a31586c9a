#pragma once
// The About window `CercadeVelmora`: a picture and the credit text on red,
// closed only by its "Aceptar", which shows the main window again.

#include <QDialog>
#include <QPointer>

namespace velmora {

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  AboutWindow(QWidget* mainWindow);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointer<QWidget> main_;
};

}  // namespace velmora
