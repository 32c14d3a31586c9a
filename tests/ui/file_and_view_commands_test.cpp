// The system-file commands and the 3D view settings on the real main window,
// reached through its menus and toolbar.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/work_file_items.h"
#include "formadever_dialog.h"
#include "main_window.h"
#include "ui_test_support.h"
#include "model/state.h"
#include "system_file_controller.h"
#include "view3d_controller.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

void WriteCommittedSystem(const fs::path& dir) {
  const CompiledFormula formula{kAccelerations, {{kind::Literals, 0, opcode::Copy, 0, 7}}};
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX, workfile::InteractionY})
    ASSERT_TRUE(WriteFileAtomic(dir / name, WriteCompiledFormula(formula)));
  InitialConditions ic;
  ic.settings = RunSettings{};
  ic.bodies.resize(1);
  ic.bodies[0].values[1] = 0.5;
  ic.bodies[0].values[42] = 1;
  ASSERT_TRUE(WriteFileAtomic(dir / workfile::InitialConditions, WriteInitialConditions(ic)));
  Expressions e;
  e.names = {"Único"};
  e.interactions = {false};
  ASSERT_TRUE(WriteFileAtomic(dir / workfile::Expressions, *WriteExpressions(e)));
}

std::vector<std::string> Items(const fs::path& file) {
  const std::string text = ReadWholeFile(file).value_or("");
  ItemReader in(text);
  std::vector<std::string> items;
  while (auto item = in.Next()) items.push_back(*item);
  return items;
}

TEST(FileAndViewCommands, SaveAsThenOpenFromTheMenusRestoresTheSystemAndTheCaption) {
  MainWindow w;
  ASSERT_TRUE(w.HasWorkFiles());
  const fixtures::ScratchFolder elsewhere;
  const QString file = QString::fromStdString((elsewhere.Path() / "mi sistema.vlm").string());
  SystemFileController files(w, [&](QWidget*, const FileChoice&) { return file; });
  uitest::WriteWorkFiles(w, [](const WorkDirectory& dir) { WriteCommittedSystem(dir.Files()); });
  const auto committed = Items(w.Work()->File(workfile::InitialConditions));

  w.Action("Guardarcomo")->trigger();
  const QString caption = QStringLiteral("Velmora. The Physis in your PC. ") + file;
  EXPECT_EQ(w.windowTitle(), caption);
  EXPECT_TRUE(fs::exists(ToPath(file)));

  w.Action("Novo")->trigger();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora. The Physis in your PC. Nuevo Sistema"));
  EXPECT_EQ(Items(w.Work()->File(workfile::InitialConditions)), std::vector<std::string>{"0"});

  w.ApplyMenuEvent(MenuEvent::Startup);
  w.Action("Abrir")->trigger();
  EXPECT_EQ(w.windowTitle(), caption);
  EXPECT_EQ(Items(w.Work()->File(workfile::InitialConditions)), committed);
  EXPECT_EQ(Items(w.Work()->File(workfile::Expressions))[6], "\xDAnico");  // Windows-1252 in the file
  EXPECT_TRUE(w.Menus().Simulador && w.Menus().sii);
}

TEST(FileAndViewCommands, ThreeDSettingsAreShownAcceptedAndKept) {
  MainWindow w;
  View3DController view(w);
  EXPECT_EQ(view.Settings(), View3DSettings{});  // before the dialog is first shown
  w.Propiedades3Dc();
  EXPECT_FALSE(w.isEnabled());
  FormadeverDialog* dialog = view.Formadever();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isEnabled());  // usable while the main window waits for it
  dialog->PosicionX()->setText(QStringLiteral("-3"));
  dialog->Aceptar();
  EXPECT_TRUE(w.isEnabled());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(view.Camera().Observadorx, -3);
  EXPECT_NEAR(view.Camera().Focal, 359, 1e-6);
  EXPECT_EQ(w.Canvas().GetPixel(10, 10), kBlack);

  w.Action("D3")->trigger();
  EXPECT_EQ(view.Formadever(), dialog);  // the same dialog, with its values
  EXPECT_EQ(dialog->PosicionX()->text(), QStringLiteral("-3"));

  w.State().xmx = 1;
  w.State().ymn = -1;
  view.Eixos3D();
  EXPECT_EQ(w.Canvas().GetPixel(359, 200), MakeRgb(0, 0, 255));  // the z axis, drawn last
  view.EraseAxes3D();
  EXPECT_EQ(w.Canvas().GetPixel(359, 200), kBlack);
}

// The toolbar's 3D settings disable the main window only: the 3D settings
// dialog, which alone can enable it again, and the program's other windows
// stay usable, whether they were open already or not.
TEST(FileAndViewCommands, ToolbarThreeDSettingsLeaveTheOtherWindowsUsable) {
  MainWindow w;
  w.setEnabled(true);
  View3DController view(w);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  auto shownAgain = [&](const char* how) {
    w.ToolbarButtonClick(QStringLiteral("Properties3d"));
    ASSERT_NE(view.Formadever(), nullptr) << how;
    EXPECT_FALSE(w.isEnabled()) << how;
    EXPECT_TRUE(view.Formadever()->isVisible()) << how;
    EXPECT_TRUE(view.Formadever()->isEnabled()) << how;
  };
  shownAgain("first showing");
  view.Formadever()->Aceptar();
  ASSERT_TRUE(w.isEnabled());
  shownAgain("shown again after an acceptance");
  view.Formadever()->Aceptar();

  w.Action("D3")->trigger();  // open from the menu, then the toolbar while it is on screen
  QWidget other(&w, Qt::Window);
  other.show();
  shownAgain("already on screen");
  EXPECT_TRUE(other.isEnabled());
  view.Formadever()->Aceptar();
  EXPECT_TRUE(w.isEnabled());
  EXPECT_TRUE(other.isEnabled());
}

}  // namespace
}  // namespace velmora
