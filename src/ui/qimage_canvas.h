#pragma once
// The plot's drawing surface: a 718 x 489 image that the core draws on and the
// plot widget shows. The image is the retained drawing: whatever is drawn
// stays until it is drawn over or cleared. Everything is drawn straight into
// the image's rows by the core's ScanLines, as on the in-memory canvas.

#include <QImage>
#include <functional>

#include "view/canvas.h"
#include "view/scan_lines.h"

namespace velmora {

class QImageCanvas final : public Canvas {
 public:
  QImageCanvas();

  void Clear(Rgb colour) override;
  void SetPixel(int x, int y, Rgb colour) override;
  Rgb GetPixel(int x, int y) const override;
  void Line(int x1, int y1, int x2, int y2, Rgb colour, int width) override;
  void FilledCircle(int cx, int cy, int radius, Rgb fill, Rgb rim) override;

  const QImage& Image() const { return image_; }
  // Called at the first change after the image was last shown (see Shown),
  // for whoever shows the image: a frame of many discs reports once.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }
  // The image as it stands has been shown; the next change reports again.
  void Shown() { changeReported_ = false; }

 private:
  // The image's rows, made its own first if a copy of the image shares them.
  ScanLines Pixels();
  void Changed();
  QImage image_;
  std::ptrdiff_t wordsPerRow_;
  std::function<void()> changed_;
  bool changeReported_ = false;
};

QColor ToQColor(Rgb colour);
Rgb FromQColor(const QColor& colour);

}  // namespace velmora
