// A run with the Runge-Kutta integrator as a user makes it: a system typed
// into the options dialog with "Runge Kutta 4 (versión de Cash-Karp)"
// chosen, accepted, then started from the menus, timed and untimed, in 2D
// and in 3D.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "main_window.h"
#include "options_dialog.h"
#include "run_controller.h"
#include "ui_test_support.h"

namespace velmora {
namespace {

using uitest::Click;
using uitest::Find;
using uitest::Type;
using uitest::Visible;

// One body at (1, 0, 0.5) moving at (0, 1, 0) under the field (-x, -y, -z):
// the unit circle, x = cos t, y = sin t, and in 3D z = 0.5 cos t. Times 0 to
// 1 in steps of 0.1, 0.01 real seconds per step.
void CommitCircle(MainWindow& w) {
  w.Action("Novo")->trigger();  // the options dialog, not blocking
  auto* dialog = w.findChild<Options*>();
  ASSERT_NE(dialog, nullptr);
  Click(dialog, "Nuevocuerpo");
  QWidget* nuevo = Visible("Nuevocuerp");
  ASSERT_NE(nuevo, nullptr);
  QTest::keyClicks(Find<QLineEdit>(nuevo, "Nom"), "Uno");
  Click(nuevo, "Aceptar");
  auto* body = Find<QComboBox>(dialog, "Body");
  body->setCurrentIndex(0);
  emit body->activated(0);
  Type(dialog, "equis", "1");
  Type(dialog, "Vyes", "1");
  Type(dialog, "Zeta", "0,5");
  Type(dialog, "ParteX", "-x");
  Type(dialog, "ParteY", "-y");
  Find<QLineEdit>(dialog, "ParteZ")->setText("-z");
  Type(dialog, "Lapsus", "0,01");
  Find<QRadioButton>(dialog, "RK")->click();
  Click(dialog, "Aceptar");
  QWidget* result = Visible("Resultado");
  ASSERT_NE(result, nullptr) << "the commit succeeded";
  Click(result, "Command1");
  ASSERT_TRUE(w.State().RK);
}

TEST(RungeKuttaRuns, ChosenInTheOptionsDialogARunStartsFromTheMenuAndEnds) {
  struct Case {
    const char* action;
    const char* stepper;
    double endTime;  // 12 steps timed; untimed, with 10 steps per frame, two batches of 10
    bool threeD;
  } cases[] = {{"Begin", "Timersisrk1", 1.2, false},
               {"Sintempo2D", "Timsisrk1", 2.0, false},
               {"Begin3D", "Timersisrk13d", 1.2, true},
               {"Sintempo3D", "Timsisrk13d", 2.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    MainWindow w;
    uitest::ShowNow(w);
    CommitCircle(w);
    w.Action(c.action)->trigger();  // the untimed start returns when the run is over
    ASSERT_TRUE(w.Runs().Driver().ActiveStepper());
    EXPECT_EQ(Stepper(*w.Runs().Driver().ActiveStepper()).name, c.stepper);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Picture2()->Colour() == kEndedColour; }, 5000));
    EXPECT_EQ(w.Menus(), (MenuState{true, true, true, false}));
    const BodyRow& b = w.State().Constantes[1];
    EXPECT_NEAR(b[slot::T], c.endTime, 1e-12);
    // The error of the fifth-order step of 0.1 stays below 1e-7 over a turn.
    EXPECT_NEAR(b[slot::X], std::cos(c.endTime), 1e-7);
    EXPECT_NEAR(b[slot::Y], std::sin(c.endTime), 1e-7);
    EXPECT_NEAR(b[slot::Vx], -std::sin(c.endTime), 1e-7);
    EXPECT_NEAR(b[slot::Z], c.threeD ? 0.5 * std::cos(c.endTime) : 0.5, 1e-7);
  }
}

}  // namespace
}  // namespace velmora
