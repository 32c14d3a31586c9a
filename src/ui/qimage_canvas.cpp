#include "qimage_canvas.h"

#include <QPainter>
#include <algorithm>

namespace velmora {

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
Rgb FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

QImageCanvas::QImageCanvas() : image_(kPlotWidth, kPlotHeight, QImage::Format_RGB32) {
  image_.fill(Qt::black);
}

void QImageCanvas::Changed() {
  if (changed_) changed_();
}

void QImageCanvas::Clear(Rgb colour) {
  image_.fill(ToQColor(colour));
  Changed();
}

void QImageCanvas::SetPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= kPlotWidth || y >= kPlotHeight) return;
  image_.setPixel(x, y, ToQColor(colour).rgb());
  Changed();
}

Rgb QImageCanvas::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kPlotWidth || y >= kPlotHeight) return kBlack;
  return FromQColor(QColor(image_.pixel(x, y)));
}

void QImageCanvas::Line(int x1, int y1, int x2, int y2, Rgb colour, int width) {
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  // A square cap makes both end pixels part of the line, as on the plot.
  p.setPen(QPen(ToQColor(colour), std::max(width, 1), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  if (x1 == x2 && y1 == y2)
    p.drawPoint(x1, y1);
  else
    p.drawLine(x1, y1, x2, y2);
  p.end();
  Changed();
}

void QImageCanvas::FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  if (radius < 0) return;
  if (radius == 0) {
    SetPixel(cx, cy, rim);
    return;
  }
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(rim), 1));
  p.setBrush(ToQColor(fill));
  p.drawEllipse(QPoint(cx, cy), radius, radius);
  p.end();
  Changed();
}

}  // namespace velmora
