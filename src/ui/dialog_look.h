#pragma once
// Colours and window settings shared by the options dialog and its small
// dialogs.

#include <QColor>
#include <QDialog>

namespace velmora::look {

inline const QColor kNavy(0, 0, 128);
inline const QColor kBlue(0, 0, 255);
inline const QColor kDarkBlue(0, 0, 192);
inline const QColor kYellow(255, 255, 0);
inline const QColor kOrange(255, 128, 0);
inline const QColor kRed(255, 0, 0);

// Fills the widget's background with `background`; its labels, option
// buttons and check boxes are written in `text`.
void Paint(QWidget* widget, const QColor& background, const QColor& text);
// The same for a window of its own, whose texts keep `text` whatever the
// window it belongs to gives its own texts.
void PaintWindow(QWidget* window, const QColor& background, const QColor& text);

// A fixed dialog without a close box, minimise or maximise button, whose only
// way out is its own buttons: Esc and the window manager's close do nothing.
class FixedDialog : public QDialog {
 public:
  explicit FixedDialog(QWidget* parent);

 protected:
  void reject() override {}
};

}  // namespace velmora::look
