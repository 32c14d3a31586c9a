#include "partners_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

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
  list1_->setMinimumSize(137, 121);
  for (size_t i = 0; i < names.size(); ++i) {
    list1_->addItem(QString::fromStdString(names[i]));
    if (i < selected.size() && selected[i]) list1_->item(static_cast<int>(i))->setSelected(true);
  }
  aceptar_ = new QPushButton(QStringLiteral("Aceptar"), this);
  aceptar_->setObjectName("Command1");
  aceptar_->setDefault(true);
  aceptar_->setMinimumSize(87, 41);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list1_);
  layout->addWidget(aceptar_, 0, Qt::AlignHCenter);
  connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

std::vector<bool> PartnersDialog::Selected() const {
  std::vector<bool> selected(static_cast<size_t>(list1_->count()), false);
  for (int i = 0; i < list1_->count(); ++i) selected[static_cast<size_t>(i)] = list1_->item(i)->isSelected();
  return selected;
}

}  // namespace velmora
