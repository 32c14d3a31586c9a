#pragma once
// The program's two message windows: yellow, one centred message and an
// "Aceptar" button. The result window `Resultado` reports a ready system; the
// error window `Error` reports a failure. There is one error window: a
// failure reported while it is on screen replaces its message.

#include <QString>
#include <functional>

#include "dialog_look.h"

class QLabel;
class QPushButton;

namespace velmora {

// A window's design, in twips: its place and size, its label's and its button's.
struct MessageDesign {
  int left, top, width, height;
  int labelLeft, labelTop, labelWidth, labelHeight;
  int buttonLeft, buttonTop, buttonWidth, buttonHeight;
};

class MessageWindow : public look::FixedDialog {
 public:
  MessageWindow(QWidget* parent, const QString& caption, const MessageDesign& design);
  // Shows `message`; "Aceptar" hides the window, runs `answered` and closes it.
  void Say(const QString& message, std::function<void()> answered);
  QLabel* Message() const { return label_; }
  QPushButton* Aceptar() const { return aceptar_; }

 private:
  void LayOut();

  MessageDesign design_;
  QLabel* label_;
  QPushButton* aceptar_;
  std::function<void()> answered_;
};

// The error window's message where a file could not be written (a full
// disk): nothing else changed.
inline const QString kSaveFailed = QStringLiteral("Error al guardar el archivo");
// The error window's message where memory ran out while a command read the
// system from its files.
inline const QString kOutOfMemory = QStringLiteral("No hay memoria suficiente para cargar el sistema.");
// The error window's message where work files were lost while the program
// ran and cannot be written back (a full disk): the system stays in memory,
// and the next command once there is room writes it back.
inline const QString kWorkFilesLost = QStringLiteral(
    "Se han perdido los archivos de trabajo y no se pueden escribir de nuevo. El sistema se conserva en memoria.");
// The notice where work files were lost while the program ran (the folder or
// files in it) and were written back from memory, as they were.
inline const QString kWorkFilesWrittenBack =
    QStringLiteral("Se han perdido los archivos de trabajo y se han escrito de nuevo.");
// The error window's message where the work folder was removed and cannot be
// made again (its path taken, its file system full): nothing was done.
inline const QString kWorkFolderGone =
    QStringLiteral("Se han perdido los archivos de trabajo y no se puede crear de nuevo su carpeta.");

// Each window deletes itself when closed; `modal` blocks the rest of the
// program (without blocking the caller) until it is answered.
MessageWindow* ShowResultado(QWidget* parent, const QString& message, std::function<void()> answered);
// The error window on screen, if there is one, takes the message and the
// answer of the latest failure and comes to the front; otherwise a new one
// is shown. Its "Aceptar" runs one answer, the latest.
MessageWindow* ShowError(QWidget* parent, const QString& message, bool modal, std::function<void()> answered);
// The error window as a notice that asks nothing of the command under way:
// modal, it stays over every window the command shows after it (a dialog, the
// result window) until it is answered, and a failure reported meanwhile
// waits behind it, shown once it is answered. A notice on screen is not
// shown twice.
MessageWindow* ShowNotice(QWidget* parent, const QString& message);

}  // namespace velmora
