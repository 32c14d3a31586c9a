#pragma once
// The options dialog `Options`, "Opciones del simulador": the laws of motion
// as formulas, the bodies, the times, the view window, the reference frame,
// the integrator, the walls, the contact mode, the drawing mode and the value
// that the "+" and "-" keys change. Its window is created anew at every
// showing; the edited bodies live in the EditedSystem it is given.

#include <optional>
#include <string>
#include <vector>

#include "dialog_look.h"
#include "editor/option_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velmora {

class BodyEditor;

class Options : public look::FixedDialog {
  Q_OBJECT
 public:
  Options(QWidget* parent, EditedSystem& system, SimulationState& state);

  // The loading at the dialog's creation, from the two work files as read
  // (nothing for a file that is missing or does not read whole).
  void Load(const std::optional<InitialConditions>& conditions, const std::optional<Expressions>& expressions);

  // The settings as the controls hold them.
  OptionSettings Settings() const;
  // The message for the error window when a box does not hold a usable
  // number; empty when the commit may go on.
  std::string Refusal() const;
  // Shows the body text of the "+"/"-" keys as the commit left it.
  void ShowVariedBody(const std::string& text);
  // While its commit cannot write the work files (a full disk), the dialog
  // may be left: it gets a close box, and Esc or the close box leave it.
  void LetLeave();
  bool MayLeave() const { return mayLeave_; }

 signals:
  // "&Aceptar" (also Enter in any box): the commit.
  void aceptarPressed();
  // Left by Esc or its close box (only after LetLeave): nothing committed.
  void left();

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildLawsPage();
  QWidget* BuildGeneralFieldPage();
  QWidget* BuildInteractionsPage();
  QWidget* BuildSpaceTimePage();
  QWidget* BuildSpacePage();
  QWidget* BuildTimePage();
  QWidget* BuildMiscPage();
  void ShowSettings(const OptionSettings& settings);
  void ChooseLaw(LawType law);
  void EnableForLaw(LawType law);
  void FillBodyLists();
  void OpenZComponents();
  LawType Law() const;

  EditedSystem& system_;
  SimulationState& state_;
  bool mayLeave_ = false;
  // What the loading showed in the number boxes: an unedited box gives back
  // the value itself.
  std::vector<ShownSetting> shown_;
  BodyEditor* bodyEditor_ = nullptr;

  QTabWidget* sstab1_ = nullptr;
  QRadioButton *acel_ = nullptr, *vel_ = nullptr, *tray_ = nullptr;
  QLabel* funcion_ = nullptr;
  QLineEdit *parteX_ = nullptr, *parteY_ = nullptr, *parteZ_ = nullptr;
  QLineEdit *parteXi_ = nullptr, *parteYi_ = nullptr, *parteZi_ = nullptr;
  QLineEdit *tmin_ = nullptr, *tmax_ = nullptr, *te_ = nullptr, *lapsus_ = nullptr, *fot_ = nullptr;
  QLineEdit* durac_ = nullptr;
  QLineEdit *xmin_ = nullptr, *xmax_ = nullptr, *ymin_ = nullptr, *ymax_ = nullptr;
  QRadioButton *inercial_ = nullptr, *cm_ = nullptr, *option1_ = nullptr;
  QComboBox* sistcuerpo_ = nullptr;
  QRadioButton *trayectorias_ = nullptr, *dibujarcuerpos_ = nullptr;
  QCheckBox *cmasas_ = nullptr, *fases_ = nullptr;
  QRadioButton *euler_ = nullptr, *rk_ = nullptr;
  QComboBox *varConst_ = nullptr, *varCuer_ = nullptr;
  QLineEdit* varCant_ = nullptr;
  QCheckBox *dcha_ = nullptr, *izda_ = nullptr, *aba_ = nullptr, *ajo_ = nullptr;
  QRadioButton *tunel_ = nullptr, *rebote_ = nullptr, *ruptura_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace velmora
