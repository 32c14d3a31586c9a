#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "artwork.h"
#include "files/atomic_file.h"
#include "files/work_directory.h"
#include "main_window.h"
#include "termination_signals.h"

int main(int argc, char** argv) {
  velmora::IgnoreFileSizeLimitSignal();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setWindowIcon(velmora::artwork::WindowIcon());

  // The program speaks Spanish: so do Qt's own dialogs (the file dialog's
  // buttons and captions), where the translations are installed.
  QTranslator qtTranslator;
  if (qtTranslator.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslator);

  // The work folders that killed instances left behind go; a live instance's stays.
  velmora::RemoveAbandonedWorkDirectories(velmora::WorkFolderBase());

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
