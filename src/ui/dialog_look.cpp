/*
 * Colours a widget through its palette and, for a whole window, also through a label style sheet;
 * FixedDialog gets a title bar without window buttons.
 */
#include "dialog_look.h"

namespace velmora::look {

void Paint(QWidget* widget, const QColor& background, const QColor& text) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  widget->setPalette(palette);
}

void PaintWindow(QWidget* window, const QColor& background, const QColor& text) {
  Paint(window, background, text);
  // A style sheet set on the window reaches its child labels and overrides any label colour its
  // parent's style sheet sets.
  window->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(text.name()));
}

FixedDialog::FixedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

}  // namespace velmora::look
