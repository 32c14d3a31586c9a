/*
 * Builds a fixed-size About dialog on a red background, with a picture, two yellow labels giving
 * the name and version, and an "Aceptar" button. The dialog deletes itself when closed. The button
 * shows the main window again before closing the dialog. Esc is swallowed, so the button is the
 * only way out.
 */
#include "about_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "artwork.h"
#include "core_version.h"

namespace velmora {

AboutWindow::AboutWindow(QWidget* mainWindow)
    // A fixed border and a caption, but no control box: only "Aceptar" closes it.
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      main_(mainWindow) {
  setObjectName(QStringLiteral("CercadeVelmora"));
  // With WA_DeleteOnClose the dialog is freed when it closes, so each opening needs a new
  // instance.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Acerca de..."));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 0, 0));
  setPalette(pal);
  setAutoFillBackground(true);

  auto* picture = new QLabel(this);
  picture->setPixmap(artwork::AboutPicture(140, 140));

  const QString yellow = QStringLiteral("color: rgb(255, 255, 0);");
  auto* label1 = new QLabel(QStringLiteral("Velmora"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setStyleSheet(yellow + QStringLiteral("font-size: 22px; font-weight: bold;"));
  auto* label2 = new QLabel(
      QStringLiteral("Velmora %1\nSimulador de sistemas de cuerpos en el plano y en el espacio.")
          .arg(QString::fromLatin1(kVersion)),
      this);
  label2->setObjectName(QStringLiteral("Label2"));
  label2->setStyleSheet(yellow);
  label2->setWordWrap(true);

  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar->setObjectName(QStringLiteral("Command1"));
  aceptar->setDefault(true);
  // When main_ is null only the dialog closes.
  connect(aceptar, &QPushButton::clicked, this, [this] {
    if (main_) main_->show();
    close();
  });

  auto* text = new QVBoxLayout;
  text->addWidget(label1);
  text->addWidget(label2);
  text->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(aceptar);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(buttons);
  setMinimumWidth(440);
  // The size is frozen at the layout's preferred size, at least 440 pixels wide, so the wrapping
  // label cannot resize the dialog later.
  setFixedSize(sizeHint().expandedTo(QSize(440, 0)));
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
  // There is no cancel path: Esc does not close this window.
  if (event->key() == Qt::Key_Escape) {
    // Accepting the event keeps it from QDialog's handler, which would reject and close the
    // dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace velmora
