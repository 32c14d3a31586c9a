#include "plot_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "numeric/number_text.h"

namespace velmora {
namespace {

constexpr Rgb kYellow = MakeRgb(255, 255, 0);
constexpr int kTextHeight = 16;
// The tick labels beside the vertical axis and those under the horizontal one.
constexpr int kCoordxHeight = 15;
constexpr int kCoordyHeight = 19;

// Design places are in twips; 15 twips make one pixel.
constexpr int Px(int twips) { return twips / 15; }

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect place, Rgb background,
                  Rgb colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(place);
  SetLabelColours(label, background, colour);
  return label;
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

// The width `label` needs to show the widest of `captions` whole.
int WidestCaption(const QLabel* label, std::initializer_list<std::string> captions) {
  int widest = 0;
  for (const std::string& caption : captions)
    widest = std::max(widest, label->fontMetrics().horizontalAdvance(QString::fromStdString(caption)));
  return widest + label->width() - label->contentsRect().width();
}

// The width a read-out label needs for the widest caption it shows after
// `prefix`: 15 significant digits with a sign and a decimal comma, in the
// plain form of the smallest magnitudes or with a two-digit exponent.
int WidestReadOut(const QLabel* label, const std::string& prefix) {
  return WidestCaption(label, {prefix + FormatSpanish(-0.000888888888888888),
                               prefix + FormatSpanish(-8.88888888888888e-88),
                               prefix + FormatSpanish(-8.88888888888888e+88)});
}

// The width a tick label needs for its widest caption, 16 characters: 15
// digits after a sign or before a decimal comma, or 13 digits around a comma
// and an exponent.
int WidestTickCaption(const QLabel* label) {
  return WidestCaption(label,
                       {TickCaption(-888888888888888.0), TickCaption(8.88888888888888), TickCaption(8.8888888888e88)});
}

}  // namespace

void SetLabelColours(QLabel* label, Rgb background, Rgb text) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, ToQColor(background));
  pal.setColor(QPalette::WindowText, ToQColor(text));
  label->setPalette(pal);
  label->setAutoFillBackground(true);
}

StatusSquare::StatusSquare(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture2"));
  setGeometry(Px(60), Px(870), Px(225), Px(225));
  setCursor(Qt::PointingHandCursor);
  // It fills itself whole: a change of colour does not repaint the plot under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusSquare::SetColour(Rgb colour) {
  colour_ = colour;
  update();
}

void StatusSquare::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(colour_));
}

void StatusSquare::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

void StatusSquare::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (rect().contains(event->position().toPoint())) emit clicked();
}

// The second press of a double-click was already counted with the first
// click: its release must not toggle again.
void StatusSquare::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = false;
}

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent), pacer_(new DisplayPacer(*this)) {
  setObjectName(QStringLiteral("Picture1"));
  setFixedSize(kPlotWidth, kPlotHeight);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  canvas_.OnChange([this] { pacer_->PlotChanged(); });

  QFont small = font();
  small.setPixelSize(11);
  setFont(small);

  auto& l = labels_;
  l.Posx = MakeLabel(this, QStringLiteral("Posx"), QStringLiteral("Posición X = 0"), {Px(60), Px(60), 150, kTextHeight}, kBlack,
                     kWhite);
  l.Posy = MakeLabel(this, QStringLiteral("Posy"), QStringLiteral("Posición Y = 0"), {Px(60), Px(300), 150, kTextHeight}, kBlack,
                     kWhite);
  l.PosZ = MakeLabel(this, QStringLiteral("PosZ"), QStringLiteral("Posición Z = 0"), {Px(60), Px(540), 150, kTextHeight}, kBlack,
                     kWhite);
  l.PosZ->hide();

  // The read-out labels take the system's menu-text and highlight-text colours.
  const QPalette system = palette();
  const Rgb readBack = FromQColor(system.color(QPalette::WindowText));
  const Rgb readText = FromQColor(system.color(QPalette::HighlightedText));
  l.estax = MakeLabel(this, QStringLiteral("estax"), QStringLiteral("X = "), {Px(2400), Px(120), Px(2055), Px(255)}, readBack,
                      readText);
  l.estay = MakeLabel(this, QStringLiteral("estay"), QStringLiteral("Y = "), {Px(4800), Px(120), Px(2055), Px(255)}, readBack,
                      readText);

  l.Tiemp[0] = MakeLabel(this, QStringLiteral("Tiemp0"), QStringLiteral("Tiempo real:"), {Px(6930), Px(0), 78, kTextHeight},
                         kBlack, kYellow);
  l.Tiemp[1] = MakeLabel(this, QStringLiteral("Tiemp1"), QStringLiteral("Tiempo virtual:"), {Px(6930), Px(240), 78, kTextHeight},
                         kBlack, kYellow);
  // The time captions share 78 pixels before their values begin, and a
  // read-out of 15 significant digits has 137.
  QFont narrow = small;
  narrow.setPixelSize(10);
  for (QLabel* label : {l.Tiemp[0], l.Tiemp[1], l.estax, l.estay}) label->setFont(narrow);
  // The read-out grows to its widest caption: "X = " to the right, into the
  // room that the design leaves before "Y = "; "Y = " to the right up to the
  // time captions, then to the left.
  l.estax->resize(std::max(l.estax->width(), WidestReadOut(l.estax, "X = ")), l.estax->height());
  const int yWidth = std::max(l.estay->width(), WidestReadOut(l.estay, "Y = "));
  l.estay->setGeometry(std::min(l.estay->x(), l.Tiemp[0]->x() - yWidth), l.estay->y(), yWidth, l.estay->height());
  l.Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("0"), {Px(8100), Px(0), kPlotWidth - Px(8100), kTextHeight},
                       kBlack, kWhite);
  l.Label4 = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("0"), {Px(8100), Px(240), kPlotWidth - Px(8100), kTextHeight},
                       kBlack, kWhite);

  for (int k = 1; k <= kTickLabels; ++k) {
    l.Coordx[k - 1] = MakeLabel(this, QStringLiteral("Coordx%1").arg(k - 1), QString(), {}, kBlack, kWhite);
    l.Coordy[k - 1] = MakeLabel(this, QStringLiteral("Coordy%1").arg(k - 1), QString(), {}, kBlack, kWhite);
  }
  LayOutTickLabels(kTickLabelWidthHidden);
  tickCaptionWidth_ = WidestTickCaption(l.Coordy[0]);
  // The top tick label beside the vertical axis, shown 103 pixels wide or
  // more, runs under the time captions: they stay on top.
  for (QLabel* caption : {l.Tiemp[0], l.Tiemp[1], l.Label3, l.Label4}) caption->raise();

  picture2_ = new StatusSquare(this);
}

void PlotWidget::LayOutTickLabels(float width) {
  const int w = Round(width);
  for (int k = 1; k <= kTickLabels; ++k) {
    const LabelPlace x = CoordxPlace(k), y = CoordyPlace(k);
    labels_.Coordx[k - 1]->setGeometry(Round(x.left), Round(x.top), w, kCoordxHeight);
    labels_.Coordy[k - 1]->setGeometry(Round(y.left), Round(y.top), w, kCoordyHeight);
    labels_.Coordx[k - 1]->hide();
    labels_.Coordy[k - 1]->hide();
  }
}

void PlotWidget::ShowTickLabel(QLabel* label, LabelPlace place, float width, const QString& caption) {
  const int w = std::max(Round(width), tickCaptionWidth_);
  label->setGeometry(std::min(Round(place.left), kPlotWidth - w), Round(place.top), w, label->height());
  label->setText(caption);
  label->show();
}

void PlotWidget::EraseAxes2D() {
  for (int k = 0; k < kTickLabels; ++k) {
    labels_.Coordx[k]->hide();
    labels_.Coordy[k]->hide();
  }
  velmora::EraseAxes2D(canvas_);
}

void PlotWidget::paintEvent(QPaintEvent*) {
  canvas_.Shown();
  QPainter p(this);
  p.drawImage(0, 0, canvas_.Image());
}

void PlotWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  emit pointerMoved(static_cast<float>(at.x()), static_cast<float>(at.y()));
}

}  // namespace velmora
