// The options dialog reached from the main window's menus and toolbar, and
// its commit seen on the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <limits>

#include "files/atomic_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/work_directory.h"
#include "main_window.h"
#include "options_dialog.h"
#include "system_file_controller.h"
#include "ui_test_support.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

using uitest::Visible;

void Click(QWidget* root, const char* name) {
  ASSERT_NE(root, nullptr) << name;
  QTest::mouseClick(root->findChild<QPushButton*>(name), Qt::LeftButton);
}

TEST(OptionsOnTheMainWindow, NewSystemThenCommitReadiesTheSimulator) {
  MainWindow w;
  w.setEnabled(true);
  w.show();
  w.Labels().Label3->setText("12");
  w.Action("Novo")->trigger();  // shows the options dialog without blocking
  auto* dialog = w.findChild<Options*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  dialog->findChild<QLineEdit*>("Xmin")->setText("-3");
  Click(dialog, "Aceptar");
  Click(Visible("Resultado"), "Command1");

  EXPECT_TRUE(w.Menus().Simulador);
  EXPECT_FALSE(w.Menus().Control);
  EXPECT_EQ(w.Labels().Label3->text(), "0");
  EXPECT_EQ(w.Labels().Posx->text(), QStringLiteral("Posición X = -1"));
  EXPECT_EQ(w.State().Esquinax, -3);  // reloaded from the initial-conditions file
  EXPECT_EQ(ReadWholeFile(w.Work()->File(workfile::Expressions))->substr(0, 6), "\"0\"\r\n\"");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.findChild<Options*>(), nullptr);
}

TEST(OptionsOnTheMainWindow, SettingsCommandWaitsForTheModalDialog) {
  MainWindow w;
  w.setEnabled(true);
  w.show();
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  bool modal = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = w.findChild<Options*>();
    ASSERT_NE(dialog, nullptr);
    modal = dialog->windowModality() == Qt::ApplicationModal;
    dialog->findChild<QLineEdit*>("ParteY")->setText("(");
    Click(dialog, "Aceptar");
    QWidget* error = Visible("Error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->findChild<QLabel*>("Label")->text(), QStringLiteral("En la parte Y del campo general"));
    Click(error, "Command1");
    dialog->findChild<QLineEdit*>("ParteY")->setText("-y");
    Click(dialog, "Aceptar");
    Click(Visible("Resultado"), "Command1");
  });
  w.ToolbarButtonClick("Properties");
  EXPECT_TRUE(modal);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.findChild<Options*>(), nullptr);
  EXPECT_NE(ReadWholeFile(w.Work()->File(workfile::GeneralY))->find("\r\n"), std::string::npos);
}

// A system saved during a pause, opened, accepted unchanged in the options
// dialog and saved again keeps every byte: the boxes show 15 digits of the
// start time 8.371999999999465 and of the largest end time, and give back
// the values themselves.
TEST(OptionsOnTheMainWindow, AnUnchangedCommitSavesBackTheSameBytes) {
  MainWindow w;
  uitest::ShowNow(w);
  const fixtures::ScratchFolder folder;
  QString chosen;
  w.SystemFiles().Commands().SetChooser([&](QWidget*, const FileChoice&) { return chosen; });
  const auto path = [&](const char* name) { return QString::fromStdString((folder.Path() / name).string()); };
  // "&Nuevo" and "&Abrir..." show the dialog without blocking.
  const auto acceptOptions = [&] {
    Click(w.findChild<Options*>(), "Aceptar");
    Click(Visible("Resultado"), "Command1");
  };

  w.Action("Novo")->trigger();
  acceptOptions();
  // One body; the live state reloaded from the work files, then paused.
  auto conditions = ReadInitialConditions(*ReadWholeFile(w.Work()->File(workfile::InitialConditions)));
  auto expressions = ReadExpressions(*ReadWholeFile(w.Work()->File(workfile::Expressions)), 0);
  ASSERT_TRUE(conditions && conditions->settings && expressions);
  conditions->settings->endTime = std::numeric_limits<double>::max();
  conditions->settings->integrationStep = 1e300;
  conditions->bodies = {BodyRecord{}};
  conditions->bodies[0].values[slot::Mass] = 1;
  expressions->names = {"Uno"};
  expressions->interactions = {false};
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(*conditions)));
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::Expressions), *WriteExpressions(*expressions)));
  });
  w.Pegote();
  w.State().Constantes[1][slot::T] = 8.371999999999465;
  w.State().Constantes[1][slot::X] = 0.1 * 3;
  chosen = path("pausado.vlm");
  w.Action("Guardarcomo")->trigger();
  const auto paused = ReadWholeFile(folder.Path() / "pausado.vlm");
  ASSERT_TRUE(paused);
  ASSERT_NE(paused->find("\"8.371999999999465\"\r\n\"1.7976931348623157E+308\""), std::string::npos);

  w.Action("Abrir")->trigger();
  acceptOptions();
  chosen = path("otra vez.vlm");
  w.Action("Guardarcomo")->trigger();
  EXPECT_EQ(ReadWholeFile(folder.Path() / "otra vez.vlm"), paused);
}

}  // namespace
}  // namespace velmora
