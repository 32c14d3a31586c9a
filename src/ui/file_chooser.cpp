/*
 * Shows Qt's file dialog for a FileChoice and returns the first selected file, or an empty string
 * on cancel; also converts chosen names to std::filesystem paths through Qt's local file-name
 * encoding and gives the executable's folder.
 */
#include "file_chooser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace velmora {

QString ChooseWithFileDialog(QWidget* parent, const FileChoice& choice) {
  const QFileInfo proposed(choice.fileName);
  // An absolute proposed name overrides `folder`: "/home/a/x.ppp" opens in "/home/a" with "x.ppp"
  // selected, while a bare name opens in `folder`.
  const bool hasFolder = proposed.isAbsolute();
  QFileDialog dialog(parent, choice.title, hasFolder ? proposed.absolutePath() : choice.folder, choice.filter);
  dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(choice.defaultSuffix);
  dialog.selectFile(hasFolder ? proposed.fileName() : choice.fileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

std::filesystem::path ToPath(const QString& fileName) {
  return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

}  // namespace velmora
