#include "help_window.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

// The help page lives in the ui library's resources, which a static library
// must register by hand.
static void RegisterHelpResources() { Q_INIT_RESOURCE(velmora); }

namespace velmora {
namespace {

QPointer<QWidget> helpWindow;

QWidget* CreateHelpWindow(QWidget* owner) {
  auto* window = new QWidget(owner, Qt::Window);
  window->setObjectName(QStringLiteral("Ayuda"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(QStringLiteral("Ayuda de Velmora"));
  auto* browser = new QTextBrowser(window);
  browser->setObjectName(QStringLiteral("AyudaTexto"));
  browser->setOpenExternalLinks(false);
  browser->setSource(QUrl(QStringLiteral("qrc:/help/ayuda.html")));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser);
  window->resize(760, 640);
  return window;
}

}  // namespace

void ShowHelp(QWidget* from) {
  RegisterHelpResources();
  QWidget* owner = QApplication::activeModalWidget();
  if (!owner && from) owner = from->window();
  // A help window that belongs to a window now blocked by a modal dialog could
  // not be used: it is made anew over the dialog.
  if (helpWindow && owner && helpWindow->parentWidget() != owner && QApplication::activeModalWidget()) {
    helpWindow->close();
    helpWindow = nullptr;
  }
  if (!helpWindow) helpWindow = CreateHelpWindow(owner);
  helpWindow->show();
  helpWindow->raise();
  helpWindow->activateWindow();
}

}  // namespace velmora
