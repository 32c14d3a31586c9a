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

#include "files/atomic_file.h"
#include "main_window.h"
#include "options_dialog.h"
#include "ui_test_support.h"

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
  EXPECT_EQ(ReadWholeFile(w.WorkFile(workfile::Expressions))->substr(0, 6), "\"0\"\r\n\"");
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
  EXPECT_NE(ReadWholeFile(w.WorkFile(workfile::GeneralY))->find("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velmora
