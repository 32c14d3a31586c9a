#pragma once
// The page "Cuerpos" of the options dialog: choose, add, delete and edit the
// bodies of the system (initial values, radius, constants A..W, colour and
// interaction partners). Values are stored into the body's record as they
// are typed; a text that is no number stores nothing, and a text typed back
// to the one the box showed stores the value shown.

#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <string>

#include "editor/edited_system.h"
#include "editor/shown_number.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velmora {

class BodyEditor : public QWidget {
  Q_OBJECT
 public:
  BodyEditor(EditedSystem& system, QWidget* parent);

  // Fills the body list from the records, with no body chosen.
  void ListBodies();
  // The message for the error window when a box of the chosen body holds a
  // text that is no number; empty otherwise.
  std::string Refusal() const;

  QComboBox* Body() const { return body_; }
  QComboBox* Combo1() const { return combo1_; }

 signals:
  // A body was appended (the other body lists append its name too).
  void bodyAdded(const QString& name);
  // A body was deleted: every body list is filled again.
  void bodyDeleted();

 private:
  struct ValueBox {
    QLineEdit* box;
    int slot;
    const char* caption;
  };
  void Choose(int index);
  void ShowCurrent();
  void ChooseConstant(int index);
  void Show(QLineEdit* box, double value);
  std::optional<double> NumberIn(const QLineEdit* box) const;
  void Store(QLineEdit* box, int slot);
  void UpdateEnabling();
  void AddBody();
  void DeleteBody();
  void ChooseColour();
  void ChoosePartners();
  int ConstantSlot() const { return slot::FirstConstant + system_.Constanteelegida; }

  EditedSystem& system_;
  QComboBox* body_;
  QComboBox* combo1_;
  QLineEdit* radio_;
  QLineEdit* valorconstante_;
  std::array<ValueBox, 6> values_{};
  QPushButton* interaccionacon_;
  QPushButton* cambcolor_;
  QPushButton* nuevocuerpo_;
  QPushButton* eliminar_;
  // What each value box showed last: while its text is still that text, the
  // box stands for the value itself.
  std::map<const QLineEdit*, ShownNumber> shown_;
};

}  // namespace velmora
