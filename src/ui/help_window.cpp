#include "help_window.h"

#include <QApplication>
#include <QKeyEvent>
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

// F1 left over by the shortcuts: no enabled, unblocked menu took it.
class HelpKey : public QObject {
 public:
  explicit HelpKey(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        ShowHelp(mainWindow_);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* mainWindow_;
};

}  // namespace

void OpenHelpWithF1Everywhere(QWidget* mainWindow) { qApp->installEventFilter(new HelpKey(mainWindow)); }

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
