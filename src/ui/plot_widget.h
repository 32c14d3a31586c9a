#pragma once
// The plot `Picture1`: a 718 x 489 pixel widget that shows the canvas image,
// with the labels that lie on it (positions, times, read-out, tick labels)
// and the status square `Picture2`. Positions are the plot's pixels.

#include <QLabel>
#include <QWidget>
#include <array>

#include "display_pacer.h"
#include "qimage_canvas.h"
#include "view/axes2d.h"

namespace velmora {

// The status square: white until a run colours it (red running, blue paused,
// black ended). A click pauses or resumes a timed run. The click is complete on
// release over the square; a double-click is one click, never a second toggle.
class StatusSquare : public QWidget {
  Q_OBJECT
 public:
  explicit StatusSquare(QWidget* parent);
  void SetColour(Rgb colour);
  Rgb Colour() const { return colour_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Rgb colour_ = kWhite;
  bool pressed_ = false;  // the left button went down over the square
};

// The labels of the plot, by their names.
struct PlotLabels {
  QLabel* Posx = nullptr;  // "Posición X = 0"
  QLabel* Posy = nullptr;  // "Posición Y = 0"
  QLabel* PosZ = nullptr;  // "Posición Z = 0", hidden
  QLabel* estax = nullptr;  // mouse read-out "X = "
  QLabel* estay = nullptr;  // mouse read-out "Y = "
  std::array<QLabel*, 2> Tiemp{};  // "Tiempo real:", "Tiempo virtual:"
  QLabel* Label3 = nullptr;  // remaining real time of a run
  QLabel* Label4 = nullptr;  // virtual time of a run
  std::array<QLabel*, kTickLabels> Coordx{};  // world y of ticks 1..19 of the vertical axis
  std::array<QLabel*, kTickLabels> Coordy{};  // world x of ticks 1..19 of the horizontal axis
};

class PlotWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PlotWidget(QWidget* parent);

  QImageCanvas& Canvas() { return canvas_; }
  PlotLabels& Labels() { return labels_; }
  // When the image and the run captions reach the screen.
  DisplayPacer& Pacer() { return *pacer_; }
  StatusSquare* Picture2() { return picture2_; }

  // Puts the 38 tick labels at their places beside and under the axes,
  // `width` pixels wide, hidden.
  void LayOutTickLabels(float width);
  // Shows a tick label with its caption at `place`, `width` pixels wide or as
  // wide as the widest caption needs; a label that would then reach past the
  // plot's right edge stands further left.
  void ShowTickLabel(QLabel* label, LabelPlace place, float width, const QString& caption);
  // Erases the 2D axes: hides the 38 tick labels and paints the ticks and the
  // axes over in black.
  void EraseAxes2D();

 signals:
  // The pointer moved to plot pixel (x, y).
  void pointerMoved(float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImageCanvas canvas_;
  DisplayPacer* pacer_;
  PlotLabels labels_;
  StatusSquare* picture2_;
  int tickCaptionWidth_ = 0;  // the width the widest tick caption needs
};

// Sets a label's background and text colours.
void SetLabelColours(QLabel* label, Rgb background, Rgb text);

}  // namespace velmora
