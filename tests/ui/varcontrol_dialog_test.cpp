/*
 * Tests of the variable-control dialog as the main window opens it. Each test first commits a
 * drifting system with CommitDrift. The dialog is modal, so the opening call returns only once it
 * is closed. The edits are therefore queued with a zero timer before that call and run inside the
 * dialog's event loop. Afterwards the test checks what reached the window's state, the run and the
 * work folder.
 */
#include "varcontrol_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <limits>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "main_window.h"
#include "numeric/number_text.h"
#include "run_controller.h"
#include "ui_test_support.h"

namespace velmora {
namespace {

using uitest::ShowNow;

// kSpeed times kStep is the x gained per step under the velocity law: 0.01 × 0.5 = 0.005.
constexpr double kStep = 0.5;
constexpr double kSpeed = 0.01;

// What an options commit leaves for `bodies` bodies, each named "Luna" and
// moving at vx = 0.01 under the velocity law vx := vx (Euler), steps of 0.5
// with 2 ms each.
void CommitDrift(MainWindow& w, int bodies = 1) {
  // Every law file here is compiled as a velocity law, unlike WriteDriftLaws, which writes
  // trajectory laws.
  const auto formula = [](std::vector<OperationRecord> r) {
    return WriteCompiledFormula(CompiledFormula{kVelocities, std::move(r)});
  };
  BodyRecord luna;
  luna.values[slot::X] = -0.9;
  luna.values[slot::Vx] = kSpeed;
  luna.values[slot::Mass] = 1;
  luna.values[slot::Radius] = 0.05;
  luna.green = 255;
  const auto count = static_cast<size_t>(bodies);
  // Steps of 0.5 from 0 to 1000 make 2000 steps at 0.002 s each, so a run outlasts the tests'
  // waits and can be paused mid-way.
  InitialConditions c{RunSettings{0, 1000, kStep, 0.002, -1, 1, 100}, std::vector<BodyRecord>(count, luna)};
  Expressions e;
  e.names = std::vector<std::string>(count, "Luna");
  // A count × count matrix of false: no pair of bodies interacts.
  e.interactions = std::vector<bool>(count * count, false);
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    WriteFileAtomic(dir.File(workfile::GeneralX), formula({{'N', slot::Vx, opcode::Copy, 0, 7}}));
    WriteFileAtomic(dir.File(workfile::GeneralY), formula({{'N', slot::Vy, opcode::Copy, 0, 8}}));
    WriteFileAtomic(dir.File(workfile::InteractionX), formula({}));
    WriteFileAtomic(dir.File(workfile::InteractionY), formula({}));
    WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(c));
    WriteFileAtomic(dir.File(workfile::Expressions), *WriteExpressions(e));
  });
  uitest::SetUnitView(w.State());
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  w.Pegote();
}

// Chooses an entry of a list as a click does.
void Choose(QComboBox* list, int index) {
  // setCurrentIndex alone does not emit activated, the signal a user's choice sends, so it is
  // emitted by hand for the dialog's handlers to react.
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// While the modal dialog is open: choose "Luna" and x, type `typed`, then
// hand back or close by the close box.
void EditWhenShown(MainWindow& w, const QString& typed, bool handBack, QString* testResult) {
  // The zero timer fires inside the modal dialog's loop, after the dialog is shown. An ASSERT
  // failing here leaves only this lambda, not the test.
  QTimer::singleShot(0, [&w, typed, handBack, testResult] {
    VarcontrolDialog* d = w.VariableControl().Dialog();
    ASSERT_TRUE(d && d->isVisible());
    // The dialog opens with an empty value and no body chosen.
    EXPECT_TRUE(d->Valor()->text().isEmpty());
    EXPECT_EQ(d->Cuerpecito()->currentIndex(), -1);
    Choose(d->Cuerpecito(), 0);
    // In the list checked by TheWindowAndItsTexts, A..W fill 0..22 and Radio is 23, so 24 is x.
    Choose(d->Variable(), 24);
    EXPECT_EQ(d->Variable()->currentText(), QStringLiteral("x"));
    // The stability test runs before the value is typed; its text goes back to the caller.
    QTest::mouseClick(d->TestButton(), Qt::LeftButton);
    *testResult = d->Resultadodeltest()->text();
    d->Valor()->clear();
    // "0,5" is typed with a decimal comma and is expected back as 0.5.
    QTest::keyClicks(d->Valor(), typed);
    if (handBack)
      QTest::mouseClick(d->Command1(), Qt::LeftButton);
    else
      d->close();
  });
}

TEST(VarcontrolDialog, APausedRunGoesOnFromTheValueHandedBack) {
  struct Case {
    const char* opener;
    bool handBack;
  } cases[] = {{"Control", true}, {"Variablecontrol", true}, {"Control", false}};
  for (const Case& c : cases) {
    MainWindow w;
    ShowNow(w);
    CommitDrift(w);
    w.Action("Begin")->trigger();
    // Waits up to 5 s for at least three steps, so the run is under way before it is paused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.State().Pasoactual >= 3; }, 5000));
    QTest::mouseClick(w.Picture2(), Qt::LeftButton);
    ASSERT_EQ(w.Picture2()->Colour(), kPausedColour);
    // Body indices start at 1: Constantes[1] is the first body.
    const double xPaused = w.State().Constantes[1][slot::X];
    const double clock = w.State().Constantes[1][slot::T];
    const std::int64_t paused = w.State().Pasoactual;

    QString testResult;
    EditWhenShown(w, QStringLiteral("0,5"), c.handBack, &testResult);
    if (QString(c.opener) == "Control")
      w.Action("Control")->trigger();
    else
      w.ToolbarButtonClick(QString::fromLatin1(c.opener));
    // Euler step doubling of a constant velocity: no difference but rounding.
    ASSERT_TRUE(testResult.startsWith(QStringLiteral("El error es ")) && testResult.endsWith(QStringLiteral(" metros.")));
    // "El error es " has 12 characters and " metros." has 8, so mid keeps only the number, e.g.
    // "0" from "El error es 0 metros.".
    const auto error = ParseUserNumber(testResult.mid(12, testResult.size() - 12 - 8).toStdString());
    ASSERT_TRUE(error) << testResult.toStdString();
    EXPECT_LT(*error, 1e-15);

    // The dialog is kept but hidden, and the run stays paused with its timer stopped. Neither work
    // file of the control remains.
    ASSERT_TRUE(w.VariableControl().Dialog());
    ASSERT_FALSE(w.VariableControl().Dialog()->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.Picture2()->Colour(), kPausedColour);
    EXPECT_FALSE(w.Runs().Timer().isActive());
    EXPECT_FALSE(std::filesystem::exists(w.Work()->File(workfile::VariableControl)));
    EXPECT_FALSE(std::filesystem::exists(w.Work()->File(workfile::EditedState)));
    // The clock is checked unchanged in both cases; only x takes the typed value.
    const double start = c.handBack ? 0.5 : xPaused;
    EXPECT_EQ(w.State().Constantes[1][slot::X], start) << c.opener;
    EXPECT_EQ(w.State().Constantes[1][slot::T], clock);

    QTest::mouseClick(w.Picture2(), Qt::LeftButton);  // resume
    // The run resumes and is paused again after at least five more steps. The count is read after
    // pausing, so no step slips in between.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.State().Pasoactual >= paused + 5; }, 5000));
    QTest::mouseClick(w.Picture2(), Qt::LeftButton);
    const double steps = static_cast<double>(w.State().Pasoactual - paused);
    // Each step adds 0.005; five steps from 0.5 give 0.525.
    EXPECT_NEAR(w.State().Constantes[1][slot::X], start + steps * kSpeed * kStep, 1e-12) << c.opener;
  }
}

TEST(VarcontrolDialog, TheWindowAndItsTexts) {
  MainWindow w;
  ShowNow(w);
  CommitDrift(w);
  QTimer::singleShot(0, [&w] {
    VarcontrolDialog* d = w.VariableControl().Dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Control de variables"));
    EXPECT_EQ(d->TestButton()->text(), QStringLiteral("Test de estabilidad"));
    EXPECT_EQ(d->Command1()->text(), QStringLiteral("Volver al simulador"));
    EXPECT_TRUE(d->Command1()->isDefault());
    QStringList items;
    for (int k = 0; k < d->Variable()->count(); ++k) items << d->Variable()->itemText(k);
    EXPECT_EQ(items.join(QLatin1Char(' ')),
              QStringLiteral("A B C D E F G H I J K L M N O P Q R S T U V W Radio x y Vx Vy z Vz"));
    EXPECT_EQ(d->Cuerpecito()->itemText(0), QStringLiteral("Luna"));
    QStringList texts;
    for (QLabel* label : d->findChildren<QLabel*>()) texts << label->text();
    for (const char* text : {"Cuerpo:", "Variable:", "Valor:", "Seleccione un cuerpo y una variable para cambiar su valor.",
                             "Realice un \"Test de Estabilidad\" para comprobar el peso del ruido numérico en la integración."})
      EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    // Enter hands back: the value typed for the chosen body goes to the run.
    Choose(d->Cuerpecito(), 0);
    // Index 12 is M in the list A..W.
    Choose(d->Variable(), 12);  // M
    d->Valor()->setText(QStringLiteral("2,5"));
    QTest::keyClick(d->Valor(), Qt::Key_Return);
  });
  w.VariableControl().Control();  // the opening command itself: no run is paused here
  ASSERT_TRUE(w.VariableControl().Dialog());
  EXPECT_FALSE(w.VariableControl().Dialog()->isVisible());
  // Masatotal follows the edit: one body of mass 2.5.
  EXPECT_EQ(w.State().Constantes[1][slot::Mass], 2.5);
  EXPECT_EQ(w.State().Masatotal, 2.5);
}

// Two bodies of one name: the second in the list is the one edited.
TEST(VarcontrolDialog, TheSecondOfTwoBodiesOfOneNameIsEdited) {
  MainWindow w;
  ShowNow(w);
  CommitDrift(w, 2);
  ASSERT_EQ(w.State().Totalcuerpos, 2);
  QTimer::singleShot(0, [&w] {
    VarcontrolDialog* d = w.VariableControl().Dialog();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Cuerpecito()->count(), 2);
    // The second entry edits Constantes[2], although both entries read "Luna".
    Choose(d->Cuerpecito(), 1);
    Choose(d->Variable(), 12);  // M
    d->Valor()->setText(QStringLiteral("7"));
    QTest::mouseClick(d->Command1(), Qt::LeftButton);
  });
  w.VariableControl().Control();
  EXPECT_EQ(w.State().Constantes[1][slot::Mass], 1);
  EXPECT_EQ(w.State().Constantes[2][slot::Mass], 7);
  // The total sums both bodies: 1 + 7 = 8.
  EXPECT_EQ(w.State().Masatotal, 8);
}

// A run that blew up: the dialog does not open and the error window says why.
TEST(VarcontrolDialog, AValueThatIsNotFiniteIsRefusedWithAMessage) {
  MainWindow w;
  ShowNow(w);
  CommitDrift(w);
  // One infinite coordinate is enough for Control to refuse before any dialog is made.
  w.State().Constantes[1][slot::X] = std::numeric_limits<double>::infinity();
  w.VariableControl().Control();
  EXPECT_EQ(w.VariableControl().Dialog(), nullptr);
  QWidget* error = uitest::Visible("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->findChild<QLabel*>("Label")->text(),
            QStringLiteral("Control de variables cancelado: hay valores infinitos o indefinidos."));
  EXPECT_FALSE(std::filesystem::exists(w.Work()->File(workfile::VariableControl)));
  // Command1 closes the error window; no dialog appears after it.
  uitest::Click(error, "Command1");
  EXPECT_EQ(uitest::Visible("Error"), nullptr);
  EXPECT_EQ(w.VariableControl().Dialog(), nullptr);
}

// Enter presses "Test de estabilidad" while that button has the focus, and
// "Volver al simulador" once the focus has moved on.
TEST(VarcontrolDialog, EnterRunsTheTestAgainWhileItsButtonHasTheFocus) {
  MainWindow w;
  ShowNow(w);
  CommitDrift(w);
  QString again;
  bool openAfterTest = false;
  QTimer::singleShot(0, [&] {
    VarcontrolDialog* d = w.VariableControl().Dialog();
    ASSERT_TRUE(d);
    QTest::mouseClick(d->TestButton(), Qt::LeftButton);
    ASSERT_FALSE(d->Resultadodeltest()->text().isEmpty());
    d->Resultadodeltest()->clear();
    // Return on the focused test button runs the test again and leaves the dialog open.
    QTest::keyClick(d->TestButton(), Qt::Key_Return);
    again = d->Resultadodeltest()->text();
    openAfterTest = d->isVisible();
    // With the focus in the value box, Return goes to the default button Command1, which closes
    // the dialog.
    d->Valor()->setFocus();
    QTest::keyClick(d->Valor(), Qt::Key_Return);
  });
  w.VariableControl().Control();
  EXPECT_TRUE(openAfterTest);
  EXPECT_TRUE(again.startsWith(QStringLiteral("El error es "))) << again.toStdString();
  EXPECT_FALSE(w.VariableControl().Dialog()->isVisible());
}

}  // namespace
}  // namespace velmora
