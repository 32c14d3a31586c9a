#pragma once
// `Elegircolor`, "Elegir color": three bars for red, green and blue with a
// preview of the colour.

#include <array>

#include "dialog_look.h"

class QFrame;
class QPushButton;
class QScrollBar;

namespace velmora {

class ColourDialog : public look::FixedDialog {
 public:
  // Starts from the given colour; components outside 0..255 start at the
  // nearest end of the bars.
  ColourDialog(QWidget* parent, int red, int green, int blue);
  int Rojo() const { return rojo_; }
  int Verde() const { return verde_; }
  int Azul() const { return azul_; }
  QScrollBar* Colores(int index) const { return colores_[static_cast<size_t>(index)]; }
  QPushButton* Aceptar() const { return aceptar_; }

 private:
  void BarsChanged();
  std::array<QScrollBar*, 3> colores_{};
  QFrame* picture1_;
  QPushButton* aceptar_;
  int rojo_, verde_, azul_;
  bool barsSet_ = false;  // `Colorelegido`
};

}  // namespace velmora
