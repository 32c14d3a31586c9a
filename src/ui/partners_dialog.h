#pragma once
// `Interacciones`: the bodies that the current body interacts with, chosen in
// a list with multiple selection.

#include <string>
#include <vector>

#include "dialog_look.h"

class QListWidget;
class QPushButton;

namespace velmora {

class PartnersDialog : public look::FixedDialog {
 public:
  // Lists `names` with the bodies of `selected` (element j - 1 for body j) chosen.
  PartnersDialog(QWidget* parent, const std::vector<std::string>& names, const std::vector<bool>& selected);
  std::vector<bool> Selected() const;
  QListWidget* List1() const { return list1_; }
  QPushButton* Aceptar() const { return aceptar_; }

 private:
  QListWidget* list1_;
  QPushButton* aceptar_;
};

}  // namespace velmora
