/*
 * Opens with the given colour on three 0..255 scroll bars and a framed preview. Moving any bar
 * copies all three bar values into rojo_, verde_ and azul_ and repaints the preview; the caller
 * reads them through Rojo, Verde and Azul once the dialog is accepted.
 */
#include "colour_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <array>

#include "twips_layout.h"

namespace velmora {

ColourDialog::ColourDialog(QWidget* parent, int red, int green, int blue)
    : FixedDialog(parent), rojo_(red), verde_(green), azul_(blue) {
  setObjectName("Elegircolor");
  setWindowTitle(QStringLiteral("Elegir color"));
  look::PaintWindow(this, look::kBlue, QColor(0, 255, 0));
  picture1_ = new QFrame(this);
  picture1_->setObjectName("Picture1");
  picture1_->setFrameShape(QFrame::Box);
  picture1_->setAutoFillBackground(true);

  // The captions' boxes reach past the window's left edge; their right
  // edges, where the right-aligned texts end, are what shows. A text wider
  // than what shows moves every control right by as much, and the window
  // grows.
  constexpr int kCaptionLeft = -480, kCaptionWidth = 975;
  const char* captions[] = {"Rojo", "Verde", "Azul"};
  std::array<QLabel*, 3> labels{};
  // shift is the largest amount by which a caption's text overflows the visible part of its box,
  // and never less than 0. If 33 pixels show and "Verde" needs 40, every control moves 7 pixels
  // right.
  int shift = 0;
  for (int i = 0; i < 3; ++i) {
    labels[static_cast<size_t>(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
    labels[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shift = std::max(shift, twips::TextNeed(labels[static_cast<size_t>(i)]).width() -
                                twips::Px(kCaptionLeft + kCaptionWidth));
  }

  twips::Placer place(this);
  place.ShiftRight(shift);
  place.At(picture1_, 1200, 240, 1935, 1095);
  for (int i = 0; i < 3; ++i) {
    QLabel* label = labels[static_cast<size_t>(i)];
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(QStringLiteral("Colores%1").arg(i));
    bar->setRange(0, 255);
    bar->setValue(127);
    connect(bar, &QScrollBar::valueChanged, this, &ColourDialog::BarsChanged);
    colores_[static_cast<size_t>(i)] = bar;
    // Rows sit 360 twips apart: 1560, 1920 and 2280.
    const int top = 1560 + 360 * i;
    place.At(label, kCaptionLeft, top, kCaptionWidth, 255);
    place.Next(bar, 600, top, 3015, 255);
  }
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Aceptar");
  // Enter accepts the dialog; Esc does nothing, since FixedDialog ignores reject.
  aceptar_->setDefault(true);
  place.At(aceptar_, 1560, 2760, 1095, 495);
  place.Fit(4350, 3345);
  move(twips::Px(3615), twips::Px(2175));
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);

  // The opening sets the bars one by one; their changes count only afterwards.
  colores_[1]->setValue(std::clamp(verde_, 0, 255));
  // While barsSet_ is false, BarsChanged ignores these calls. Otherwise the first setValue would
  // copy the other bars' starting 127 into their fields before those bars got their real values.
  colores_[0]->setValue(std::clamp(rojo_, 0, 255));
  colores_[2]->setValue(std::clamp(azul_, 0, 255));
  barsSet_ = true;
  // The preview is painted here because the bar changes above were ignored.
  QPalette palette = picture1_->palette();
  palette.setColor(QPalette::Window, QColor(std::clamp(rojo_, 0, 255), std::clamp(verde_, 0, 255),
                                            std::clamp(azul_, 0, 255)));
  picture1_->setPalette(palette);
}

void ColourDialog::BarsChanged() {
  if (!barsSet_) return;
  rojo_ = colores_[0]->value();
  verde_ = colores_[1]->value();
  azul_ = colores_[2]->value();
  QPalette palette = picture1_->palette();
  palette.setColor(QPalette::Window, QColor(rojo_, verde_, azul_));
  picture1_->setPalette(palette);
}

}  // namespace velmora
