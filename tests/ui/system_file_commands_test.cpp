/*
 * Tests SystemFileCommands (new, open, save, save as and their variants) with no main window at
 * all. FakeMainWindow stands in for it: it owns a real WorkDirectory and hands the commands a
 * SystemFileContext whose callbacks only record the menu events, errors, calls and file-dialog
 * requests they receive. The file chooser returns whatever `answer` holds. PlantCommittedSystem
 * fills the work folder with a two-body system. WorkFileItems and SystemItems read the folder back
 * item by item, so a test can check that a command changed the files or left them alone. Captions,
 * the current file name, read-only targets, failed allocations and the examples folder lookup are
 * checked too.
 */
#include "system_file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <map>
#include <vector>

#include "failing_allocation.h"
#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "files/work_directory.h"
#include "files/work_file_items.h"
#include "message_windows.h"
#include "model/state.h"
#include "ui_test_support.h"
#include "folder_contents.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A committed system of two bodies, as its work files.
void WriteCommittedSystem(const fs::path& dir, double firstX) {
  // The same compiled formula is written to all six general and interaction files, so every
  // compiled work file exists and parses.
  CompiledFormula formula{kAccelerations, {{kind::OwnLiteral, 1, opcode::Multiply, -1, 7}}};
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX, workfile::InteractionY,
                           workfile::GeneralZ, workfile::InteractionZ})
    ASSERT_TRUE(WriteFileAtomic(dir / name, WriteCompiledFormula(formula)));
  InitialConditions ic;
  ic.settings = RunSettings{};
  ic.bodies.resize(2);
  // firstX tells systems apart, for example 1 and then 2 when a later system is meant to differ in
  // its bytes.
  ic.bodies[0].values[1] = firstX;
  ic.bodies[1].values[2] = 0.25;
  ic.bodies[1].red = 255;
  ASSERT_TRUE(WriteFileAtomic(dir / workfile::InitialConditions, WriteInitialConditions(ic)));
  Expressions e;
  e.generalX = "-x";
  e.names = {"Sol", "Tierra"};
  e.interactions = {false, true, false, false};
  ASSERT_TRUE(WriteFileAtomic(dir / workfile::Expressions, *WriteExpressions(e)));
}

// The same, written by a command of the folder's own.
void PlantCommittedSystem(WorkDirectory& work, double firstX) {
  // The files are written inside a WorkAccess on the folder and reported with WroteSystem, as a
  // command of the folder would write them.
  WorkAccess access(work, work.PutCopyBack());
  WriteCommittedSystem(work.Files(), firstX);
  access.WroteSystem(fixtures::SystemIn(work));
}

std::map<std::string, std::vector<std::string>> WorkFileItems(const fs::path& dir) {
  std::map<std::string, std::vector<std::string>> files;
  // The folder's mark file is skipped. Every other file is assumed readable, since the optional is
  // dereferenced without a check.
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename() == kWorkFolderMark) continue;
    const std::string text = *ReadWholeFile(entry.path());
    ItemReader in(text);
    // Keying by file name in a std::map makes two snapshots compare equal whatever order the
    // directory is listed in.
    auto& items = files[entry.path().filename().string()];
    while (auto item = in.Next()) items.push_back(*item);
  }
  return files;
}

// The work files that a system file holds: all but the compiled z formulas.
std::map<std::string, std::vector<std::string>> SystemItems(const fs::path& dir) {
  // Erasing a name that is absent does nothing, so the comparison also holds for a folder without
  // the z files.
  auto files = WorkFileItems(dir);
  files.erase(workfile::GeneralZ);
  files.erase(workfile::InteractionZ);
  return files;
}

// The main window as the commands see it, recording what they ask of it.
struct FakeMainWindow {
  QWidget window;
  // Every fake gets a freshly created work folder; Create's result is dereferenced unchecked.
  WorkDirectory work = *WorkDirectory::Create();
  SimulationState live;
  std::vector<MenuEvent> menuEvents;
  std::vector<std::pair<QString, bool>> errors;
  std::vector<std::string> calls;
  std::vector<FileChoice> choices;
  QString answer;  // what the file dialog returns; empty = cancel

  // Declared after the members it captures, so that window, work and the recorders already exist
  // when Context() and the chooser use them.
  SystemFileCommands commands{Context(), [this](QWidget*, const FileChoice& c) {
                                choices.push_back(c);
                                return answer;
                              }};

  SystemFileContext Context() {
    SystemFileContext c;
    c.window = &window;
    // Every work request, whatever its WorkNeed, gets access checked as Intact.
    c.work = [this](WorkNeed) { return WorkAccess(work, WorkDirectory::Check::Intact); };
    c.liveState = [this] { return &live; };
    c.clearStopRequest = [this] { calls.push_back("clearStopRequest"); };
    c.applyMenuEvent = [this](MenuEvent e) { menuEvents.push_back(e); };
    c.showOptionsModeless = [this] { calls.push_back("showOptionsModeless"); };
    c.showOptionsModal = [this] { calls.push_back("showOptionsModal"); };
    c.reloadOpenOptions = [this] { calls.push_back("reloadOpenOptions"); };
    c.eraseAxes2D = [this] { calls.push_back("eraseAxes2D"); };
    // Errors are only recorded, together with whether they would have been modal; no window opens.
    c.showError = [this](const QString& m, bool modal) { errors.emplace_back(m, modal); };
    return c;
  }
  // answer, the caption and the work files survive Clear, so a test sets answer again after
  // calling it.
  void Clear() {
    menuEvents.clear();
    errors.clear();
    calls.clear();
    choices.clear();
  }
};

TEST(SystemFileCommands, SaveAsThenOpenRestoresTheSystemAndTheCaption) {
  FakeMainWindow main;
  PlantCommittedSystem(main.work, 1.5);
  // The live state of a run paused at t = 3 with the first body moved.
  main.live.Totalcuerpos = 2;
  // Index 53 of the first body row is what the save writes back as the start time, 3, as the check
  // further down shows.
  main.live.Constantes[1][1] = 2.75;
  main.live.Constantes[2][2] = 0.25;
  main.live.Constantes[1][53] = 3;
  const fixtures::ScratchFolder elsewhere;
  const QString file = QString::fromStdString((elsewhere.Path() / "Sistema solar.vlm").string());

  main.answer = file;
  // Save-as asks the chooser exactly once, in save mode, offering "Nuevo Sistema.vlm", and puts
  // the chosen path in the caption.
  main.commands.Guardarcomo();
  EXPECT_TRUE(main.errors.empty());
  ASSERT_EQ(main.choices.size(), 1u);
  EXPECT_TRUE(main.choices[0].save);
  EXPECT_EQ(main.choices[0].title, QStringLiteral("Guardar Sistema Físico VlM"));
  EXPECT_EQ(main.choices[0].fileName, QStringLiteral("Nuevo Sistema.vlm"));
  EXPECT_EQ(main.window.windowTitle(), QStringLiteral("Velmora. The Physis in your PC. ") + file);
  // A snapshot of the work files after the save, which now carry the live values (x = 2.75, start
  // time 3).
  const auto saved = SystemItems(main.work.Path());
  const auto ic = ReadInitialConditions(*ReadWholeFile(main.work.Path() / workfile::InitialConditions));
  EXPECT_EQ(ic->settings->startTime, 3);
  EXPECT_EQ(ic->bodies[0].values[1], 2.75);

  main.commands.Nuevo();
  EXPECT_EQ(main.window.windowTitle(), QStringLiteral("Velmora. The Physis in your PC. Nuevo Sistema"));
  // After Nuevo the work files no longer match the snapshot, so the open below has real work to
  // do.
  EXPECT_NE(SystemItems(main.work.Path()), saved);

  main.Clear();
  main.commands.Abrir();
  EXPECT_TRUE(main.errors.empty());
  ASSERT_EQ(main.choices.size(), 1u);
  EXPECT_FALSE(main.choices[0].save);
  EXPECT_EQ(main.choices[0].title, QStringLiteral("Abrir Sistema Físico VlM"));
  EXPECT_EQ(main.choices[0].folder, SystemFileCommands::ExamplesFolder());
  EXPECT_EQ(main.window.windowTitle(), QStringLiteral("Velmora. The Physis in your PC. ") + file);
  EXPECT_EQ(main.commands.CurrentFileName(), file);
  EXPECT_EQ(main.menuEvents, std::vector<MenuEvent>{MenuEvent::OpenDialogReturned});
  // Open clears any stop request, reloads the options and shows them without blocking, in that
  // order, after the single OpenDialogReturned event.
  EXPECT_EQ(main.calls,
            (std::vector<std::string>{"clearStopRequest", "reloadOpenOptions", "showOptionsModeless"}));
  EXPECT_EQ(SystemItems(main.work.Path()), saved);

  // Saved again before the options commit reloads the live state: the
  // opened body values stay, whatever the live state holds.
  main.live.Constantes[1][1] = 99;
  // Guardar reuses the current file name, so no dialog is recorded. Item 8 of the
  // initial-conditions section is the first body's value: 2.75 while the opened values stand, 99
  // once LiveStateReloaded hands saving over to the live state.
  main.commands.Guardar();
  EXPECT_TRUE(main.errors.empty());
  const auto again = ReadSystemFile(*ReadWholeFile(ToPath(file)));
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)[SystemFileSection::InitialConditions][8], "2.75");
  main.commands.LiveStateReloaded();
  main.commands.Guardar();
  EXPECT_EQ((*ReadSystemFile(*ReadWholeFile(ToPath(file))))[SystemFileSection::InitialConditions][8], "99");
}

TEST(SystemFileCommands, FailuresShowTheirMessageAndChangeNothing) {
  struct Case {
    const char* what;
    void (SystemFileCommands::*command)();
    // chosen names one of the files planted in the scratch folder below: broken content, a FIFO, a
    // folder or an oversized file.
    const char* chosen;    // the file the dialog returns (see below); none = cancel
    bool afterNew;         // the work files are those of a new system, else one is missing
    bool chosenName;       // a file was chosen before
    QString message;
    bool modal;
    int dialogs;
  };
  const Case cases[] = {
      {"open cancelled", &SystemFileCommands::Abrir, nullptr, false, false, SystemFileCommands::kOpenCancelled, false,
       1},
      {"open of a broken file", &SystemFileCommands::Abrir, "roto.vlm", false, false,
       SystemFileCommands::kOpenCancelled, false, 1},
      {"open of a FIFO", &SystemFileCommands::Abrir, "fifo.vlm", false, false, SystemFileCommands::kOpenCancelled,
       false, 1},
      {"open of a folder", &SystemFileCommands::Abrir, "carpeta.vlm", false, false,
       SystemFileCommands::kOpenCancelled, false, 1},
      {"open of a file over the size limit", &SystemFileCommands::Abrir, "enorme.vlm", false, false,
       SystemFileCommands::kOpenCancelled, false, 1},
      {"toolbar open cancelled", &SystemFileCommands::Abrirc, nullptr, false, false,
       SystemFileCommands::kOpenCancelled, false, 1},
      {"save as cancelled", &SystemFileCommands::Guardarcomo, nullptr, false, false, SystemFileCommands::kNotSaved,
       false, 1},
      {"save as onto a folder", &SystemFileCommands::Guardarcomo, "carpeta.vlm", false, false,
       SystemFileCommands::kNotSaved, false, 1},
      // The work files are looked at before the dialog asks for a name.
      {"save as of a new system", &SystemFileCommands::Guardarcomo, "roto.vlm", true, false,
       SystemFileCommands::kNotSaved, false, 0},
      {"save as with a work file missing", &SystemFileCommands::Guardarcomo, "roto.vlm", false, true,
       SystemFileCommands::kNotSaved, false, 0},
      {"save before any file was chosen asks", &SystemFileCommands::Guardar, nullptr, false, false,
       SystemFileCommands::kNotSaved, false, 1},
      {"save with a work file missing", &SystemFileCommands::Guardar, "roto.vlm", false, true,
       kSaveFailed, true, 0},
      {"toolbar save with a work file missing", &SystemFileCommands::Guardarc, "roto.vlm", false, true,
       kSaveFailed, true, 0},
  };
  // Each case starts from a fresh fake and scratch folder, so no failure carries over into the
  // next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMainWindow main;
    PlantCommittedSystem(main.work, 1);
    const fixtures::ScratchFolder elsewhere;
    ASSERT_TRUE(WriteFileAtomic(elsewhere.Path() / "roto.vlm", "\"3\"\r\n\"---\"\r\n"));
    // A FIFO with no writer, so an open that tried to read it would wait forever.
    ASSERT_EQ(::mkfifo((elsewhere.Path() / "fifo.vlm").c_str(), 0600), 0);  // no writer
    fs::create_directory(elsewhere.Path() / "carpeta.vlm");
    { std::ofstream((elsewhere.Path() / "enorme.vlm").c_str()) << "\"1\"\r\n"; }
    // One byte past kMaxFileSize, so the size limit has to reject the file before its content is
    // read.
    fs::resize_file(elsewhere.Path() / "enorme.vlm", kMaxFileSize + 1);
    // With chosenName, a successful save-as first gives the commands a current name, and then a
    // work file is deleted so that the next save finds the system incomplete.
    if (c.chosenName) {
      main.answer = QString::fromStdString((elsewhere.Path() / "bueno.vlm").string());
      main.commands.Guardarcomo();
      ASSERT_TRUE(main.errors.empty());
    }
    if (c.afterNew) main.commands.Nuevo();
    if (c.chosenName) fs::remove(main.work.Path() / workfile::InteractionY);
    const QString caption = main.window.windowTitle();
    const QString name = main.commands.CurrentFileName();
    // Snapshot, caption and name are taken after the setup, so the checks below see only what the
    // failing command did.
    const auto before = WorkFileItems(main.work.Path());
    main.Clear();
    main.answer = c.chosen ? QString::fromStdString((elsewhere.Path() / c.chosen).string()) : QString();

    (main.commands.*c.command)();
    ASSERT_EQ(main.errors.size(), 1u);
    EXPECT_EQ(main.errors[0].first, c.message);
    EXPECT_EQ(main.errors[0].second, c.modal);
    // A dialogs count of 0 means the command failed on the work files before asking for a name.
    EXPECT_EQ(static_cast<int>(main.choices.size()), c.dialogs);
    EXPECT_TRUE(main.menuEvents.empty());
    EXPECT_EQ(main.window.windowTitle(), caption);
    EXPECT_EQ(main.commands.CurrentFileName(), name);
    EXPECT_EQ(WorkFileItems(main.work.Path()), before);
    // A failed command never shows the options dialog, in either form.
    EXPECT_EQ(std::count(main.calls.begin(), main.calls.end(), "showOptionsModeless") +
                  std::count(main.calls.begin(), main.calls.end(), "showOptionsModal"),
              0);
  }
}

// A system file the user made read-only is not replaced by any save, even
// by root: each save says that it failed in its own words.
TEST(SystemFileCommands, SaveOntoAReadOnlyFileFailsAndLeavesIt) {
  const struct {
    const char* what;
    void (SystemFileCommands::*command)();
    QString message;
    bool modal;
  } cases[] = {
      {"save", &SystemFileCommands::Guardar, kSaveFailed, true},
      {"toolbar save", &SystemFileCommands::Guardarc, kSaveFailed, true},
      {"save as", &SystemFileCommands::Guardarcomo, SystemFileCommands::kNotSaved, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMainWindow main;
    PlantCommittedSystem(main.work, 1);
    const fixtures::ScratchFolder elsewhere;
    const fs::path file = elsewhere.Path() / "tesis.vlm";
    main.answer = QString::fromStdString(file.string());
    main.commands.Guardarcomo();
    ASSERT_TRUE(main.errors.empty());
    // The saved file is made read-only, and its bytes are kept to compare after the failed save.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);  // as "chmod a-w" leaves it
    const auto saved = ReadWholeFile(file);
    // The later system differs (firstX 2), so a save that went through would change the bytes.
    PlantCommittedSystem(main.work, 2);  // a later system

    (main.commands.*c.command)();
    ASSERT_EQ(main.errors.size(), 1u);
    EXPECT_EQ(main.errors[0].first, c.message);
    EXPECT_EQ(main.errors[0].second, c.modal);
    EXPECT_EQ(ReadWholeFile(file), saved);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mode is still 0444, so the file was not swapped for a new one with other permissions.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    // The folder holds only the original file, so a failed write leaves nothing behind.
    std::vector<std::string> left;  // no temporary stays beside the file
    for (const auto& entry : fs::directory_iterator(elsewhere.Path()))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"tesis.vlm"});
  }
}

// Running out of memory while the work files are looked at, before the
// dialog, is a system that cannot be saved: no name is asked for.
TEST(SystemFileCommands, SaveAsThatRunsOutOfMemoryAsksNoName) {
  FakeMainWindow main;
  PlantCommittedSystem(main.work, 1);
  uitest::WriteFiftyBodies(main.work.Path());
  // A path the commands must never reach, since the failure comes before the dialog, as the empty
  // choices show.
  main.answer = QStringLiteral("/nunca.vlm");
  const QString name = main.commands.CurrentFileName();
  // The armed failure falls within the kFiftyBodyRecords bounds set by the fifty-body files
  // written just above.
  uitest::FailNextAllocationBetween(uitest::kFiftyBodyRecords.first, uitest::kFiftyBodyRecords.second);
  main.commands.Guardarcomo();
  ASSERT_TRUE(uitest::AllocationFailed());
  ASSERT_EQ(main.errors.size(), 1u);
  EXPECT_EQ(main.errors[0].first, SystemFileCommands::kNotSaved);
  EXPECT_TRUE(main.choices.empty());
  EXPECT_EQ(main.commands.CurrentFileName(), name);
}

TEST(SystemFileCommands, NewSystemResetsTheWorkFilesAndShowsTheOptions) {
  struct Case {
    void (SystemFileCommands::*command)();
    std::vector<MenuEvent> menus;
    std::vector<std::string> calls;
  };
  // Nuevo emits MenuNew and shows the options without blocking, while Nuevosistemac emits no menu
  // event, shows them modal and then erases the 2D axes.
  const Case cases[] = {
      {&SystemFileCommands::Nuevo,
       {MenuEvent::MenuNew},
       {"clearStopRequest", "reloadOpenOptions", "showOptionsModeless"}},
      {&SystemFileCommands::Nuevosistemac,
       {},
       {"clearStopRequest", "reloadOpenOptions", "showOptionsModal", "eraseAxes2D"}},
  };
  for (const Case& c : cases) {
    FakeMainWindow main;
    PlantCommittedSystem(main.work, 1);
    (main.commands.*c.command)();
    EXPECT_EQ(main.menuEvents, c.menus);
    EXPECT_EQ(main.calls, c.calls);
    EXPECT_EQ(main.commands.CurrentFileName(), QStringLiteral("Nuevo Sistema"));
    const auto files = WorkFileItems(main.work.Path());
    // After a reset the folder holds, apart from its mark, only the initial-conditions file, with
    // the single item "0".
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.at(workfile::InitialConditions), std::vector<std::string>{"0"});
  }
}


// Where the open dialog starts: "Ejemplos" beside the program wins, then the
// examples of an installed program in <prefix>/share/velmora/examples.
TEST(SystemFileCommands, ExamplesFolderBesideOrInstalled) {
  QTemporaryDir prefix;
  ASSERT_TRUE(prefix.isValid());
  const QDir root(prefix.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("share/velmora/examples")));
  const QString bin = root.filePath(QStringLiteral("bin"));
  // With only share/velmora/examples under the prefix, the lookup from bin goes up one level and
  // into the installed examples.
  EXPECT_EQ(SystemFileCommands::ExamplesFolderOf(bin), root.filePath(QStringLiteral("share/velmora/examples")));

  ASSERT_TRUE(root.mkpath(QStringLiteral("bin/Ejemplos")));
  // Once bin/Ejemplos exists it is chosen ahead of the installed folder.
  EXPECT_EQ(SystemFileCommands::ExamplesFolderOf(bin), root.filePath(QStringLiteral("bin/Ejemplos")));
}

}  // namespace
}  // namespace velmora
