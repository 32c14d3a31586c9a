/*
 * Draws every picture of the program with QPainter at run time. DrawSystem is the shared motif: a
 * sun with a radial gradient and two planets placed on two elliptical orbits, all scaled from half
 * the box's smaller side. The window icon, the splash picture and the About picture call it on
 * different backgrounds, and the last two also scatter seeded stars. Toolbar icons are 24-pixel
 * transparent pixmaps chosen by a tag string and built from small helpers for triangles, letter
 * badges and dotted trails.
 */
#include "artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>

namespace velmora::artwork {
namespace {

// Only the needle angle of the "Variablecontrol" picture uses it.
constexpr double kPi = 3.14159265358979323846;

// A little system of a sun and two planets on their orbits, in a w x h box.
void DrawSystem(QPainter& p, QRectF box, bool withOrbits) {
  const QPointF c = box.center();
  // Half the smaller side keeps the drawing inside a box of any shape. Each orbit's vertical
  // half-axis is half its horizontal one: a 64x64 box gives r = 32 and an outer orbit of 28.8 by
  // 14.4.
  const double r = std::min(box.width(), box.height()) / 2;
  if (withOrbits) {
    p.setBrush(Qt::NoBrush);
    // The width never drops below one pixel; r / 40 on a 16-pixel icon would be 0.2.
    p.setPen(QPen(QColor(120, 150, 255, 170), std::max(1.0, r / 40)));
    p.drawEllipse(c, r * 0.9, r * 0.45);
    p.setPen(QPen(QColor(255, 200, 120, 150), std::max(1.0, r / 40)));
    p.drawEllipse(c, r * 0.55, r * 0.28);
  }
  QRadialGradient sun(c, r * 0.22);
  sun.setColorAt(0, QColor(255, 255, 210));
  sun.setColorAt(0.6, QColor(255, 200, 40));
  sun.setColorAt(1, QColor(230, 110, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(c, r * 0.2, r * 0.2);
  p.setBrush(QColor(90, 170, 255));
  // Each planet uses the same half-axes as its ellipse (x = cx + a·cos t, y = cy + b·sin t), so it
  // sits on its orbit. With r = 32, t = 0.6 puts the blue planet 23.8 right of and 8.1 below the
  // centre; the red one at t = 3.6 lies nearly opposite.
  p.drawEllipse(QPointF(c.x() + r * 0.9 * std::cos(0.6), c.y() + r * 0.45 * std::sin(0.6)), r * 0.09, r * 0.09);
  p.setBrush(QColor(240, 90, 70));
  p.drawEllipse(QPointF(c.x() + r * 0.55 * std::cos(3.6), c.y() + r * 0.28 * std::sin(3.6)), r * 0.06, r * 0.06);
}

void DrawStars(QPainter& p, QRectF box, int count) {
  // The generator is local, so each call restarts the same sequence. The About picture's 40 stars
  // are the first 40 of the splash's 140, at the same fractions of their boxes.
  QRandomGenerator stars(1234);  // the same sky every time
  p.setPen(Qt::NoPen);
  for (int i = 0; i < count; ++i) {
    const double x = box.left() + stars.bounded(box.width());
    const double y = box.top() + stars.bounded(box.height());
    // bounded(115) gives 0..114, so red and green run from 140 to 254 while blue stays at 255:
    // pale blue to nearly white.
    const int light = 140 + stars.bounded(115);
    p.setBrush(QColor(light, light, 255));
    // Radii run from 0.6 up to just under 1.8 pixels.
    const double size = 0.6 + stars.bounded(1.2);
    p.drawEllipse(QPointF(x, y), size, size);
  }
}

// The transparent fill lets the toolbar's own background show around the shapes.
QPixmap Blank(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  return pm;
}

// The apex is at the middle of the right edge, giving a "play" arrow. The outline is a darker
// shade of the fill.
void Triangle(QPainter& p, QRectF r, QColor colour) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right(), r.center().y());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(QPen(colour.darker(160), 1));
  p.setBrush(colour);
  p.drawPath(path);
}

// The font's pixel size equals the box height, so the centred text fills the box vertically.
void Badge(QPainter& p, QRectF r, const QString& text) {
  QFont f;
  f.setPixelSize(static_cast<int>(r.height()));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(20, 20, 90));
  p.drawText(r, Qt::AlignCenter, text);
}

void Trail(QPainter& p, int s, QColor colour) {
  QPainterPath path;
  path.moveTo(2, s - 4);
  // The dotted curve runs from the lower left to the upper right and ends in a dot at (s - 4, 5).
  path.cubicTo(s * 0.3, 2, s * 0.7, s, s - 4, 5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 2, Qt::DotLine));
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(130));
  p.drawEllipse(QPointF(s - 4, 5), 3, 3);
}

// A tag matching no branch leaves the pixmap fully transparent. Coordinates ending in .5 put
// one-pixel outlines on pixel centres, so they stay sharp.
QPixmap DrawToolbarPicture(std::string_view tag) {
  constexpr int s = 24;
  QPixmap pm = Blank(s);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (tag == "Newsistem") {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 2.5, 14, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 190, 0));
    p.drawEllipse(QPointF(15, 16), 5, 5);
    p.setBrush(QColor(255, 240, 150));
    p.drawEllipse(QPointF(15, 16), 2, 2);
  } else if (tag == "Opensistem") {
    p.setPen(QPen(QColor(140, 100, 0), 1));
    p.setBrush(QColor(250, 210, 90));
    p.drawRect(QRectF(2.5, 7.5, 19, 13));
    p.setBrush(QColor(255, 230, 140));
    QPolygonF flap{QPointF(2.5, 20.5), QPointF(6.5, 11.5), QPointF(23, 11.5), QPointF(19.5, 20.5)};
    p.drawPolygon(flap);
    p.drawRect(QRectF(2.5, 4.5, 7, 3));
  } else if (tag == "Savesistem") {
    p.setPen(QPen(QColor(20, 30, 80), 1));
    p.setBrush(QColor(50, 80, 170));
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 3.5, 11, 7));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(7.5, 14.5, 9, 6));
  } else if (tag == "Properties" || tag == "Properties3d") {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    // Three slider rows sit at y = 8, 13 and 18. (i + 1) % 3 staggers the knobs to x = 12, 17 and
    // 7.
    for (int i = 0; i < 3; ++i) {
      const double y = 8 + 5 * i;
      p.setPen(QPen(QColor(120, 120, 120), 1.5));
      p.drawLine(QPointF(5, y), QPointF(19, y));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 110, 220));
      p.drawEllipse(QPointF(7 + 5 * ((i + 1) % 3), y), 2.2, 2.2);
    }
    // The badge sits in the top-right corner, over the slider lines.
    if (tag == "Properties3d") Badge(p, QRectF(10, 0, 14, 11), QStringLiteral("3D"));
  } else if (tag == "Play2d" || tag == "Play3d") {
    Triangle(p, QRectF(4, 3, 16, 18), QColor(40, 180, 60));
    Badge(p, QRectF(4, 7, 10, 10), tag == "Play2d" ? QStringLiteral("2") : QStringLiteral("3"));
  } else if (tag == "Tray2dsintempo" || tag == "Tray3dsintempo") {
    Trail(p, s, QColor(220, 110, 20));
    Badge(p, QRectF(0, 12, 11, 11), tag == "Tray2dsintempo" ? QStringLiteral("2") : QStringLiteral("3"));
  } else if (tag == "Variablecontrol") {
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 250, 235));
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of a 20-pixel
    // circle centred at (12, 15).
    p.drawPie(QRectF(2, 5, 20, 20), 0, 180 * 16);
    p.setPen(QPen(QColor(210, 30, 30), 2));
    const double a = kPi * 0.3;
    // The needle points at 0.3π (54°) and is 8 long. The sine is subtracted because y grows
    // downward.
    p.drawLine(QPointF(12, 15), QPointF(12 + 8 * std::cos(a), 15 - 8 * std::sin(a)));
  }
  return pm;
}

}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  // Each size is drawn at its own scale, so small icons get their own pen widths instead of a
  // shrunk large picture.
  for (int size : {16, 32, 48, 64}) {
    QPixmap pm(size, size);
    pm.fill(QColor(0, 0, 192));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSystem(p, QRectF(0, 0, size, size), true);
    icon.addPixmap(pm);
  }
  return icon;
}

QPixmap SplashPicture(int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(2, 4, 30));
  sky.setColorAt(1, QColor(10, 20, 90));
  p.fillRect(pm.rect(), sky);
  DrawStars(p, pm.rect(), 140);
  // The system fills the top 62 % of the height. The title row (66 %–83 %) and subtitle row (83
  // %–95 %) stay free below it.
  DrawSystem(p, QRectF(width * 0.08, height * 0.06, width * 0.84, height * 0.62), true);

  QFont title;
  // The title scales with the picture: a height of 280 gives 40-pixel letters.
  title.setPixelSize(height / 7);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(255, 215, 60));
  p.drawText(QRectF(0, height * 0.66, width, height * 0.17), Qt::AlignCenter, QStringLiteral("Velmora"));
  QFont sub;
  sub.setPixelSize(height / 18);
  p.setFont(sub);
  p.setPen(QColor(200, 215, 255));
  p.drawText(QRectF(0, height * 0.83, width, height * 0.12), Qt::AlignCenter,
             QStringLiteral("Un Universo en tu PC"));
  p.setPen(QPen(QColor(255, 215, 60), 2));
  p.setBrush(Qt::NoBrush);
  // Inset by one pixel so the 2-pixel pen stays inside the pixmap.
  p.drawRect(QRectF(1, 1, width - 2, height - 2));
  return pm;
}

QPixmap AboutPicture(int width, int height) {
  QPixmap pm(width, height);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(pm.rect(), QColor(5, 5, 40));
  DrawStars(p, pm.rect(), 40);
  // The 4-pixel margin keeps the orbits off the picture's edge.
  DrawSystem(p, QRectF(4, 4, width - 8, height - 8), true);
  return pm;
}

// A single 24-pixel pixmap; other sizes are left to QIcon's scaling.
QIcon ToolbarIcon(std::string_view tag) { return QIcon(DrawToolbarPicture(tag)); }

}  // namespace velmora::artwork
