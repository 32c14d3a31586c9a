#pragma once
// The file dialog of the file commands, behind a replaceable function so that
// tests choose a path without showing a dialog.

#include <QString>
#include <filesystem>
#include <functional>

#include "files/file_work.h"

class QWidget;

namespace velmora {

struct FileChoice {
  bool save = false;
  QString title;
  QString filter;         // e.g. "Archivo Vlm (*.vlm)"
  QString defaultSuffix;  // added to a name typed without extension
  QString folder;         // where the dialog starts when `fileName` has no folder
  QString fileName;       // the proposed name, possibly a full path
};

// The chosen file, or an empty string when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileChoice& choice)>;

// The platform's file dialog (QFileDialog). The save dialog asks before it
// replaces an existing file.
QString ChooseWithFileDialog(QWidget* parent, const FileChoice& choice);

// A chosen file name as a path for the core's file functions.
std::filesystem::path ToPath(const QString& fileName);

// The folder of the program's executable.
QString ProgramFolder();

}  // namespace velmora
