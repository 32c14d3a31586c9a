// Key preview: every key typed while the main window or one of its controls
// is active reaches the key handler before any control, and is then passed on
// unchanged.
#include <QKeyEvent>
#include <QWindow>

#include "app/key_handler.h"
#include "main_window.h"

namespace velmora {

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  WatchKeysOf(windowHandle());
}

void MainWindow::WatchKeysOf(QWindow* window) {
  if (!window || window == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  // The window sees each key once, before it is handed to the focused control.
  window->installEventFilter(this);
  watchedWindow_ = window;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::KeyPress)
    KeyPreview(static_cast<QKeyEvent*>(event)->text());
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::KeyPreview(const QString& typed) { HandleKeyPress(state_, typed.toStdString()); }

}  // namespace velmora
