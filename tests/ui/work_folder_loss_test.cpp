// The work folder removed while the program runs (a cleaner of the temporary
// folder): the commands that need it make it again, and those that need the
// work files it held say that they are lost.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "files/atomic_file.h"
#include "main_window.h"
#include "message_windows.h"
#include "options_dialog.h"
#include "system_file_controller.h"
#include "ui_test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using uitest::Click;
using uitest::ShowNow;
using uitest::Visible;

// The text of the error window on screen; empty while there is none.
QString ErrorShown() {
  QWidget* error = Visible("Error");
  return error ? error->findChild<QLabel*>("Label")->text() : QString();
}

// Accepts the options dialog on screen with the left edge `xmin`, and its result window.
void AcceptOptions(MainWindow& w, const QString& xmin) {
  auto* dialog = w.findChild<Options*>();
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QLineEdit*>("Xmin")->setText(xmin);
  Click(dialog, "Aceptar");
  Click(Visible("Resultado"), "Command1");
}

TEST(LostWorkFolder, SaveSaysSoAndSavesAgainOnceTheOptionsAreAccepted) {
  MainWindow w;
  ShowNow(w);
  const WorkDirectory elsewhere = *WorkDirectory::Create();
  const fs::path file = elsewhere.Path() / "sistema.vlm";
  w.SystemFiles().Commands().SetChooser([&](QWidget*, const FileChoice&) { return QString::fromStdString(file); });
  w.Action("Novo")->trigger();
  AcceptOptions(w, "-3");
  w.Action("Guardarcomo")->trigger();
  const auto saved = ReadWholeFile(file);
  ASSERT_TRUE(saved);
  const fs::path folder = w.Work()->Path();

  fs::remove_all(folder);
  w.Action("Guardar")->trigger();
  EXPECT_EQ(ErrorShown(), kWorkFilesLost);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(ReadWholeFile(file), saved);

  // "Aceptar" leads to the options dialog; its commit writes the work files anew.
  QTimer::singleShot(0, &w, [&w] { AcceptOptions(w, "-2"); });
  Click(Visible("Error"), "Command1");  // returns once the modal dialog is gone
  EXPECT_TRUE(fs::exists(w.WorkFile(workfile::Expressions)));
  w.Action("Guardar")->trigger();
  EXPECT_EQ(ErrorShown(), QString());
  const auto again = ReadWholeFile(file);
  ASSERT_TRUE(again);
  EXPECT_NE(again, saved);  // the new left edge
}

TEST(LostWorkFolder, OptionsDialogSaysSoOverItself) {
  MainWindow w;
  ShowNow(w);
  w.Action("Novo")->trigger();
  AcceptOptions(w, "-3");
  const fs::path folder = w.Work()->Path();
  fs::remove_all(folder);

  bool checked = false;
  QTimer::singleShot(0, &w, [&] {
    auto* dialog = w.findChild<Options*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ErrorShown(), kWorkFilesLost);
    Click(Visible("Error"), "Command1");
    EXPECT_TRUE(dialog->isVisible());
    AcceptOptions(w, "-2");
    checked = true;
  });
  w.Action("Ajustes")->trigger();  // modal: returns once the dialog is gone
  EXPECT_TRUE(checked);
  EXPECT_EQ(ErrorShown(), QString());
  EXPECT_TRUE(fs::exists(w.WorkFile(workfile::GeneralX)));
  EXPECT_EQ(w.State().Equismin, -2);
}

TEST(LostWorkFolder, EveryRunStartSaysSo) {
  MainWindow w;
  ShowNow(w);
  uitest::CommitSystem(w, 20, 0, 10);
  const fs::path folder = w.Work()->Path();
  const std::vector<std::pair<const char*, void (MainWindow::*)()>> starts = {
      {"Play2d", &MainWindow::Play2Dc},
      {"Play3d", &MainWindow::Play3Dc},
      {"Tray2dsintempo", &MainWindow::TRay2d},
      {"Tray3dsintempo", &MainWindow::Tray3d},
  };
  for (const auto& [name, start] : starts) {
    fs::remove_all(folder);
    (w.*start)();
    EXPECT_EQ(ErrorShown(), kWorkFilesLost) << name;
    EXPECT_FALSE(w.State().Estacorriendo) << name;
    EXPECT_TRUE(fs::is_directory(folder)) << name;
    if (QWidget* error = Visible("Error")) error->close();
  }
}

}  // namespace
}  // namespace velmora
