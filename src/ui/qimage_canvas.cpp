#include "qimage_canvas.h"

namespace velmora {

QColor ToQColor(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
Rgb FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

// Format_RGB32 holds each pixel as the word 0xffRRGGBB, the layout ScanLines
// draws. The image starts black through ScanLines too: QImage::fill runs wide
// vector code that can leave the upper halves of the vector registers in use,
// and on such a processor every later double operation of the laws and the
// frames ran about half as fast again, until something cleared them.
QImageCanvas::QImageCanvas()
    : image_(kPlotWidth, kPlotHeight, QImage::Format_RGB32), wordsPerRow_(image_.bytesPerLine() / sizeof(PixelWord)) {
  Pixels().Fill(kBlack);
}

ScanLines QImageCanvas::Pixels() { return ScanLines(reinterpret_cast<PixelWord*>(image_.bits()), wordsPerRow_); }

void QImageCanvas::Changed() {
  if (changeReported_) return;
  changeReported_ = true;
  if (changed_) changed_();
}

void QImageCanvas::Clear(Rgb colour) {
  Pixels().Fill(colour);
  Changed();
}

void QImageCanvas::SetPixel(int x, int y, Rgb colour) {
  Pixels().SetPixel(x, y, colour);
  Changed();
}

Rgb QImageCanvas::GetPixel(int x, int y) const {
  return ReadPixel(reinterpret_cast<const PixelWord*>(image_.constBits()), wordsPerRow_, x, y);
}

void QImageCanvas::Line(int x1, int y1, int x2, int y2, Rgb colour, int width) {
  Pixels().Line(x1, y1, x2, y2, colour, width);
  Changed();
}

void QImageCanvas::FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) {
  Pixels().FilledCircle(cx, cy, radius, fill, rim);
  Changed();
}

}  // namespace velmora
