#include <QApplication>
#include <QMessageBox>

#include "artwork.h"
#include "main_window.h"
#include "termination_signals.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setWindowIcon(velmora::artwork::WindowIcon());

  velmora::MainWindow window;
  if (!window.HasWorkFiles()) {
    QMessageBox::critical(nullptr, QStringLiteral("Velmora"),
                          QStringLiteral("No se han podido crear los archivos de trabajo. El programa se cerrará."));
    return 1;
  }
  velmora::CloseOnTerminationSignals(&window);
  window.Start();
  return app.exec();
}
