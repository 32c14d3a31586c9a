// The options dialog as a user meets it: opening on a new system, adding
// bodies, typing laws and values, committing, the message windows, reopening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <limits>

#include "app/live_state_commands.h"
#include "app/work_files.h"
#include "files/atomic_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "failing_allocation.h"
#include "files/work_directory.h"
#include "message_windows.h"
#include "model/state.h"
#include "options_controller.h"
#include "options_dialog.h"
#include "ui_test_support.h"

namespace velmora {
namespace {

// Drives the simulator's options dialog through its controller the way a user would, by clicking
// buttons, typing into widgets found by object name and answering message windows. Each test
// checks what reaches the work files, the shared simulation state and those windows. FakeHost
// implements OptionsHost over a new work directory seeded with start-up files, hands the
// controller the state it edits, and counts ended runs, applied commits and ended commits. When a
// commit gets past the number checks, it ends only once its "Resultado" or "Error" window is
// answered; that calls CommitEnded, which reloads the state from the written file. Each test
// builds its own host and controller, and TearDown answers any message window left open.
class FakeHost : public OptionsHost {
 public:
  // Seeding the directory with the start-up files is what makes the dialog open on a new system
  // with no bodies.
  FakeHost() { CreateStartupWorkFiles(*dir); }
  QWidget* HostWindow() override { return &window; }
  SimulationState& State() override { return state; }
  // Every need gets the same directory, reported intact, so tests can read back exactly what a
  // commit wrote.
  WorkAccess WorkFor(WorkNeed) override { return WorkAccess(*dir, WorkDirectory::Check::Intact); }
  void EndActiveRun() override { ++runsEnded; }
  // Only the success flag and the first text are kept, so tests can check the text the controller
  // reports for the centre's X position.
  void CommitApplied(bool succeeded, const QString& x, const QString&) override {
    ++applied;
    lastSucceeded = succeeded;
    centreX = x;
  }
  void CommitEnded() override {
    ++ended;
    // The state picks up committed bodies only here, so counts such as Totalcuerpos change only
    // after the result window is answered.
    ReloadRunConditions(state, File(workfile::InitialConditions));
  }
  // An unreadable file reads as "(none)", which lets a test tell a missing file apart from an
  // empty start-up file.
  std::string File(const char* name) const { return ReadWholeFile(dir->File(name)).value_or("(none)"); }

  QWidget window;
  SimulationState state;
  std::optional<WorkDirectory> dir = WorkDirectory::Create();
  // These counters are never reset, so within one test they total every call made so far.
  int runsEnded = 0, applied = 0, ended = 0;
  bool lastSucceeded = false;
  QString centreX;
};

using uitest::Click;
using uitest::Find;
using uitest::Type;
using uitest::Visible;

// Answers every window still open so that no test leaves one behind.
void CloseStrayWindows() {
  // A while loop is used because answering one window may leave another of the same name showing.
  for (const char* name : {"Resultado", "Error"})
    while (QWidget* w = Visible(name)) Click(w, "Command1");
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseStrayWindows(); }
  // Showing non-modally returns at once, so the test can act on the dialog that is returned.
  Options* Open() {
    controller.Show(false);
    return controller.Dialog();
  }
  void AddBody(Options* dialog, const QString& name) {
    Click(dialog, "Nuevocuerpo");
    // "Nuevocuerp" is the window that opens for a new body; the helper stops the test if it does
    // not appear.
    QWidget* nuevo = Visible("Nuevocuerp");
    ASSERT_NE(nuevo, nullptr);
    QLineEdit* nom = Find<QLineEdit>(nuevo, "Nom");
    QTest::mouseClick(nom, Qt::LeftButton);  // a click empties the box
    QTest::keyClicks(nom, name);
    Click(nuevo, "Aceptar");
  }
  // In Qt, setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
  // dialog's handler as a user's pick would.
  void ChooseBody(Options* dialog, int index) {
    auto* body = Find<QComboBox>(dialog, "Body");
    body->setCurrentIndex(index);
    emit body->activated(index);
  }

  FakeHost host;
  OptionsController controller{host};
};

TEST_F(OptionsDialogTest, OpensOnANewSystemWithTheDesignValues) {
  // These switches are set on purpose, so the check below shows that opening on a new system
  // clears all three.
  host.state.Paredes = host.state.Aba = host.state.fase = true;
  Options* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Opciones del simulador"));
  EXPECT_EQ(Find<QTabWidget>(dialog, "SSTab1")->tabText(Find<QTabWidget>(dialog, "SSTab1")->currentIndex()),
            QStringLiteral("Miscelánea"));
  EXPECT_EQ(Find<QTabWidget>(dialog, "SSTab3")->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>(dialog, "Combo1")->count(), 23);
  EXPECT_EQ(Find<QComboBox>(dialog, "VarConst")->count(), 23);
  EXPECT_EQ(Find<QComboBox>(dialog, "Body")->count(), 0);
  EXPECT_EQ(Find<QComboBox>(dialog, "VarCuer")->currentText(), QStringLiteral("Seleccione cuerpo"));
  // Numbers are shown with a decimal comma, so the step reads "0,1".
  EXPECT_EQ(Find<QLineEdit>(dialog, "Te")->text(), QStringLiteral("0,1"));
  EXPECT_TRUE(Find<QRadioButton>(dialog, "Acel")->isChecked());
  EXPECT_FALSE(host.state.Paredes || host.state.Aba || host.state.fase);
  // Opening again while open loads nothing and makes no second window.
  Find<QLineEdit>(dialog, "ParteX")->setText("x");
  // A second Show while the dialog is open must return the same window and leave the text typed
  // into ParteX as it was.
  controller.Show(false);
  EXPECT_EQ(controller.Dialog(), dialog);
  EXPECT_EQ(Find<QLineEdit>(dialog, "ParteX")->text(), "x");
}

// The black lines of the time page: four cells for the times, the frames per
// second in an open box under the middle of the grid.
TEST_F(OptionsDialogTest, TimeBoxesStandInTheirGridCells) {
  Options* dialog = Open();
  const struct {
    const char* box;
    const char* cell;
  } cells[] = {{"Tmin", "TimeCell1"}, {"Tmax", "TimeCell2"}, {"Te", "TimeCell3"}, {"Lapsus", "TimeCell4"},
               {"Fot", "FotCell"}};
  for (const auto& c : cells) {
    // Each time box must sit directly inside its own named cell widget, and Fot inside FotCell.
    QWidget* box = Find<QLineEdit>(dialog, c.box);
    ASSERT_NE(box->parentWidget(), nullptr);
    EXPECT_EQ(box->parentWidget()->objectName(), c.cell) << c.box;
  }
  // The time cells are laid out only once their tab is shown and pending events have run; before
  // that their geometries are not final.
  Find<QTabWidget>(dialog, "SSTab1")->setCurrentIndex(1);
  QApplication::processEvents();
  const QRect first = Find(dialog, "TimeCell1")->geometry();
  const QRect last = Find(dialog, "TimeCell4")->geometry();
  const QRect fot = Find(dialog, "FotCell")->geometry();
  // Cells 1 and 2 share a top edge and so do cells 3 and 4; FotCell lies lower than the cells and
  // falls inside their left and right bounds.
  EXPECT_EQ(first.top(), Find(dialog, "TimeCell2")->geometry().top());
  EXPECT_EQ(Find(dialog, "TimeCell3")->geometry().top(), last.top());
  EXPECT_GT(fot.top(), last.top());
  EXPECT_GT(fot.left(), first.left());
  EXPECT_LT(fot.right(), last.right());
}

TEST_F(OptionsDialogTest, TwoBodiesUnderGravityCommitAndComeBack) {
  Options* dialog = Open();
  AddBody(dialog, "Sol");
  AddBody(dialog, "Tierra");
  // Each body added shows up both in the list of bodies to edit and in the list used for the frame
  // body.
  EXPECT_EQ(Find<QComboBox>(dialog, "Body")->count(), 2);
  EXPECT_EQ(Find<QComboBox>(dialog, "Sistcuerpo")->count(), 2);
  // Appending a body chooses nothing in any list.
  EXPECT_EQ(Find<QComboBox>(dialog, "Body")->currentIndex(), -1);
  EXPECT_EQ(Find<QComboBox>(dialog, "Sistcuerpo")->currentIndex(), -1);
  EXPECT_EQ(Find<QComboBox>(dialog, "VarCuer")->currentText(), QStringLiteral("Seleccione cuerpo"));

  ChooseBody(dialog, 0);
  Find<QComboBox>(dialog, "Combo1")->setCurrentIndex(12);
  emit Find<QComboBox>(dialog, "Combo1")->activated(12);  // M
  Type(dialog, "Valorconstante", "1000");
  ChooseBody(dialog, 1);
  // Choosing another body refills the value box from that body, so the 1000 typed for Sol is not
  // carried over.
  EXPECT_EQ(Find<QLineEdit>(dialog, "Valorconstante")->text(), "0");  // Tierra's own M
  // Both "1,5" and "25.8" are accepted: on reopening they come back as 1.5 and 25.8, shown as
  // "1,5" and "25,8".
  Type(dialog, "equis", "1,5");
  Type(dialog, "Vyes", "25.8");
  Type(dialog, "ParteXi", "-M'*rx/r^3");
  Type(dialog, "ParteYi", "-M'*ry/r^3");
  // Choosing Vel and RK here is checked again after reopening, to show that the law type and the
  // method are stored.
  Find<QRadioButton>(dialog, "Vel")->click();
  Find<QRadioButton>(dialog, "RK")->click();

  Click(dialog, "Aceptar");
  QWidget* resultado = Visible("Resultado");
  ASSERT_NE(resultado, nullptr);
  EXPECT_EQ(Find<QLabel>(resultado, "Label")->text(), QStringLiteral("¡Éxito! El simulador está preparado"));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(host.lastSucceeded);
  EXPECT_EQ(host.centreX, QStringLiteral("Posición X = 0"));
  const auto ic = ReadInitialConditions(host.File(workfile::InitialConditions));
  ASSERT_TRUE(ic);
  ASSERT_EQ(ic->bodies.size(), 2u);
  EXPECT_EQ(ic->bodies[0].values[slot::Mass], 1000);
  // Tierra's mass was never typed, so this is the value a new body carries into the file.
  EXPECT_EQ(ic->bodies[1].values[slot::Mass], 1);
  EXPECT_EQ(ic->bodies[1].values[slot::X], 1.5);
  EXPECT_EQ(ic->bodies[1].values[slot::Vy], 25.8);
  // Bodies are counted from 1 in these arrays, so bodies 1 and 2 are Sol and Tierra; two new
  // bodies are set to interact both ways.
  EXPECT_TRUE(host.state.Interacciones[1][2] && host.state.Interacciones[2][1]);
  EXPECT_EQ(host.ended, 0);  // the reload waits for the result window

  Click(resultado, "Command1");
  EXPECT_EQ(host.ended, 1);
  EXPECT_EQ(host.state.Totalcuerpos, 2);
  QApplication::processEvents();
  // Pending events must run before the controller gives up its dialog, so this check waits for
  // processEvents.
  EXPECT_EQ(controller.Dialog(), nullptr);

  Options* again = Open();
  EXPECT_EQ(Find<QComboBox>(again, "Body")->count(), 2);
  EXPECT_EQ(Find<QComboBox>(again, "Body")->itemText(1), "Tierra");
  EXPECT_EQ(Find<QLineEdit>(again, "ParteXi")->text(), "-M'*rx/r^3");
  EXPECT_TRUE(Find<QRadioButton>(again, "Vel")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(again, "RK")->isChecked());
  // Under the velocity law ParteXi is disabled but keeps the text typed before.
  EXPECT_FALSE(Find<QLineEdit>(again, "ParteXi")->isEnabled());
  EXPECT_EQ(Find<QLabel>(again, "Funcion")->text(),
            QStringLiteral("Velocidad (x, y, t)  (También z, si el movimiento es en 3D)"));
  ChooseBody(again, 1);
  EXPECT_EQ(Find<QLineEdit>(again, "equis")->text(), "1,5");
  EXPECT_EQ(Find<QLineEdit>(again, "Vyes")->text(), "25,8");
}

// A box whose text is still, or again, the text the dialog showed gives
// back the stored value, which its 15 digits may not spell: a settings box
// and the body's value boxes alike, typed over and typed back, or untouched
// past the largest double.
TEST_F(OptionsDialogTest, ABoxTypedBackToItsShownTextGivesBackTheStoredValue) {
  // The first setting is the start time shown in Tmin, and the checks below compare it exactly
  // after the commit.
  InitialConditions conditions{RunSettings{8.371999999999465, 20, 0.5, 0, -1, 1, 10}, {BodyRecord{}}};
  BodyRecord& body = conditions.bodies[0];
  body.values[slot::X] = -.06000000000000001;
  body.values[slot::Radius] = 0.1 + 0.2;
  body.values[slot::Mass] = 1.0 / 3;
  body.values[slot::Vy] = std::numeric_limits<double>::max();
  Expressions expressions;
  expressions.names = {"Uno"};
  expressions.interactions = {false};
  // Writing both files before Open means the dialog loads these exact doubles, not start-up
  // values.
  ASSERT_TRUE(WriteFileAtomic(host.dir->File(workfile::InitialConditions), WriteInitialConditions(conditions)));
  ASSERT_TRUE(WriteFileAtomic(host.dir->File(workfile::Expressions), *WriteExpressions(expressions)));
  Options* dialog = Open();
  ChooseBody(dialog, 0);
  Find<QComboBox>(dialog, "Combo1")->setCurrentIndex(12);
  emit Find<QComboBox>(dialog, "Combo1")->activated(12);  // M

  const struct {
    const char* box;
    const char* shown;
    // When typedBack is false, the test only checks the shown text. "1,79769313486232E+308" rounds
    // up past the largest double, so just the untouched box can give it back.
    bool typedBack;
  } cases[] = {
      {"Tmin", "8,37199999999947", true},
      {"equis", "-0,06", true},
      {"Radio", "0,3", true},
      {"Valorconstante", "0,333333333333333", true},
      {"Vyes", "1,79769313486232E+308", false},
  };
  for (const auto& c : cases) {
    auto* box = Find<QLineEdit>(dialog, c.box);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.shown)) << c.box;
    if (!c.typedBack) continue;
    // Typing "1" first and then the shown text makes the box edited, so the stored value comes
    // back from a match with the shown text, not from a box left alone.
    Type(dialog, c.box, "1");
    Type(dialog, c.box, QString::fromUtf8(c.shown));
  }
  Click(dialog, "Aceptar");
  ASSERT_NE(Visible("Resultado"), nullptr);
  const auto committed = ReadInitialConditions(host.File(workfile::InitialConditions));
  ASSERT_TRUE(committed && committed->settings && committed->bodies.size() == 1);
  EXPECT_EQ(committed->settings->startTime, conditions.settings->startTime);
  // All value slots must match bit for bit, including 0.1 + 0.2 and 1.0 / 3, which 15 digits
  // cannot spell exactly.
  EXPECT_EQ(committed->bodies[0].values, body.values);
}

TEST_F(OptionsDialogTest, FormulaErrorKeepsTheDialogOpenAndTheFiles) {
  Options* dialog = Open();
  AddBody(dialog, "Uno");
  const std::string before = host.File(workfile::InitialConditions);
  // "x*(" leaves a bracket open, so the general X formula fails to compile when Aceptar is
  // clicked.
  Type(dialog, "ParteX", "x*(");
  Click(dialog, "Aceptar");
  QWidget* error = Visible("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(Find<QLabel>(error, "Label")->text(), QStringLiteral("En la parte X del campo general"));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(host.lastSucceeded);
  EXPECT_EQ(host.File(workfile::InitialConditions), before);
  // An empty string, not "(none)", means the start-up file is still there and was not rewritten.
  EXPECT_EQ(host.File(workfile::GeneralX), "");  // still the start-up file
  Click(error, "Command1");
  // A formula error still ends a commit, so answering its window counts one ended commit even
  // though nothing was applied.
  EXPECT_EQ(host.ended, 1);
  EXPECT_EQ(controller.Dialog(), dialog);
  EXPECT_EQ(Find<QLineEdit>(dialog, "ParteX")->text(), "x*(");
}

TEST_F(OptionsDialogTest, BadNumbersAreRefusedAndNothingIsLost) {
  Options* dialog = Open();
  AddBody(dialog, "Uno");
  const struct {
    const char* box;
    const char* text;
    const char* message;
  } cases[] = {
      {"Xmin", "menos uno", "«Mínimo valor de X» no es un número"},
      {"Ymax", "-1", "El mínimo y el máximo valor de Y han de ser distintos"},
      {"Te", "0", "El paso de integración no puede ser 0"},
      {"Fot", "0,0", "Los fotogramas/segundo no pueden ser 0"},
      {"Fot", "1000000000000000000000000000000000000000",
       "Los fotogramas/segundo han de estar entre -3,40282346638529E+38 y 3,40282346638529E+38"},
      {"equis", "1,5x", "«X» no es un número"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    // The dialog is fetched again each round because it must still be the one the controller holds
    // after each refused commit.
    Options* fresh = controller.Dialog();
    ChooseBody(fresh, 0);
    auto* box = Find<QLineEdit>(fresh, c.box);
    const QString old = box->text();
    box->setText(c.text);
    Click(fresh, "Aceptar");
    QWidget* error = Visible("Error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Find<QLabel>(error, "Label")->text(), QString::fromUtf8(c.message));
    Click(error, "Command1");
    // A refused value stays in its box so the user can correct it rather than type it again.
    EXPECT_EQ(box->text(), c.text);
    EXPECT_EQ(host.applied, 0);
    // Number checks refuse before any commit begins, so unlike a formula error they end nothing
    // and apply nothing.
    EXPECT_EQ(host.ended, 0);
    box->setText(old);
  }
  // The file still holds what was there at start-up, so no refused round wrote it.
  EXPECT_EQ(host.File(workfile::InitialConditions), "0\r\n");
  (void)dialog;
}

TEST_F(OptionsDialogTest, FormulaBoxesRefuseTypedBlanksAndApostrophes) {
  Options* dialog = Open();
  const struct {
    const char* box;
    const char* shown;
  } cases[] = {{"ParteX", "xyA"}, {"ParteY", "xyA'"}, {"ParteXi", "xyA'"}, {"ParteYi", "xyA'"}};
  for (const auto& c : cases) {
    auto* box = Find<QLineEdit>(dialog, c.box);
    box->clear();
    QTest::keyClicks(box, "x y");
    QTest::keyClicks(box, "A'");
    // Blanks are dropped in every box, but the apostrophe is dropped only in ParteX: it shows
    // "xyA" while the others show "xyA'".
    EXPECT_EQ(box->text(), c.shown) << c.box;
  }
  // A refused key typed over a selection deletes the selection, as a typed
  // key does; only the key's own character is not taken.
  auto* y = Find<QLineEdit>(dialog, "ParteY");
  // In "xyA'", the selection covers "yA", so the space removes those two characters and leaves
  // "x'".
  y->setSelection(1, 2);
  QTest::keyClick(y, Qt::Key_Space);
  EXPECT_EQ(y->text(), "x'");
  auto* x = Find<QLineEdit>(dialog, "ParteX");
  // In "xyA", the selection covers "x", so the refused apostrophe removes that character and
  // leaves "yA".
  x->setSelection(0, 1);
  QTest::keyClicks(x, "'");
  EXPECT_EQ(x->text(), "yA");
  // Pasted text is taken as it stands.
  y->end(false);
  // insert bypasses the key filter, so the blank inside "a b" stays.
  y->insert("a b");
  EXPECT_EQ(y->text(), "x'a b");
}

TEST_F(OptionsDialogTest, LawTypeButtonsEnableAndClear) {
  Options* dialog = Open();
  Find<QCheckBox>(dialog, "Aba")->setChecked(true);
  // Aba, Rebote and RK are set first so that clicking Tray can be seen to reset each of them.
  Find<QRadioButton>(dialog, "Rebote")->setChecked(true);
  Find<QRadioButton>(dialog, "RK")->setChecked(true);
  Find<QRadioButton>(dialog, "Tray")->click();
  EXPECT_EQ(Find<QLabel>(dialog, "Funcion")->text(), QStringLiteral("Posición (t)"));
  EXPECT_FALSE(Find<QCheckBox>(dialog, "Aba")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "Aba")->isEnabled());
  // Tray also moves the choices to Tunel and Euler, since RK and Aba are disabled under it.
  EXPECT_TRUE(Find<QRadioButton>(dialog, "Tunel")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(dialog, "Euler")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(dialog, "RK")->isEnabled());
  Find<QRadioButton>(dialog, "Acel")->click();
  EXPECT_TRUE(Find<QCheckBox>(dialog, "Aba")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(dialog, "Aba")->isChecked());
  EXPECT_TRUE(Find<QLineEdit>(dialog, "ParteXi")->isEnabled());
  EXPECT_EQ(Find<QLabel>(dialog, "Funcion")->text(),
            QStringLiteral("Aceleración (x, y, vx, vy, t)  (También z, vz, si el movimiento es en 3D)"));
}

TEST_F(OptionsDialogTest, DurationZComponentsAndFrameBody) {
  Options* dialog = Open();
  auto* durac = Find<QLineEdit>(dialog, "Durac");
  // Durac stays empty until it is clicked; the click computes it from the time boxes, giving "1"
  // for the design values.
  EXPECT_EQ(durac->text(), "");
  QTest::mouseClick(durac, Qt::LeftButton);
  EXPECT_EQ(durac->text(), "1");
  // With a step of 0 the duration cannot be computed, so the next click shows the message instead
  // of a number.
  Find<QLineEdit>(dialog, "Te")->setText("0");
  QTest::mouseClick(durac, Qt::LeftButton);
  EXPECT_EQ(durac->text(), QStringLiteral("Datos incorrectos"));

  Find<QRadioButton>(dialog, "Vel")->click();
  Click(dialog, "TerceraDimension");
  QWidget* tercera = Visible("Tercera");
  ASSERT_NE(tercera, nullptr);
  // Under the velocity law the second box of the z window is disabled, so only ParteZ changes and
  // ParteZi keeps "0".
  EXPECT_FALSE(Find<QLineEdit>(tercera, "Text2")->isEnabled());
  Find<QLineEdit>(tercera, "Text1")->setText("-z");
  Click(tercera, "Command1");
  EXPECT_EQ(Find<QLineEdit>(dialog, "ParteZ")->text(), "-z");
  EXPECT_EQ(Find<QLineEdit>(dialog, "ParteZi")->text(), "0");

  AddBody(dialog, "Gemelo");
  AddBody(dialog, "Gemelo");
  auto* sist = Find<QComboBox>(dialog, "Sistcuerpo");
  // Both bodies are named "Gemelo", so only the position in the list can tell them apart.
  sist->setCurrentIndex(1);
  emit sist->activated(1);
  EXPECT_EQ(host.state.Conquecuerposemueve, 2);  // by position, though the names repeat
  // A typed character changes no choice; an arrow key chooses like a click.
  QTest::keyClick(sist, Qt::Key_G);
  EXPECT_EQ(sist->currentIndex(), 1);
  // Up moves from index 1 to 0, and the state follows with body 1, counted from 1.
  QTest::keyClick(sist, Qt::Key_Up);
  EXPECT_EQ(sist->currentIndex(), 0);
  EXPECT_EQ(host.state.Conquecuerposemueve, 1);
  // The list shows the frame body again when a character is typed.
  sist->setCurrentIndex(1);
  QTest::keyClick(sist, Qt::Key_Space);
  EXPECT_EQ(sist->currentIndex(), 0);
  EXPECT_EQ(host.state.Conquecuerposemueve, 1);
}

TEST_F(OptionsDialogTest, TheFollowedBodyComesBackAfterACommit) {
  Options* dialog = Open();
  AddBody(dialog, "Gemelo");
  AddBody(dialog, "Gemelo");
  auto* sist = Find<QComboBox>(dialog, "Sistcuerpo");
  sist->setCurrentIndex(1);
  emit sist->activated(1);
  // Option1 and the frame body picked above are both checked after reopening, to show they survive
  // a commit.
  Find<QRadioButton>(dialog, "Option1")->click();
  Click(dialog, "Aceptar");
  QWidget* resultado = Visible("Resultado");
  ASSERT_NE(resultado, nullptr);
  Click(resultado, "Command1");
  QApplication::processEvents();

  Options* again = Open();
  EXPECT_TRUE(Find<QRadioButton>(again, "Option1")->isChecked());
  EXPECT_EQ(Find<QComboBox>(again, "Sistcuerpo")->currentIndex(), 1);
  EXPECT_EQ(host.state.Conquecuerposemueve, 2);
}

TEST_F(OptionsDialogTest, SmallDialogsAnswerTheBodyEditor) {
  Options* dialog = Open();
  AddBody(dialog, "A");
  AddBody(dialog, "B");
  AddBody(dialog, "C");
  // Cancelling a new body adds nothing.
  Click(dialog, "Nuevocuerpo");
  // Command1 closes the new-body window without adding, so the count stays at 3.
  Click(Visible("Nuevocuerp"), "Command1");
  EXPECT_EQ(controller.System().Numerodecuerpos, 3);
  // A double quote cannot be typed into a name.
  Click(dialog, "Nuevocuerpo");
  QLineEdit* nom = Find<QLineEdit>(Visible("Nuevocuerp"), "Nom");
  // This time the box is not clicked first, so it keeps its preset text and typing appends to it.
  EXPECT_EQ(nom->text(), "Cuerpo");
  QTest::keyClicks(nom, "\"x");
  EXPECT_EQ(nom->text(), "Cuerpox");
  Click(Visible("Nuevocuerp"), "Command1");

  // No body chosen: nothing of one body can be edited.
  EXPECT_FALSE(Find<QPushButton>(dialog, "Eliminar")->isEnabled());
  EXPECT_FALSE(Find<QLineEdit>(dialog, "equis")->isEnabled());

  ChooseBody(dialog, 1);
  Click(dialog, "Interaccionacon");
  QWidget* partners = Visible("Interacciona");
  ASSERT_NE(partners, nullptr);
  auto* list = Find<QListWidget>(partners, "List1");
  // The list holds all three bodies. The chosen body, B at item 1, is unselected, and A and C are
  // selected because new bodies interact with each other.
  EXPECT_TRUE(list->item(0)->isSelected() && list->item(2)->isSelected());
  EXPECT_FALSE(list->item(1)->isSelected());
  list->item(0)->setSelected(false);
  Click(partners, "Command1");
  // Deselecting A removes the B–A pair in both directions, while B–C (indices 2 and 3) stays.
  EXPECT_FALSE(controller.System().Interaccionan[2][1] || controller.System().Interaccionan[1][2]);
  EXPECT_TRUE(controller.System().Interaccionan[2][3]);

  Click(dialog, "Cambcolor");
  QWidget* colour = Visible("Elegircolor");
  ASSERT_NE(colour, nullptr);
  Find<QScrollBar>(colour, "Colores0")->setValue(200);
  Click(colour, "Aceptar");
  // Cuerpos is also counted from 1, so the chosen B is Cuerpos[2]; the first scroll bar sets its
  // red value.
  EXPECT_EQ(controller.System().Cuerpos[2].Colorrojo, 200);
  Click(dialog, "Cambcolor");  // starts from the colour just chosen
  EXPECT_EQ(Find<QScrollBar>(Visible("Elegircolor"), "Colores0")->value(), 200);
  Click(Visible("Elegircolor"), "Aceptar");

  Click(dialog, "Eliminar");
  EXPECT_EQ(controller.System().Names(), (std::vector<std::string>{"A", "C"}));
  // After deleting, no body is chosen, and VarCuer shows an empty text rather than the prompt
  // shown on opening.
  EXPECT_EQ(Find<QComboBox>(dialog, "VarCuer")->currentText(), "");
  EXPECT_EQ(Find<QComboBox>(dialog, "Body")->currentIndex(), -1);
  EXPECT_FALSE(Find<QLineEdit>(dialog, "equis")->isEnabled());
}

TEST_F(OptionsDialogTest, ModalShowingReturnsAfterTheCommitHasEnded) {
  bool resultShown = false;
  // The timer fires inside the modal loop that Show(true) runs, so the lambda acts while the
  // dialog is up.
  QTimer::singleShot(0, [&] {
    // Enter in a box presses the default button "&Aceptar".
    auto* varCuer = Find<QComboBox>(controller.Dialog(), "VarCuer");
    // VarCuer is editable, so Return pressed in its line edit goes to the dialog's default button.
    QTest::keyClick(varCuer->lineEdit(), Qt::Key_Return);
    QWidget* resultado = Visible("Resultado");
    resultShown = resultado != nullptr;
    if (resultado) Click(resultado, "Command1");
  });
  controller.Show(true);
  // Show(true) returns only after the result window is answered, so the commit has ended and the
  // dialog is gone by then.
  EXPECT_TRUE(resultShown);
  EXPECT_EQ(host.ended, 1);
  EXPECT_EQ(controller.Dialog(), nullptr);
}

TEST_F(OptionsDialogTest, ErrorWindowLeadsBackToTheOptionsDialog) {
  bool opened = false;
  // A plain error window is shown and answered first, so the controller's window below follows an
  // earlier one.
  ShowError(&host.window, QStringLiteral("Apertura de archivo cancelada."), false, [] {});
  CloseStrayWindows();
  QTimer::singleShot(0, [&] {
    // This runs at the first event loop after the error window is answered; opened is true only if
    // the dialog is showing by then.
    opened = controller.Dialog() != nullptr && controller.Dialog()->isVisible();
    Click(controller.Dialog(), "Aceptar");
    if (QWidget* r = Visible("Resultado")) Click(r, "Command1");
  });
  controller.ShowErrorWindow(QStringLiteral("Apertura de archivo cancelada."), false);
  Click(Visible("Error"), "Command1");
  EXPECT_TRUE(opened);
}

// Failures reported one after another share the one error window: it shows
// the latest message, and its "Aceptar" shows the options dialog once.
TEST_F(OptionsDialogTest, FailuresInARowShareTheOneErrorWindow) {
  controller.ShowErrorWindow(QStringLiteral("Apertura de archivo cancelada."), false);
  controller.ShowErrorWindow(QStringLiteral("Error al guardar el archivo"), false);
  QWidgetList errors;
  // The top-level widgets are counted directly, since Visible returns at most one window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Error" && w->isVisible()) errors << w;
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(Find<QLabel>(errors[0], "Label")->text(), QStringLiteral("Error al guardar el archivo"));
  int dialogsShown = 0;
  QTimer::singleShot(0, [&] {
    // A single visible "Options" window shows that two failures in a row lead to one dialog.
    for (QWidget* w : QApplication::topLevelWidgets()) dialogsShown += w->objectName() == "Options" && w->isVisible();
    Click(controller.Dialog(), "Aceptar");
    if (QWidget* r = Visible("Resultado")) Click(r, "Command1");
  });
  Click(errors[0], "Command1");
  EXPECT_EQ(dialogsShown, 1);
  EXPECT_EQ(host.ended, 1);
  EXPECT_EQ(Visible("Error"), nullptr);
  EXPECT_EQ(Visible("Options"), nullptr);
}

TEST_F(OptionsDialogTest, LoadThatRunsOutOfMemoryLeavesEverythingAsItWas) {
  controller.System().AddBody("Uno");
  // These switches must survive the failed load; a load that succeeds clears such switches, as the
  // first test shows.
  host.state.Paredes = host.state.Izda = true;
  uitest::WriteFiftyBodies(host.dir->Path());

  // The failure is aimed at the size range of the fifty body records, so the load fails partway
  // through reading them.
  uitest::FailNextAllocationBetween(uitest::kFiftyBodyRecords.first, uitest::kFiftyBodyRecords.second);
  controller.Show(false);
  ASSERT_TRUE(uitest::AllocationFailed());
  EXPECT_EQ(controller.Dialog(), nullptr);
  QWidget* error = Visible("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(Find<QLabel>(error, "Label")->text(), kOutOfMemory);
  EXPECT_EQ(controller.System().Names(), std::vector<std::string>{"Uno"});
  EXPECT_TRUE(host.state.Paredes && host.state.Izda);
  Click(error, "Command1");

  // With the memory back, the same load fills the dialog.
  Options* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // A load that succeeds replaces the body "Uno" rather than adding to it, giving 50, not 51.
  EXPECT_EQ(controller.System().Numerodecuerpos, 50);
  EXPECT_EQ(Find<QComboBox>(dialog, "VarCuer")->count(), 50);
}

// Every large allocation of the checks and the commit (the body records, the
// snapshots, the texts) fails in turn: each failure says so, keeps the dialog
// and changes nothing, until the commit goes through.
TEST_F(OptionsDialogTest, CommitThatRunsOutOfMemoryChangesNothing) {
  uitest::WriteFiftyBodies(host.dir->Path());
  Options* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Type(dialog, "Xmin", "-3");
  // The two files are joined into one snapshot, so any change to either one shows in a single
  // comparison.
  const std::string files = host.File(workfile::InitialConditions) + host.File(workfile::Expressions);
  // This is set after the load, so it stays true only if a failed commit leaves the state alone.
  host.state.Paredes = true;
  int failures = 0;
  for (; failures < 50; ++failures) {
    // Allocations between 16384 and 1048576 bytes are targeted, and the third argument grows each
    // round, so each round fails a later allocation.
    uitest::FailNextAllocationBetween(16384, 1 << 20, failures);
    Click(dialog, "Aceptar");
    // A round in which the armed failure never fires is the round whose commit went through, and
    // it ends the loop.
    if (!uitest::AllocationFailed()) break;
    SCOPED_TRACE(failures);
    QWidget* error = Visible("Error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Find<QLabel>(error, "Label")->text(), kOutOfMemory);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(host.applied, 0);
    EXPECT_EQ(host.File(workfile::InitialConditions) + host.File(workfile::Expressions), files);
    EXPECT_TRUE(host.state.Paredes);  // the load's switches, not the commit's
    EXPECT_EQ(controller.System().Numerodecuerpos, 50);
    Click(error, "Command1");
  }
  uitest::FailNextAllocationBetween(0, 0, 1 << 30);  // disarmed
  // At least two large allocations were failed one by one before the commit succeeded.
  EXPECT_GE(failures, 2);
  EXPECT_EQ(host.applied, 1);
  EXPECT_TRUE(host.lastSucceeded);
}

}  // namespace
}  // namespace velmora
