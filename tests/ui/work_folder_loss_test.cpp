// The work folder removed while the program runs (a cleaner of the temporary
// folder): the commands that need it make it again, and those that need the
// work files it held say that they are lost.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "files/atomic_file.h"
#include "files/expressions.h"
#include "main_window.h"
#include "message_windows.h"
#include "options_dialog.h"
#include "options_wiring.h"
#include "system_file_controller.h"
#include "ui_test_support.h"
#include "varcontrol_dialog.h"
#include "scratch_folder.h"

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
  const fixtures::ScratchFolder elsewhere;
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
  EXPECT_TRUE(fs::exists(w.Work()->File(workfile::Expressions)));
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
  EXPECT_TRUE(fs::exists(w.Work()->File(workfile::GeneralX)));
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

// A scratch folder of the test's own, removed at the end.
class ScratchFolder : public fixtures::ScratchFolder {
 public:
  ScratchFolder() : fixtures::ScratchFolder("lost-folder-test-") {}
};

// Every file of `folder` by name, with its content.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadWholeFile(entry.path()).value_or("(unreadable)");
  return files;
}

// How the work folder is lost for good.
enum class Loss { Removed, TakenByALink, TakenByAnotherUser };

// A main window whose work folder is made in a base of its own while the
// current folder is another scratch folder; both are put back at the end.
class WindowInScratch {
 public:
  WindowInScratch() : previousFolder_(fs::current_path()) {
    if (const char* old = getenv("TMPDIR")) previousTmpdir_ = old;
    setenv("TMPDIR", base_.Path().c_str(), 1);
    fs::current_path(current_.Path());
    window_.emplace();
    uitest::ShowNow(*window_);
  }
  ~WindowInScratch() {
    if (QWidget* error = uitest::Visible("Error")) error->close();
    window_.reset();
    fs::current_path(previousFolder_);
    if (previousTmpdir_)
      setenv("TMPDIR", previousTmpdir_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  MainWindow& Window() { return *window_; }
  const fs::path& Current() const { return current_.Path(); }
  const fs::path& Saves() const { return saves_.Path(); }

  // Loses the work folder as `loss` says; the files of the other folder now
  // at its path, or nothing where no path can be taken (a user's rights).
  std::optional<fs::path> Lose(Loss loss) {
    const fs::path folder = window_->Work()->Path();
    switch (loss) {
      case Loss::Removed: fs::remove_all(base_.Path()); return fs::path();
      case Loss::TakenByALink:
        fs::remove_all(folder);
        Fill(taken_.Path());
        fs::create_directory_symlink(taken_.Path(), folder);
        return taken_.Path();
      case Loss::TakenByAnotherUser:
        fs::remove_all(folder);
        fs::create_directory(folder);
        Fill(folder);
        for (const auto& entry : fs::directory_iterator(folder))
          if (chown(entry.path().c_str(), 65534, 65534) != 0) return std::nullopt;
        if (chown(folder.c_str(), 65534, 65534) != 0) return std::nullopt;
        return folder;
    }
    return std::nullopt;
  }

 private:
  // Another system than the window's: fifty bodies, and values handed back.
  static void Fill(const fs::path& folder) {
    uitest::WriteFiftyBodies(folder);
    ASSERT_TRUE(WriteFileAtomic(folder / workfile::EditedState, "\"x\"\r\n7\r\n"));
  }

  ScratchFolder base_, current_, taken_, saves_;
  fs::path previousFolder_;
  std::optional<std::string> previousTmpdir_;
  std::optional<MainWindow> window_;
};

// A one-body system in the work files and the live state, with its names.
void CommitOneBody(MainWindow& w) {
  uitest::CommitSystem(w, 20, 0, 10);
  Expressions e;
  e.names = {"Uno"};
  e.interactions = {false};
  ASSERT_TRUE(WriteFileAtomic(w.Work()->File(workfile::Expressions), *WriteExpressions(e)));
  w.Pegote();
  ASSERT_EQ(w.State().Totalcuerpos, 1);
}

OptionsController& OptionsOf(MainWindow& w) { return w.findChild<MainWindowOptions*>()->Controller(); }

TEST(LostWorkFolder, EveryCommandChangesNothingAndSaysSoWhereTheFolderIsGoneForGood) {
  // Each command gets the loss to make at its moment: most lose the folder
  // first; those with a dialog lose it while the dialog is open.
  using Command = std::function<void(WindowInScratch&, const std::function<void()>& lose)>;
  const auto plain = [](void (*run)(MainWindow&)) {
    return Command([run](WindowInScratch& s, const std::function<void()>& lose) {
      lose();
      run(s.Window());
    });
  };
  const std::vector<std::pair<const char*, Command>> commands = {
      {"options load",
       plain([](MainWindow& w) {
         OptionsOf(w).Show(true);  // returns at once: no dialog
         EXPECT_EQ(OptionsOf(w).Dialog(), nullptr);
       })},
      {"options commit",
       [](WindowInScratch& s, const std::function<void()>& lose) {
         MainWindow& w = s.Window();
         w.SystemFiles().Commands().Nuevo();
         auto* dialog = w.findChild<Options*>();
         ASSERT_NE(dialog, nullptr);
         dialog->findChild<QLineEdit*>("Xmin")->setText("-3");
         lose();
         Click(dialog, "Aceptar");
         EXPECT_NE(w.State().Equismin, -3);
         EXPECT_EQ(Visible("Resultado"), nullptr);
         EXPECT_EQ(OptionsOf(w).Dialog(), nullptr);
       }},
      {"variable control", plain([](MainWindow& w) { w.VariableControl().Control(); })},
      {"Volver al simulador",
       [](WindowInScratch& s, const std::function<void()>& lose) {
         MainWindow& w = s.Window();
         bool shown = false;
         QTimer::singleShot(0, &w, [&] {
           VarcontrolDialog* d = w.VariableControl().Dialog();
           ASSERT_TRUE(d && d->isVisible());
           shown = true;
           lose();
           QTest::mouseClick(d->Command1(), Qt::LeftButton);
           d->close();
         });
         w.VariableControl().Control();
         EXPECT_TRUE(shown);
       }},
      {"Cambiarvariables", plain([](MainWindow& w) { w.Cambiarvariables(); })},
      {"Guardar", plain([](MainWindow& w) { w.SystemFiles().Commands().Guardar(); })},
      {"Guardarc", plain([](MainWindow& w) { w.SystemFiles().Commands().Guardarc(); })},
      {"Guardar como", plain([](MainWindow& w) { w.SystemFiles().Commands().Guardarcomo(); })},
      {"Play2d", plain([](MainWindow& w) { w.Play2Dc(); })},
      {"Play3d", plain([](MainWindow& w) { w.Play3Dc(); })},
      {"Tray2dsintempo", plain([](MainWindow& w) { w.TRay2d(); })},
      {"Tray3dsintempo", plain([](MainWindow& w) { w.Tray3d(); })},
  };
  const std::pair<const char*, Loss> losses[] = {
      {"removed", Loss::Removed}, {"taken by a link", Loss::TakenByALink},
      {"taken by another user", Loss::TakenByAnotherUser}};
  for (const auto& [lossName, loss] : losses) {
    for (const auto& [commandName, command] : commands) {
      SCOPED_TRACE(std::string(commandName) + ", folder " + lossName);
      WindowInScratch scratch;
      MainWindow& w = scratch.Window();
      CommitOneBody(w);
      w.SystemFiles().Commands().SetChooser(
          [&](QWidget*, const FileChoice&) { return QString::fromStdString(scratch.Saves() / "sistema.vlm"); });
      std::optional<fs::path> taken;
      std::map<std::string, std::string> takenFiles;
      command(scratch, [&] {
        taken = scratch.Lose(loss);
        if (taken && !taken->empty()) takenFiles = Contents(*taken);
      });
      if (!taken) continue;  // no other user to give the folder to

      EXPECT_EQ(ErrorShown(), kWorkFolderGone);
      EXPECT_TRUE(fs::is_empty(scratch.Current()));
      EXPECT_TRUE(fs::is_empty(scratch.Saves()));
      if (!taken->empty()) {
        EXPECT_EQ(Contents(*taken), takenFiles);
      }
      EXPECT_EQ(w.State().Totalcuerpos, 1);
      EXPECT_NE(OptionsOf(w).System().Names().size(), 50u);
      EXPECT_FALSE(w.State().Estacorriendo);
    }
  }
}

// "&Nuevo" and "&Abrir..." write the work files anew: with the folder gone
// for good they say so once and change nothing, neither the caption nor the
// name, and no options dialog shows.
TEST(LostWorkFolder, NewAndOpenSayItOnceAndChangeNothing) {
  const std::pair<const char*, void (SystemFileCommands::*)()> commands[] = {
      {"Nuevo", &SystemFileCommands::Nuevo},   {"Nuevosistemac", &SystemFileCommands::Nuevosistemac},
      {"Abrir", &SystemFileCommands::Abrir},   {"Abrirc", &SystemFileCommands::Abrirc},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    CommitOneBody(w);
    bool asked = false;
    w.SystemFiles().Commands().SetChooser([&](QWidget*, const FileChoice&) {
      asked = true;
      return QString();
    });
    const QString caption = w.windowTitle();
    ASSERT_TRUE(scratch.Lose(Loss::Removed));

    (w.SystemFiles().Commands().*command)();
    int errors = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) errors += top->objectName() == "Error" && top->isVisible();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ErrorShown(), kWorkFolderGone);
    EXPECT_FALSE(asked);
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_EQ(OptionsOf(w).Dialog(), nullptr);
    EXPECT_EQ(w.State().Totalcuerpos, 1);
  }
}

}  // namespace
}  // namespace velmora
