#pragma once
// The plot's drawing surface: a 718 x 489 image that the core draws on and the
// plot widget shows. The image is the retained drawing: whatever is drawn
// stays until it is drawn over or cleared.

#include <QImage>
#include <functional>

#include "view/canvas.h"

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
  // Called after each change, for whoever shows the image.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  void Changed();
  QImage image_;
  std::function<void()> changed_;
};

QColor ToQColor(Rgb colour);
Rgb FromQColor(const QColor& colour);

}  // namespace velmora
