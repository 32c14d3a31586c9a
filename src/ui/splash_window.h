#pragma once
// The splash window `Presentacion`: a borderless picture shown while the
// program starts. Its timer ticks every 1500 ms; the second tick shows the
// main window, the third enables it and closes the splash.

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmora {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  // The load: hides `mainWindow`, grows the splash from 0 to its full height
  // one twip at a time, processing pending events after each step, and starts
  // the timer. The splash is not shown yet.
  SplashWindow(QWidget* mainWindow, int tickMilliseconds = 1500);

  int Ticks() const { return ticks_; }

  static constexpr int kWidthTwips = 6645;
  static constexpr int kPictureHeightTwips = 4905;
  static constexpr int kGrownHeightTwips = 4900;

 private:
  void Tick();

  QPointer<QWidget> main_;
  QTimer timer1_;
  int ticks_ = 0;
};

}  // namespace velmora
