/*
 * Builds the "Interacciones" dialog: a multi-select list of body names with some rows preselected,
 * and an "Aceptar" button that accepts. After the dialog closes, Selected reads back which rows
 * are chosen.
 */
#include "partners_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "twips_layout.h"

namespace velmora {

PartnersDialog::PartnersDialog(QWidget* parent, const std::vector<std::string>& names,
                               const std::vector<bool>& selected)
    : FixedDialog(parent) {
  setObjectName("Interacciona");
  setWindowTitle(QStringLiteral("Interacciones"));
  look::PaintWindow(this, look::kDarkBlue, Qt::white);
  list1_ = new QListWidget(this);
  list1_->setObjectName("List1");
  list1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A name with no matching entry in `selected` starts unchosen; entries of `selected` beyond the
  // names are ignored.
  for (size_t i = 0; i < names.size(); ++i) {
    list1_->addItem(QString::fromStdString(names[i]));
    if (i < selected.size() && selected[i]) list1_->item(static_cast<int>(i))->setSelected(true);
  }
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Command1");
  aceptar_->setDefault(true);
  // Places and sizes are given in twips, the design's unit, and the dialog is fitted around them.
  twips::Placer place(this);
  place.At(list1_, 120, 90, 2055, 1815);
  place.At(aceptar_, 510, 2100, 1305, 615);
  place.Fit(2325, 2865);
  move(twips::Px(4590), twips::Px(1935));
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

std::vector<bool> PartnersDialog::Selected() const {
  // One entry per list row, in list order, so entry j - 1 is body j again. The length follows the
  // list, not the `selected` passed in.
  std::vector<bool> selected(static_cast<size_t>(list1_->count()), false);
  for (int i = 0; i < list1_->count(); ++i) selected[static_cast<size_t>(i)] = list1_->item(i)->isSelected();
  return selected;
}

}  // namespace velmora
