/*
 * Shows a frameless splash picture that grows downwards while the main window stays hidden. Once
 * the splash is full height, a timer steps three ticks: the second shows the main window
 * maximised, and the third enables it and closes the splash.
 */
#include "splash_window.h"

#include <QCoreApplication>
#include <QLabel>

#include "artwork.h"

namespace velmora {
namespace {
// Rounds twips to the nearest pixel: 22 twips give (22 + 7) / 15 = 1, and 23 give 30 / 15 = 2.
constexpr int Px(int twips) { return (twips + 7) / 15; }
}  // namespace

SplashWindow::SplashWindow(QWidget* mainWindow, int tickMilliseconds)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      main_(mainWindow) {
  setObjectName(QStringLiteral("Presentacion"));
  setAttribute(Qt::WA_DeleteOnClose);
  const int width = Px(kWidthTwips), pictureHeight = Px(kPictureHeightTwips);
  auto* picture = new QLabel(this);
  picture->setGeometry(0, 0, width, pictureHeight);
  picture->setPixmap(artwork::SplashPicture(width, pictureHeight));

  if (main_) main_->hide();
  setFixedWidth(width);
  int shown = -1;
  // The height grows one twip per step but is set only when its pixel value changes. Events are
  // processed on every step so that each height gets painted.
  for (int altura = 0; altura <= kGrownHeightTwips; ++altura) {
    const int height = Px(altura);
    if (height != shown) {  // a pixel holds 15 twips
      setFixedHeight(height);
      shown = height;
    }
    QCoreApplication::processEvents();
  }

  timer1_.setInterval(tickMilliseconds);
  connect(&timer1_, &QTimer::timeout, this, &SplashWindow::Tick);
  timer1_.start();
}

void SplashWindow::Tick() {
  ++ticks_;
  if (ticks_ == 2 && main_) main_->showMaximized();
  if (ticks_ == 3) {
    if (main_) main_->setEnabled(true);
    timer1_.stop();
    // Closing deletes the splash, because of WA_DeleteOnClose.
    close();
  }
}

}  // namespace velmora
