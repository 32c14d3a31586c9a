// The work folder removed while the program runs (a cleaner of the temporary
// folder): the next command makes it again and writes its files back as they
// were; where they cannot be written back, every command that needs them
// says they are lost; where the folder cannot be made again, nothing changes.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/options_commit.h"
#include "files/atomic_file.h"
#include "files/expressions.h"
#include "main_window.h"
#include "message_windows.h"
#include "options_dialog.h"
#include "options_wiring.h"
#include "system_file_controller.h"
#include "ui_test_support.h"
#include "system_file_commands.h"
#include "varcontrol_dialog.h"
#include "file_size_limit.h"
#include "folder_contents.h"
#include "planted_names.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using uitest::Click;
using uitest::Find;
using uitest::ShowNow;
using uitest::Visible;

// The text of the error window on screen; empty while there is none.
QString ErrorShown() {
  QWidget* error = Visible("Error");
  return error ? error->findChild<QLabel*>("Label")->text() : QString();
}

// Takes the error window off the screen without answering it (its
// "Aceptar" may lead to a modal dialog).
void Dismiss() {
  if (QWidget* error = Visible("Error")) {
    error->hide();
    error->deleteLater();
  }
}

// A scratch folder of the test's own, removed at the end.
class ScratchFolder : public fixtures::ScratchFolder {
 public:
  ScratchFolder() : fixtures::ScratchFolder("lost-folder-test-") {}
};

using fixtures::FolderContents;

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
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::Expressions), *WriteExpressions(e)));
  });
  w.Pegote();
  ASSERT_EQ(w.State().Totalcuerpos, 1);
}

OptionsController& OptionsOf(MainWindow& w) { return w.findChild<MainWindowOptions*>()->Controller(); }

// From now on the file chooser answers `file`; an empty one cancels it.
void Choose(MainWindow& w, const fs::path& file) {
  w.SystemFiles().Commands().SetChooser(
      [chosen = QString::fromStdString(file)](QWidget*, const FileChoice&) { return chosen; });
}

// The options dialog's commit, its result window answered.
void CommitAndAnswer(QWidget* dialog) {
  Click(dialog, "Aceptar");
  Click(Visible("Resultado"), "Command1");
}

// Opens variable control, loses the folder while its dialog is open and
// presses "Volver al simulador"; a dialog that stays open is closed then.
void ReturnFromVariableControl(MainWindow& w, const std::function<void()>& lose) {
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
}

// How the work folder is lost for good, by its name in the test's name.
class GoneForGood : public testing::TestWithParam<std::pair<const char*, Loss>> {};

TEST_P(GoneForGood, EveryCommandChangesNothingAndSaysSo) {
  const Loss loss = GetParam().second;
  if (loss == Loss::TakenByAnotherUser && geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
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
       [](WindowInScratch& s, const std::function<void()>& lose) { ReturnFromVariableControl(s.Window(), lose); }},
      {"Cambiarvariables", plain([](MainWindow& w) { w.Cambiarvariables(); })},
      {"Guardar", plain([](MainWindow& w) { w.SystemFiles().Commands().Guardar(); })},
      {"Guardarc", plain([](MainWindow& w) { w.SystemFiles().Commands().Guardarc(); })},
      {"Guardar como", plain([](MainWindow& w) { w.SystemFiles().Commands().Guardarcomo(); })},
      {"Play2d", plain([](MainWindow& w) { w.Play2Dc(); })},
      {"Play3d", plain([](MainWindow& w) { w.Play3Dc(); })},
      {"Tray2dsintempo", plain([](MainWindow& w) { w.TRay2d(); })},
      {"Tray3dsintempo", plain([](MainWindow& w) { w.Tray3d(); })},
  };
  for (const auto& [commandName, command] : commands) {
    SCOPED_TRACE(commandName);
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    CommitOneBody(w);
    Choose(w, scratch.Saves() / "sistema.vlm");
    std::optional<fs::path> taken;
    std::map<std::string, std::string> takenFiles;
    command(scratch, [&] {
      taken = scratch.Lose(loss);
      if (taken && !taken->empty()) takenFiles = FolderContents(*taken);
    });
    ASSERT_TRUE(taken);

    EXPECT_EQ(ErrorShown(), kWorkFolderGone);
    EXPECT_TRUE(fs::is_empty(scratch.Current()));
    EXPECT_TRUE(fs::is_empty(scratch.Saves()));
    if (!taken->empty()) {
      EXPECT_EQ(FolderContents(*taken), takenFiles);
    }
    EXPECT_EQ(w.State().Totalcuerpos, 1);
    EXPECT_NE(OptionsOf(w).System().Names().size(), 50u);
    EXPECT_FALSE(w.State().Estacorriendo);
  }
}

INSTANTIATE_TEST_SUITE_P(LostWorkFolder, GoneForGood,
                         testing::Values(std::pair("Removed", Loss::Removed),
                                         std::pair("TakenByALink", Loss::TakenByALink),
                                         std::pair("TakenByAnotherUser", Loss::TakenByAnotherUser)),
                         [](const auto& info) { return std::string(info.param.first); });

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


// What the options dialog shows of the system: its boxes, its choices and
// its bodies.
std::string ShownSystem(MainWindow& w) {
  const Options* dialog = OptionsOf(w).Dialog();
  if (!dialog) return "(no dialog)";
  const OptionSettings o = dialog->Settings();
  std::string shown;
  for (const std::string* text : {&o.ParteX, &o.ParteY, &o.ParteZ, &o.ParteXi, &o.ParteYi, &o.ParteZi, &o.Tmin,
                                  &o.Tmax, &o.Te, &o.Lapsus, &o.Fot, &o.Xmin, &o.Xmax, &o.Ymin, &o.Ymax, &o.VarConst,
                                  &o.VarCuer, &o.VarCant})
    shown += *text + "|";
  shown += std::to_string(static_cast<int>(o.law)) + std::to_string(static_cast<int>(o.frame)) +
           std::to_string(o.frameBody) + std::to_string(o.Trayectorias) + std::to_string(o.Cmasas) +
           std::to_string(o.Fases) + std::to_string(o.Euler) + std::to_string(static_cast<int>(o.contact));
  for (const std::string& name : OptionsOf(w).System().Names()) shown += "|" + name;
  return shown;
}

// The work files by name, without the mark.
std::map<std::string, std::string> WorkFiles(MainWindow& w) {
  return fixtures::WorkFolderContents(w.Work()->Path());
}

// A user's system opened from "sis.vlm" and saved once, as the options
// dialog showed it and as the work files and the save hold it.
struct OpenedSystem {
  fs::path file;
  std::string shown;
  std::map<std::string, std::string> workFiles;
  std::string saved;
};

OpenedSystem OpenKepler(WindowInScratch& scratch) {
  MainWindow& w = scratch.Window();
  OpenedSystem opened;
  opened.file = scratch.Saves() / "sis.vlm";
  fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "examples" / "Orbita de Kepler.vlm", opened.file);
  Choose(w, opened.file);
  w.Action("Abrir")->trigger();
  opened.shown = ShownSystem(w);
  auto* dialog = OptionsOf(w).Dialog();
  EXPECT_NE(dialog, nullptr);
  if (!dialog) return opened;
  CommitAndAnswer(dialog);
  w.Action("Guardar")->trigger();
  EXPECT_EQ(ErrorShown(), QString());
  opened.workFiles = WorkFiles(w);
  opened.saved = ReadWholeFile(opened.file).value_or("(not saved)");
  return opened;
}

using fixtures::kNotes;
using fixtures::NotesBeside;

// The user's file beside the work folder, where there is one, holds what it held.
void ExpectNothingTouchedOutside(MainWindow& w) {
  const fs::path notes = NotesBeside(w.Work()->Path());
  if (fs::exists(notes)) {
    EXPECT_EQ(ReadWholeFile(notes), kNotes);
  }
}

// Every file the work folder held is back, byte for byte, as a regular file
// of the folder; nothing outside it was written.
void ExpectWorkFilesBack(MainWindow& w, const std::map<std::string, std::string>& before) {
  const auto now = WorkFiles(w);
  for (const auto& [name, content] : before) {
    const auto found = now.find(name);
    EXPECT_TRUE(found != now.end() && found->second == content) << name;
  }
  ExpectNothingTouchedOutside(w);
}

// How an outside cleaner takes the work files, or something else takes
// their names, given the folder.
struct LossWay {
  const char* name;
  void (*lose)(const fs::path& folder);
};
const LossWay kLossWays[] = {
    {"folder removed", [](const fs::path& folder) { fs::remove_all(folder); }},
    {"files removed, folder kept",
     [](const fs::path& folder) {
       for (const auto& entry : fs::directory_iterator(folder))
         if (entry.is_regular_file()) fs::remove(entry.path());
     }},
    {"two files removed",
     [](const fs::path& folder) {
       fs::remove(folder / workfile::Expressions);
       fs::remove(folder / workfile::GeneralX);
     }},
    {"files cut short",
     [](const fs::path& folder) {
       fs::resize_file(folder / workfile::Expressions, 100);
       fs::resize_file(folder / workfile::InitialConditions, 200);
     }},
    {"a link to a file outside the folder", fixtures::LinkToNotesAt},
    {"a link between two work files", fixtures::LinkBetweenWorkFiles},
    {"a FIFO", fixtures::FifoAt},
};

// Runs `then` once, within the command under way, the moment a window of
// that name shows.
class WhenShown : public QObject {
 public:
  WhenShown(const char* name, std::function<void()> then) : name_(name), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }
  bool Ran() const { return !then_; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (then_ && event->type() == QEvent::Show && watched->objectName() == name_) std::exchange(then_, nullptr)();
    return false;
  }

 private:
  QString name_;
  std::function<void()> then_;
};

// The error windows on screen.
int ErrorsOnScreen() {
  int errors = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) errors += top->objectName() == "Error" && top->isVisible();
  return errors;
}

// The error window on screen says `message`, alone, and is the window the
// user answers first: the latest modal one, over whatever the command showed.
void ExpectSaidOnceOnTop(const QString& message) {
  QCoreApplication::processEvents();
  EXPECT_EQ(ErrorsOnScreen(), 1);
  EXPECT_EQ(ErrorShown(), message);
  QWidget* error = Visible("Error");
  EXPECT_TRUE(error && QApplication::activeModalWidget() == error)
      << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName().toStdString() : "none");
}

// Answers the error window on screen.
void Answer() {
  if (QWidget* error = Visible("Error")) Click(error, "Command1");
}

// As ExpectSaidOnceOnTop, then answers the message; another message is
// taken off the screen unanswered, since its answer may open a modal dialog
// that nothing in the test would leave.
void AnswerSaidOnceOnTop(const QString& message) {
  ExpectSaidOnceOnTop(message);
  if (ErrorShown() == message)
    Answer();
  else
    Dismiss();
}

// Every command that meets lost files writes them back and says so once,
// over what it shows next; after it a save writes the same bytes and the
// options dialog shows the same system.
TEST(LostWorkFiles, EveryCommandWritesThemBackAndNothingIsLost) {
  using Command = std::function<void(MainWindow&, const std::function<void()>& lose)>;
  const auto plain = [](void (*run)(MainWindow&)) {
    return Command([run](MainWindow& w, const std::function<void()>& lose) {
      lose();
      run(w);
    });
  };
  const struct {
    const char* name;
    Command command;
    QString then;  // what the error window shows once the notice is answered
    bool runs;
  } rows[] = {
      {"Guardar", plain([](MainWindow& w) { w.Action("Guardar")->trigger(); }), QString(), false},
      {"Abrir, cancelled",
       plain([](MainWindow& w) {
         Choose(w, fs::path());
         w.Action("Abrir")->trigger();
       }),
       SystemFileCommands::kOpenCancelled, false},
      {"Volver al simulador", ReturnFromVariableControl, QString(), false},
      {"Play2d", plain([](MainWindow& w) { w.Play2Dc(); }), QString(), true},
      {"Play3d", plain([](MainWindow& w) { w.Play3Dc(); }), QString(), true},
      {"options load", plain([](MainWindow& w) { OptionsOf(w).Show(false); }), QString(), false},
  };
  for (const LossWay& way : kLossWays) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(way.name) + ", " + row.name);
      WindowInScratch scratch;
      MainWindow& w = scratch.Window();
      const OpenedSystem opened = OpenKepler(scratch);
      ASSERT_FALSE(opened.workFiles.empty());
      const fs::path folder = w.Work()->Path();

      row.command(w, [&] { way.lose(folder); });
      AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
      EXPECT_EQ(ErrorShown(), row.then);
      Dismiss();
      EXPECT_EQ(w.State().Estacorriendo, row.runs);
      ExpectWorkFilesBack(w, opened.workFiles);
      if (row.runs) continue;  // a save would store the state the run has reached

      if (!OptionsOf(w).Dialog()) {
        w.Action("Guardar")->trigger();
        EXPECT_EQ(ErrorShown(), QString());
        EXPECT_EQ(ReadWholeFile(opened.file), opened.saved);
        OptionsOf(w).Show(false);
      }
      EXPECT_EQ(ErrorShown(), QString());
      EXPECT_EQ(ShownSystem(w), opened.shown);
    }
  }
}

// A user's edit, committed, then the files lost before the next command,
// while the commit's result window shows, or the moment it shows, within the
// commit (with a full disk too, until the save): nothing of the edit is lost.
// What the save writes, the work files and the options dialog are as where
// nothing was lost, and the loss is said once, by the first command after it:
// the reload that answering the result window runs, or the save.
TEST(LostWorkFiles, ACommittedEditIsKept) {
  enum class When { BeforeTheSave, AsTheResultShows, WhileTheResultShows, WhileTheResultShowsOnAFullDisk };
  struct Walked {
    std::string saved;
    std::map<std::string, std::string> workFiles;
    std::string shown;
    std::vector<std::string> notices;  // the commands that said the loss
  };
  const auto walk = [](const LossWay* way, When when) {
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem opened = OpenKepler(scratch);
    Walked walked;
    const auto answerNotice = [&](const char* command) {
      QCoreApplication::processEvents();
      if (ErrorShown() != kWorkFilesWrittenBack) return;
      walked.notices.push_back(command);
      Answer();
    };
    const auto lose = [&](When now) {
      if (way && when == now) way->lose(w.Work()->Path());
    };
    OptionsOf(w).Show(false);
    Options* dialog = OptionsOf(w).Dialog();
    if (!dialog) return walked;
    uitest::Type(dialog, "Tmin", "5");
    {
      const WhenShown asTheResultShows("Resultado", [&] { lose(When::AsTheResultShows); });
      Click(dialog, "Aceptar");
      EXPECT_TRUE(asTheResultShows.Ran());
    }
    lose(When::WhileTheResultShows);
    lose(When::WhileTheResultShowsOnAFullDisk);
    {
      std::optional<fixtures::FileSizeLimit> full;
      if (way && when == When::WhileTheResultShowsOnAFullDisk) full.emplace(64);
      Click(Visible("Resultado"), "Command1");
      answerNotice("reload");
    }
    lose(When::BeforeTheSave);
    w.Action("Guardar")->trigger();
    answerNotice("save");
    EXPECT_EQ(ErrorShown(), QString());
    walked.saved = ReadWholeFile(opened.file).value_or("(not saved)");
    EXPECT_NE(walked.saved, opened.saved);  // the edit is in it
    walked.workFiles = WorkFiles(w);
    ExpectNothingTouchedOutside(w);
    OptionsOf(w).Show(false);
    walked.shown = ShownSystem(w);
    return walked;
  };
  const Walked control = walk(nullptr, When::BeforeTheSave);
  EXPECT_TRUE(control.notices.empty());
  const struct {
    When when;
    const char* moment;
    const char* saidBy;
  } moments[] = {
      {When::BeforeTheSave, "before the save", "save"},
      {When::AsTheResultShows, "as the result shows, within the commit", "reload"},
      {When::WhileTheResultShows, "while the result shows", "reload"},
      // The reload reads the copy in silence; the save writes it back.
      {When::WhileTheResultShowsOnAFullDisk, "while the result shows, on a full disk", "save"},
  };
  for (const auto& [when, moment, saidBy] : moments) {
    for (const LossWay& way : kLossWays) {
      SCOPED_TRACE(std::string(way.name) + ", " + moment);
      const Walked lost = walk(&way, when);
      EXPECT_EQ(lost.notices, std::vector<std::string>{saidBy});
      EXPECT_EQ(lost.saved, control.saved);
      EXPECT_EQ(lost.workFiles, control.workFiles);
      EXPECT_EQ(lost.shown, control.shown);
    }
  }
}

// A loss while an untimed run goes on (it may last minutes) is undone by the
// next command, as one between commands; what a save after the run refreshed
// from it stays, and is what comes back after the next loss.
TEST(LostWorkFiles, ALossDuringAnUntimedRunAndTheSaveAfterIt) {
  for (const LossWay& way : kLossWays) {
    SCOPED_TRACE(way.name);
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem opened = OpenKepler(scratch);
    bool lost = false;
    QTimer::singleShot(0, &w, [&] {
      way.lose(w.Work()->Path());
      lost = true;
      w.State().Detenersimulacion = true;
    });
    w.TRay2d();
    ASSERT_TRUE(lost);
    ASSERT_FALSE(w.State().Buclesintiempo);

    w.Action("Guardar")->trigger();
    AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
    EXPECT_EQ(ErrorShown(), QString());
    auto saved = WorkFiles(w);
    saved.erase(workfile::InteractionSwitches);  // written by every run start, not kept
    for (const auto& [name, content] : opened.workFiles) {
      if (name == workfile::InitialConditions)
        EXPECT_NE(saved.at(name), content) << "refreshed from the run";
      else
        EXPECT_EQ(saved.at(name), content) << name;
    }
    // The save's own write is no loss: a second save says nothing.
    w.Action("Guardar")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorShown(), QString());

    // The options dialog reads the initial conditions without refreshing them.
    fs::remove_all(w.Work()->Path());
    OptionsOf(w).Show(false);
    AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
    ExpectWorkFilesBack(w, saved);
  }
}

// Runs `command`, which waits in the modal window `shown` gives; once it
// shows, the notice is over it and answered first, then `leave` ends the wait.
void NoticeOverTheModalWindow(const std::function<void()>& command, const std::function<QWidget*()>& shown,
                              const std::function<void(QWidget*)>& leave) {
  bool checked = false;
  QTimer::singleShot(0, [&] {
    AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
    QWidget* window = shown();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), window);
    checked = true;
    leave(window);
  });
  command();
  EXPECT_TRUE(checked);
}

// The notice comes over what the command shows next, and a message of the
// command waits behind it: the user can answer it at once.
TEST(LostWorkFiles, TheNoticeIsSaidWhereTheUserCanAnswerIt) {
  const std::pair<const char*, std::function<void(MainWindow&, const fs::path&)>> commands[] = {
      {"Nuevo",
       [](MainWindow& w, const fs::path& folder) {
         fs::remove_all(folder);
         w.Action("Novo")->trigger();
         AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
         EXPECT_NE(OptionsOf(w).Dialog(), nullptr);
       }},
      {"Nuevosistemac",
       [](MainWindow& w, const fs::path& folder) {
         fs::remove_all(folder);
         NoticeOverTheModalWindow([&] { w.Nuevosistemac(); }, [&] { return OptionsOf(w).Dialog(); },
                                  CommitAndAnswer);
       }},
      {"variable control",
       [](MainWindow& w, const fs::path& folder) {
         fs::remove_all(folder);
         NoticeOverTheModalWindow([&] { w.VariableControl().Control(); },
                                  [&] { return w.VariableControl().Dialog(); },
                                  [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
       }},
      {"options commit",
       [](MainWindow& w, const fs::path& folder) {
         OptionsOf(w).Show(false);
         ASSERT_NE(OptionsOf(w).Dialog(), nullptr);
         fs::remove_all(folder);
         Click(OptionsOf(w).Dialog(), "Aceptar");
         ASSERT_NE(Visible("Resultado"), nullptr);
         AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
         EXPECT_EQ(QApplication::activeModalWidget(), Visible("Resultado"));
       }},
      {"Abrir, cancelled",
       [](MainWindow& w, const fs::path& folder) {
         Choose(w, fs::path());
         fs::remove_all(folder);
         w.Action("Abrir")->trigger();
         AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
         EXPECT_EQ(ErrorShown(), SystemFileCommands::kOpenCancelled);
       }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    OpenKepler(scratch);
    command(w, w.Work()->Path());
    Dismiss();
  }
}

// A chooser can stay open for minutes: the folder lost meanwhile is written
// back once it returns, and the command goes on with it.
TEST(LostWorkFiles, AChooserThatOutlivesTheFolder) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "Abrir" : "Guardar como");
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem opened = OpenKepler(scratch);
    const fs::path other = scratch.Saves() / "otro.vlm";
    w.SystemFiles().Commands().SetChooser([&](QWidget*, const FileChoice&) {
      fs::remove_all(w.Work()->Path());
      return QString::fromStdString(open ? opened.file : other);
    });
    w.Action(open ? "Abrir" : "Guardarcomo")->trigger();
    AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
    EXPECT_EQ(ErrorShown(), QString());
    if (open) {
      EXPECT_EQ(ShownSystem(w), opened.shown);
    } else {
      EXPECT_EQ(ReadWholeFile(other), opened.saved);
    }
  }
}

// "Ajustes generales..." from the menu: runs `inside` on the modal options
// dialog once it shows; it is gone after it, and nothing modal is left.
void InTheOptionsDialog(MainWindow& w, const std::function<void(Options*)>& inside) {
  bool ran = false;
  QTimer::singleShot(0, &w, [&] {
    Options* dialog = OptionsOf(w).Dialog();
    ASSERT_NE(dialog, nullptr);
    inside(dialog);
    ran = true;
  });
  w.Action("Ajustes")->trigger();
  EXPECT_TRUE(ran);
  EXPECT_EQ(OptionsOf(w).Dialog(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Leaves the options dialog by Esc or by its close box; a dialog that holds
// the user fails the test, and is let go so that the test goes on.
void Leave(Options* dialog, bool byEsc) {
  if (byEsc)
    QTest::keyClick(dialog, Qt::Key_Escape);
  else
    dialog->close();
  if (dialog->isVisible()) {
    ADD_FAILURE() << "the dialog cannot be left";
    emit dialog->left();
  }
}

// Where the files cannot be written back (here the disk seems full), every
// command that needs them says they are lost, once, and leaves the user
// free; none writes over the user's file and no run starts. The options
// dialog shows the system kept in memory and may be left while its commit
// cannot write. Once there is room, the next command writes the system back.
TEST(LostWorkFiles, AFullDiskSaysItOnceAndHoldsNobody) {
  WindowInScratch scratch;
  MainWindow& w = scratch.Window();
  const OpenedSystem opened = OpenKepler(scratch);
  ASSERT_FALSE(opened.workFiles.empty());
  fs::remove_all(w.Work()->Path());
  const std::pair<const char*, void (*)(MainWindow&)> commands[] = {
      {"Guardar", [](MainWindow& w) { w.Action("Guardar")->trigger(); }},
      {"Guardarc", [](MainWindow& w) { w.Guardarc(); }},
      {"Guardar como", [](MainWindow& w) { w.Action("Guardarcomo")->trigger(); }},
      {"Play2d", [](MainWindow& w) { w.Play2Dc(); }},
      {"Play3d", [](MainWindow& w) { w.Play3Dc(); }},
      {"Tray2dsintempo", [](MainWindow& w) { w.TRay2d(); }},
      {"Tray3dsintempo", [](MainWindow& w) { w.Tray3d(); }},
      {"variable control", [](MainWindow& w) { w.VariableControl().Control(); }},
  };
  {
    const fixtures::FileSizeLimit full(64);
    for (const auto& [name, command] : commands) {
      SCOPED_TRACE(name);
      command(w);
      AnswerSaidOnceOnTop(kWorkFilesLost);
      QCoreApplication::processEvents();
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // free
      EXPECT_EQ(OptionsOf(w).Dialog(), nullptr);
      EXPECT_FALSE(w.State().Estacorriendo);
      EXPECT_EQ(w.VariableControl().Dialog() && w.VariableControl().Dialog()->isVisible(), false);
    }
    // The options dialog, modal as from the menu: the system kept in memory,
    // the loss said once over it; its commit cannot write, and Esc leaves it.
    InTheOptionsDialog(w, [&](Options* dialog) {
      AnswerSaidOnceOnTop(kWorkFilesLost);
      EXPECT_EQ(ShownSystem(w), opened.shown);
      Click(dialog, "Aceptar");
      EXPECT_EQ(Visible("Resultado"), nullptr);
      AnswerSaidOnceOnTop(QString::fromUtf8(kCommitWriteFailedMessage));
      EXPECT_TRUE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
      Leave(dialog, true);
    });
    EXPECT_EQ(ReadWholeFile(opened.file), opened.saved);
    EXPECT_TRUE(fs::is_empty(scratch.Current()));
  }
  // Room again: the save's check writes the files back and says so; the
  // save writes the same bytes.
  w.Action("Guardar")->trigger();
  AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
  EXPECT_EQ(ErrorShown(), QString());
  ExpectWorkFilesBack(w, opened.workFiles);
  EXPECT_EQ(ReadWholeFile(opened.file), opened.saved);
  OptionsOf(w).Show(false);
  EXPECT_EQ(ShownSystem(w), opened.shown);
}

// The options dialog whose commit cannot write (the disk filled while it
// was open, or the files lost and not written back when it opened) can be
// left at once, by Esc or by its close box, and changes nothing.
TEST(LostWorkFiles, TheOptionsDialogCanBeLeftWhileItsCommitCannotWrite) {
  const struct {
    const char* name;
    bool overLostFiles;
    bool byEsc;
  } rows[] = {
      {"disk filled while open, Esc", false, true},
      {"disk filled while open, close box", false, false},
      {"opened over lost files, Esc before any Aceptar", true, true},
      {"opened over lost files, close box before any Aceptar", true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem opened = OpenKepler(scratch);
    std::optional<fixtures::FileSizeLimit> full;
    if (row.overLostFiles) {
      fs::remove_all(w.Work()->Path());
      full.emplace(64);
    }
    InTheOptionsDialog(w, [&](Options* dialog) {
      if (row.overLostFiles) {
        AnswerSaidOnceOnTop(kWorkFilesLost);
      } else {
        full.emplace(64);
        Click(dialog, "Aceptar");
        EXPECT_EQ(Visible("Resultado"), nullptr);
        AnswerSaidOnceOnTop(QString::fromUtf8(kCommitWriteFailedMessage));
      }
      Leave(dialog, row.byEsc);
    });
    full.reset();
    // Room again: the save writes the system as it was.
    w.Action("Guardar")->trigger();
    if (row.overLostFiles) {
      AnswerSaidOnceOnTop(kWorkFilesWrittenBack);
    }
    EXPECT_EQ(ErrorShown(), QString());
    EXPECT_EQ(ReadWholeFile(opened.file), opened.saved);
  }
}

// Variable control on a full disk, the work files whole, a timed run paused:
// it says that its files could not be written and changes nothing; with room
// again the same command opens its dialog.
TEST(LostWorkFiles, VariableControlOnAFullDiskSaysSo) {
  WindowInScratch scratch;
  MainWindow& w = scratch.Window();
  OpenKepler(scratch);
  w.Play2Dc();
  ASSERT_TRUE(w.State().Estacorriendo);
  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  ASSERT_TRUE(w.Action("Control")->isEnabled());
  const auto workFiles = WorkFiles(w);
  const auto isOpen = [&] { return w.VariableControl().Dialog() && w.VariableControl().Dialog()->isVisible(); };
  {
    const fixtures::FileSizeLimit full(2);
    w.Action("Control")->trigger();
    AnswerSaidOnceOnTop(kSaveFailed);
    QCoreApplication::processEvents();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(WorkFiles(w), workFiles);
  }
  bool shown = false;
  QTimer::singleShot(0, &w, [&] {
    shown = isOpen();
    if (shown) w.VariableControl().Dialog()->reject();
  });
  w.Action("Control")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(ErrorShown(), QString());
}

// "&Nuevo" that cannot write its file says so and changes nothing: not the
// caption, the menus or the dialog; "&Nuevo" that can ends a loss, even
// where the old system could not be written back.
TEST(LostWorkFiles, NewSystemOnAFullDisk) {
  for (const bool folderLost : {false, true}) {
    SCOPED_TRACE(folderLost ? "folder lost" : "folder kept");
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem opened = OpenKepler(scratch);
    if (folderLost) fs::remove_all(w.Work()->Path());
    const QString caption = w.windowTitle();
    const MenuState menus = w.Menus();
    {
      const fixtures::FileSizeLimit full(2);
      for (const char* action : {"Novo", "Nuevosistemac"}) {
        SCOPED_TRACE(action);
        if (std::string(action) == "Novo")
          w.Action(action)->trigger();
        else
          w.Nuevosistemac();
        AnswerSaidOnceOnTop(folderLost ? kWorkFilesLost : kSaveFailed);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(w.windowTitle(), caption);
        EXPECT_TRUE(w.Menus() == menus);
        EXPECT_EQ(OptionsOf(w).Dialog(), nullptr);
      }
    }
    {
      const fixtures::FileSizeLimit full(64);  // room for a new system's one file, not for the old system
      w.SystemFiles().Commands().Nuevo();
      EXPECT_EQ(ErrorShown(), QString());
      EXPECT_EQ(ReadWholeFile(w.Work()->File(workfile::InitialConditions)), "0\r\n");
    }
    w.Action("Guardar")->trigger();  // an empty system: nothing to save, the user's file stays
    EXPECT_NE(ErrorShown(), kWorkFilesLost);
    EXPECT_EQ(ReadWholeFile(opened.file), opened.saved);
    Dismiss();
  }
}

void DeleteSecondBody(Options* dialog) {
  auto* body = Find<QComboBox>(dialog, "Body");
  body->setCurrentIndex(1);
  emit body->activated(1);
  Click(dialog, "Eliminar");
}

// A commit or an open that writes a new system over lost files ends the loss,
// though the old system still cannot be written back: the next command
// writes nothing back and says nothing of a loss.
TEST(LostWorkFiles, ANewSystemThatFitsEndsTheLoss) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "commit");
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem kepler = OpenKepler(scratch);
    // A system of the Sun alone, saved as "sol.vlm"; then Kepler again.
    const fs::path sun = scratch.Saves() / "sol.vlm";
    OptionsOf(w).Show(false);
    DeleteSecondBody(OptionsOf(w).Dialog());
    CommitAndAnswer(OptionsOf(w).Dialog());
    const auto keplerCondinic = kepler.workFiles.at(workfile::InitialConditions);
    ASSERT_LT(ReadWholeFile(w.Work()->File(workfile::InitialConditions))->size(), keplerCondinic.size());
    Choose(w, sun);
    w.Action("Guardarcomo")->trigger();
    ASSERT_TRUE(fs::exists(sun));
    Choose(w, kepler.file);
    w.Action("Abrir")->trigger();
    CommitAndAnswer(OptionsOf(w).Dialog());
    ASSERT_EQ(WorkFiles(w), kepler.workFiles);

    fs::remove_all(w.Work()->Path());
    {
      // Kepler's initial conditions do not fit; the Sun's alone do.
      const fixtures::FileSizeLimit full(keplerCondinic.size() - 1);
      if (open) {
        Choose(w, sun);
        w.Action("Abrir")->trigger();
      } else {
        OptionsOf(w).Show(false);
        AnswerSaidOnceOnTop(kWorkFilesLost);
        DeleteSecondBody(OptionsOf(w).Dialog());
      }
      Click(OptionsOf(w).Dialog(), "Aceptar");
      ASSERT_NE(Visible("Resultado"), nullptr);
      Click(Visible("Resultado"), "Command1");
      EXPECT_EQ(ErrorShown(), QString());
    }
    // Room again: the loss is over, nothing of the old system comes back.
    w.Action("Guardar")->trigger();
    EXPECT_EQ(ErrorShown(), QString());
    EXPECT_LT(WorkFiles(w).at(workfile::InitialConditions).size(), keplerCondinic.size());
  }
}

// "Volver al simulador" where its file cannot be written (a full disk, the
// files lost or not): the value typed reaches the run all the same.
TEST(LostWorkFiles, ValuesHandedBackOnAFullDiskReachTheRun) {
  for (const bool folderLost : {false, true}) {
    SCOPED_TRACE(folderLost ? "folder lost" : "folder kept");
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    OpenKepler(scratch);
    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
      VarcontrolDialog* d = w.VariableControl().Dialog();
      ASSERT_TRUE(d && d->isVisible());
      shown = true;
      d->Cuerpecito()->setCurrentIndex(1);
      emit d->Cuerpecito()->activated(1);
      d->Variable()->setCurrentIndex(24);
      emit d->Variable()->activated(24);
      ASSERT_EQ(d->Variable()->currentText(), QStringLiteral("x"));
      d->Valor()->clear();
      QTest::keyClicks(d->Valor(), "9");
      if (folderLost) fs::remove_all(w.Work()->Path());
      const fixtures::FileSizeLimit full(2);
      QTest::mouseClick(d->Command1(), Qt::LeftButton);
      EXPECT_FALSE(d->isVisible());
    });
    w.VariableControl().Control();
    ASSERT_TRUE(shown);
    EXPECT_EQ(ErrorShown(), QString());
    EXPECT_EQ(w.State().Constantes[2][slot::X], 9);
  }
}

// A umask that takes the owner's write bit (as root may have) must not make
// the program refuse its own work files: a save rewrites "condinic.dat",
// variable control writes its exchange files.
TEST(WorkFiles, AUmaskWithoutTheOwnersWriteBitRefusesNoneOfThem) {
  const mode_t saved = ::umask(0277);
  {
    WindowInScratch scratch;
    MainWindow& w = scratch.Window();
    const OpenedSystem opened = OpenKepler(scratch);
    EXPECT_EQ(ErrorShown(), QString());
    EXPECT_EQ(ReadWholeFile(opened.file), opened.saved);
    const fs::path other = scratch.Saves() / "otro.vlm";
    Choose(w, other);
    w.Action("Guardarcomo")->trigger();
    EXPECT_EQ(ErrorShown(), QString());
    EXPECT_EQ(ReadWholeFile(other), opened.saved);

    bool shown = false;
    QTimer::singleShot(0, &w, [&] {
      VarcontrolDialog* d = w.VariableControl().Dialog();
      shown = d && d->isVisible();
      if (d) d->reject();
    });
    w.VariableControl().Control();
    EXPECT_TRUE(shown);
  }
  ::umask(saved);
}

}  // namespace
}  // namespace velmora
