/*
 * Drives the real main window through start-up, menus, toolbar, keys, mouse and its child windows,
 * then reads the results back from its state, labels, canvas and work files. Most tests build a
 * window, show it with ShowNow, and then set SimulationState fields directly or replace what a
 * command does through w.Hooks(), so a command can be checked without a simulation running. Work
 * files are written with uitest::WriteWorkFiles and loaded with Pegote. The failing_allocation
 * seam makes one allocation throw so that the out-of-memory path can be checked. Many of the
 * expected pixel sizes come from twip measures at 15 twips a pixel.
 */
#include "main_window.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolBar>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "failing_allocation.h"
#include "files/atomic_file.h"
#include "formadever_dialog.h"
#include "message_windows.h"
#include "splash_window.h"
#include "view3d_controller.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using uitest::ShowNow;
using uitest::Visible;

TEST(MainWindow, StartupShowsTheWindowAfterTheSplashTicks) {
  MainWindow w;
  ASSERT_TRUE(w.HasWorkFiles());
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.isEnabled());
  w.Start(40);
  SplashWindow* splash = nullptr;
  // The splash has no handle in the window, so it is found among the top-level widgets by its
  // object name.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("Presentacion")) splash = static_cast<SplashWindow*>(top);
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->height(), 327);  // grown to 4900 twips, 15 twips a pixel
  // A QPointer turns null when the splash is deleted, which the last wait below depends on.
  QPointer<SplashWindow> watched = splash;
  // The second tick shows the window, still disabled; the third enables it and closes the splash.
  QTRY_VERIFY_WITH_TIMEOUT(w.isVisible(), 2000);
  // Polling can miss the second tick and find the splash already gone, so these checks run only
  // while it still exists.
  if (watched) {
    EXPECT_EQ(watched->Ticks(), 2);
    EXPECT_FALSE(w.isEnabled());
  }
  QTRY_VERIFY_WITH_TIMEOUT(w.isEnabled(), 2000);
  QTRY_VERIFY_WITH_TIMEOUT(!watched, 2000);  // closed and deleted

  EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora. Un Universo en tu PC."));
  // The four switches agree with the action checks below: after start-up only Archivo and Ayuda
  // are on.
  EXPECT_EQ(w.Menus(), (MenuState{true, false, false, true}));
  EXPECT_TRUE(w.Action("Archivo")->isEnabled());
  EXPECT_FALSE(w.Action("Simulador")->isEnabled());
  EXPECT_FALSE(w.Action("sii")->isEnabled());
  EXPECT_TRUE(w.Action("Ayuda")->isEnabled());
}

TEST(MainWindow, EveryMenuItemExistsWithItsText) {
  MainWindow w;
  const std::vector<std::pair<QString, QStringList>> tree = {
      {"&Archivo", {"&Nuevo", "&Abrir...", "&Guardar", "&Guardar como...", "", "&Salir"}},
      {"&Simulador", {"Ajustes generales...", "Simulador en 3D..."}},
      {"Si&mulación",
       {"Comenzar simulación en &2D", "Comenzar simulación en &3D", "Trayectoria 2D &sin temporizador",
        "Trayectoria 3D sin &temporizador", "Control de variables..."}},
      {"Ay&uda", {"&Temas de Ayuda...", "Acerca &de..."}},
  };
  const QList<QAction*> menus = w.menuBar()->actions();
  // The menu bar must hold exactly the four top menus, in the order of the tree.
  ASSERT_EQ(menus.size(), static_cast<qsizetype>(tree.size()));
  for (size_t m = 0; m < tree.size(); ++m) {
    EXPECT_EQ(menus[m]->text(), tree[m].first);
    QStringList items;
    // A separator is recorded as an empty string so that it matches the "" entries in the tree.
    for (QAction* a : menus[m]->menu()->actions()) items << (a->isSeparator() ? QString() : a->text());
    EXPECT_EQ(items, tree[m].second) << tree[m].first.toStdString();
  }
  QStringList tags;
  // Each toolbar button is found by its tag and must carry a tooltip.
  for (const char* tag : {"Newsistem", "Opensistem", "Savesistem", "Properties", "Properties3d", "Play2d", "Play3d",
                          "Tray2dsintempo", "Tray3dsintempo", "Variablecontrol"}) {
    QAction* a = w.Action(tag);
    ASSERT_NE(a, nullptr) << tag;
    EXPECT_FALSE(a->toolTip().isEmpty()) << tag;
  }
  EXPECT_EQ(w.Action("Opensistem")->toolTip(), QStringLiteral("Abrir un Sistema Físico Vlm"));
}

TEST(MainWindow, WorkFilesLiveWhileTheProgramRuns) {
  fs::path folder;
  {
    MainWindow w;
    ShowNow(w);
    ASSERT_NE(w.Work(), nullptr);
    folder = w.Work()->Path();
    EXPECT_TRUE(fs::is_directory(folder));
    // Masking with perms::all drops the special bits and leaves read, write and execute for the
    // owner only.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // A fresh initial-conditions file holds just "0" and CRLF.
    EXPECT_EQ(ReadWholeFile(w.Work()->File(workfile::InitialConditions)), "0\r\n");
    EXPECT_TRUE(fs::exists(w.Work()->File(workfile::Expressions)));
    // An extra file is written so that the check after close() shows the folder is removed even
    // with something in it.
    ASSERT_TRUE(WriteFileAtomic(w.Work()->File(workfile::InteractionSwitches), "1\r\n"));
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(w.Work(), nullptr);
  }
  // Destroying the window does not bring the folder back.
  EXPECT_FALSE(fs::exists(folder));
}

TEST(MainWindow, ReloadThatRunsOutOfMemorySaysSoAndKeepsTheState) {
  MainWindow w;
  ShowNow(w);
  uitest::CommitSystem(w, 20, 0, 10);
  // The first reload leaves one body, so a failed reload can be seen to keep it.
  w.Pegote();
  ASSERT_EQ(w.State().Totalcuerpos, 1);
  uitest::WriteWorkFiles(w, [](const WorkDirectory& dir) { uitest::WriteFiftyBodies(dir.Files()); });
  // The armed allocation is one whose size lies in the range the fifty body records need, so the
  // reload fails partway through.
  uitest::FailNextAllocationBetween(uitest::kFiftyBodyRecords.first, uitest::kFiftyBodyRecords.second);
  w.Pegote();
  // Without this check the test could pass even if the armed allocation never happened.
  ASSERT_TRUE(uitest::AllocationFailed());
  QWidget* error = Visible("Error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->findChild<QLabel*>("Label")->text(), kOutOfMemory);
  // The state still holds the one body from the earlier reload.
  EXPECT_EQ(w.State().Totalcuerpos, 1);
  error->close();
}

TEST(MainWindow, CloseDuringAnUntimedRunWaitsForItsEnd) {
  MainWindow w;
  ShowNow(w);
  const fs::path folder = w.Work()->Path();
  bool closedInside = true;
  // The hook stands in for the untimed 2D run: it marks a run as active, tries to close the
  // window, then clears the flags as the end of a run would.
  w.Hooks().sintempo2D = [&] {
    w.State().Buclesintiempo = true;
    w.State().Estacorriendo = true;
    closedInside = w.close();  // refused: the run is asked to stop
    EXPECT_TRUE(w.State().Detenersimulacion);
    EXPECT_TRUE(fs::exists(folder));
    w.State().Buclesintiempo = false;  // the run's end actions
    w.State().Estacorriendo = false;
  };
  w.ApplyMenuEvent(MenuEvent::MenuNew);
  w.Action("Sintempo2D")->trigger();
  // The close refused inside the run still happens once the run returns: the window is hidden and
  // the work folder is gone.
  EXPECT_FALSE(closedInside);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(fs::exists(folder));
}

TEST(MainWindow, TypedKeysReachTheKeyHandler) {
  MainWindow w;
  ShowNow(w);
  SimulationState& s = w.State();
  s.Totalcuerpos = 2;
  s.Constantes[1][slot::Mass] = 3;
  s.Constantes[2][slot::Mass] = 6;
  s.Cuerpoavariar = 1;
  s.Constanteavariar = slot::Mass;
  s.Cantidadavariar = 1.5;
  QWindow* window = w.windowHandle();
  // '+' adds Cantidadavariar to the chosen constant of the chosen body: 3 + 1.5 = 4.5. The total
  // mass becomes 4.5 + 6 = 10.5, and the ratio of body 1's mass to body 2's becomes 4.5 / 6 =
  // 0.75.
  QTest::keyClick(window, '+');
  EXPECT_DOUBLE_EQ(s.Constantes[1][slot::Mass], 4.5);
  EXPECT_DOUBLE_EQ(s.Masatotal, 10.5);
  EXPECT_DOUBLE_EQ(s.Cocientemasas[1][2], 0.75);
  // Two presses of '-' give 4.5 - 1.5 - 1.5 = 1.5.
  QTest::keyClick(window, '-');
  QTest::keyClick(window, '-');
  EXPECT_DOUBLE_EQ(s.Constantes[1][slot::Mass], 1.5);
  // Sent as the character 'P', the key leaves the stop flag off, while Qt::Key_P below sets it, so
  // the handler tells the two apart.
  QTest::keyClick(window, 'P');
  EXPECT_FALSE(s.Detenersimulacion);
  QTest::keyClick(window, Qt::Key_P);
  EXPECT_TRUE(s.Detenersimulacion);
}

TEST(MainWindow, ToolbarDoesNothingWhileARunIsActive) {
  MainWindow w;
  ShowNow(w);
  int presses = 0;
  auto count = [&] { ++presses; };
  // All four hooks share one counter, so each check counts the presses that reached any handler.
  w.Hooks().showOptionsModal = count;
  w.Hooks().abrirc = count;
  w.Hooks().begin = count;
  w.Hooks().control = count;

  // After start-up only the new and open buttons work.
  w.Action("Play2d")->trigger();
  w.Action("Variablecontrol")->trigger();
  EXPECT_EQ(presses, 0);
  // Only the open button reaches its handler here; the two presses before it counted nothing.
  w.Action("Opensistem")->trigger();
  EXPECT_EQ(presses, 1);

  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  // While a run is active every button is ignored: the counter, Tr and the initial-conditions file
  // all stay as they were.
  w.State().Estacorriendo = true;
  w.State().Tr = true;
  for (const char* tag : {"Newsistem", "Opensistem", "Properties", "Play2d", "Variablecontrol"})
    w.Action(tag)->trigger();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(w.State().Tr);
  EXPECT_EQ(ReadWholeFile(w.Work()->File(workfile::InitialConditions)), "0\r\n");

  w.State().Estacorriendo = false;
  w.Action("Play2d")->trigger();
  EXPECT_EQ(presses, 2);
  w.Action("Properties")->trigger();  // clears the key switches and Tr, then the dialog
  EXPECT_EQ(presses, 3);
  EXPECT_FALSE(w.State().Tr);
}

TEST(MainWindow, MenuStateSurvivesDisablingTheWindow) {
  MainWindow w;
  ShowNow(w);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  // The 3D settings from the toolbar disable the whole window until accepted.
  bool shown = false;
  w.Hooks().showFormadever = [&] { shown = true; };
  w.Action("Properties3d")->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(w.isEnabled());
  w.setEnabled(true);  // the dialog's "Aceptar"
  // The menu switches set by the commit are the same after the window is enabled again.
  EXPECT_TRUE(w.Action("Simulador")->isEnabled());
  EXPECT_FALSE(w.Action("sii")->isEnabled());
  EXPECT_FALSE(w.Action("Control")->isEnabled());
  // The menu "Simulador en 3D..." leaves the window usable.
  w.Action("D3")->trigger();
  EXPECT_TRUE(w.isEnabled());
}

TEST(MainWindow, PointerOverThePlotShowsWorldCoordinates) {
  MainWindow w;
  ShowNow(w);
  QLabel* estax = w.Labels().estax;
  QLabel* estay = w.Labels().estay;
  QTest::mouseMove(w.Plot(), QPoint(100, 200));
  EXPECT_EQ(estax->text(), QStringLiteral("X = "));  // no run yet: both scales are 0
  SimulationState& s = w.State();
  s.Escalax = 359;
  s.Escalay = 244.5;
  s.Esquinax = -1;
  s.Esquinay = 1;
  // The point is fractional, so the event is built and sent by hand rather than through QTest.
  // With these scales x = -1 + 538.5 / 359 = 0.5 and y = 1 - 122.25 / 244.5 = 0.5, shown with a
  // decimal comma.
  QMouseEvent move(QEvent::MouseMove, QPointF(538.5, 122.25), w.Plot()->mapToGlobal(QPointF(538.5, 122.25)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w.Plot(), &move);
  EXPECT_EQ(estax->text(), QStringLiteral("X = 0,5"));
  EXPECT_EQ(estay->text(), QStringLiteral("Y = 0,5"));
}

// A read-out of 15 significant digits fits its label whole, in its plain
// form and with an exponent, and the labels do not run into each other nor
// under the time captions.
TEST(MainWindow, LongestReadOutFitsItsLabel) {
  MainWindow w;
  const PlotLabels& l = w.Labels();
  const std::pair<QLabel*, QString> cases[] = {
      {l.estax, QStringLiteral("X = -0,123456789012345")},   {l.estay, QStringLiteral("Y = -0,738241308793456")},
      {l.estay, QStringLiteral("Y = -0,00613496932515337")}, {l.estax, QStringLiteral("X = -0,000123456789012345")},
      {l.estay, QStringLiteral("Y = -0,000123456789012345")}, {l.estay, QStringLiteral("Y = -4,56789012345678E-05")},
      {l.estax, QStringLiteral("X = -4,56789012345678E+15")},
  };
  for (const auto& [label, text] : cases) {
    EXPECT_GE(label->width(), 137);  // 2055 twips
    // Each text is measured in the label's own font against the label's content area.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width()) << text.toStdString();
  }
  EXPECT_EQ(l.estax->x(), 160);
  // The two read-outs do not overlap, and Y ends before the first time caption starts.
  EXPECT_LT(l.estax->geometry().right(), l.estay->x());
  EXPECT_LT(l.estay->geometry().right(), l.Tiemp[0]->x());
  EXPECT_EQ(l.Tiemp[0]->x(), 462);
}

// A paused run's tick captions of 16 characters show whole, at the leftmost
// and the rightmost label of each axis, and the labels stay inside the plot:
// the view -15 .. 2,5 puts "-0,1250000000000" under tick 17; the widest
// captions have 15 digits or an exponent.
TEST(MainWindow, WidestTickCaptionFitsItsLabel) {
  MainWindow w;
  ShowNow(w);
  uitest::CommitSystem(w, 20, 0.005, 10);
  auto conditions = ReadInitialConditions(*ReadWholeFile(w.Work()->File(workfile::InitialConditions)));
  ASSERT_TRUE(conditions && conditions->settings);
  conditions->settings->leftEdge = -15;
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::InitialConditions), WriteInitialConditions(*conditions)));
  });
  // Deltaxp is the plot width spread over the 17.5 world units from -15 to 2.5.
  w.State().Deltaxp = kPlotWidth / (2.5 - -15);
  w.Action("Begin")->trigger();
  // A click on Picture2 pauses the run; the colour check confirms the pause before the captions
  // are read.
  QTest::mouseClick(w.Picture2(), Qt::LeftButton);
  ASSERT_EQ(w.Picture2()->Colour(), kPausedColour);

  const PlotLabels& l = w.Labels();
  // Coordy is counted from 0, so index 16 is tick 17.
  EXPECT_EQ(l.Coordy[16]->text(), QStringLiteral("-0,1250000000000"));
  const QString widest[] = {QStringLiteral("-0,1250000000000"), QStringLiteral("-888888888888888"),
                            QStringLiteral("8,88888888888888"), QStringLiteral("8,8888888888E+88"),
                            QStringLiteral("-8,888888888E+88")};
  for (QLabel* label : {l.Coordy[0], l.Coordy[16], l.Coordx[0], l.Coordx[16]}) {
    SCOPED_TRACE(label->objectName().toStdString());
    ASSERT_TRUE(label->isVisible());
    for (const QString& caption : widest)
      EXPECT_LE(label->fontMetrics().horizontalAdvance(caption), label->contentsRect().width()) << caption.toStdString();
    EXPECT_GE(label->width(), 103);
    // Every caption label must lie wholly inside the plot's own rectangle.
    EXPECT_TRUE(w.Plot()->rect().contains(label->geometry())) << label->geometry().right();
  }
}

// The plot stands as far below the top of the toolbar as the design puts it
// below the top of the window's area, whatever height the toolbar has here.
TEST(MainWindow, PlotStandsWhereTheDesignPutsItBelowTheToolbar) {
  MainWindow w;
  ShowNow(w);
  const int screenHeight = w.screen()->geometry().height();
  // The design's measures are in twips. For a screen 1080 pixels high: (16200 - 1095 - 7395) / 2 =
  // 3855, plus 250 gives 4105, and 4105 / 15 = 273.67, which truncates to 273.
  const int designedTop = static_cast<int>(((screenHeight * 15 - 1095 - 7395) / 2.0 + 250) / 15);
  auto* toolbar = w.findChild<QToolBar*>();
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(w.Plot()->mapTo(&w, QPoint()).y() - toolbar->mapTo(&w, QPoint()).y(), designedTop);
}

TEST(MainWindow, EraseHidesTickLabelsAndPaintsTheAxesBlack) {
  MainWindow w;
  PlotLabels& l = w.Labels();
  EXPECT_EQ(l.Coordx[18]->geometry().topLeft(), QPoint(367, 460));
  EXPECT_EQ(l.Coordy[0]->geometry().topLeft(), QPoint(31, 255));
  EXPECT_EQ(l.Coordx[0]->size(), QSize(35, 15));
  EXPECT_EQ(l.Coordy[18]->size(), QSize(35, 19));
  for (int k = 0; k < 19; ++k) {
    EXPECT_TRUE(l.Coordx[k]->isHidden());
    EXPECT_TRUE(l.Coordy[k]->isHidden());
  }
  // The canvas is made white first, so any black pixel afterwards comes from the erase.
  w.Canvas().Clear(kWhite);
  l.Coordx[4]->show();
  l.Coordy[4]->show();
  w.EraseAxes2D();
  EXPECT_TRUE(l.Coordx[4]->isHidden());
  EXPECT_TRUE(l.Coordy[4]->isHidden());
  // Column 359 and row 245 lie on the axes and turn black, while (10, 10) lies on neither and
  // stays white.
  EXPECT_EQ(w.Canvas().GetPixel(359, 10), kBlack);
  EXPECT_EQ(w.Canvas().GetPixel(10, 245), kBlack);
  EXPECT_EQ(w.Canvas().GetPixel(10, 10), kWhite);
}

// While a paused run shows the tick labels 103 pixels wide or more, the top
// one beside the vertical axis reaches under the caption "Tiempo Virtual:",
// which stays readable.
TEST(MainWindow, TimeCaptionsStayAboveTheTickLabels) {
  MainWindow w;
  PlotLabels& l = w.Labels();
  // A label 103 pixels wide at this place overlaps the time caption, and the assertion makes sure
  // of it, so the stacking check below has something to test.
  l.Coordx[0]->setGeometry(367, 19, 103, 15);
  ASSERT_TRUE(l.Coordx[0]->geometry().intersects(l.Tiemp[1]->geometry()));
  const QObjectList& stacking = w.Plot()->children();  // bottom to top
  for (QLabel* caption : {l.Tiemp[0], l.Tiemp[1], l.Label3, l.Label4})
    for (int k = 0; k < 19; ++k) {
      // A higher index among the plot's children is painted later, so it lies above.
      EXPECT_GT(stacking.indexOf(caption), stacking.indexOf(l.Coordx[k])) << k;
      EXPECT_GT(stacking.indexOf(caption), stacking.indexOf(l.Coordy[k])) << k;
    }
}

TEST(MainWindow, PegoteAndInteraccionarReachTheLiveState) {
  MainWindow w;
  std::string body;
  // The body values are the numbers 1 to 61, so a slot reads back its own position: a mass of 42
  // shows that the mass is the 42nd value.
  for (int k = 1; k <= 61; ++k) body += std::to_string(k) + "\r\n";
  uitest::WriteWorkFiles(w, [&](const WorkDirectory& dir) {
    ASSERT_TRUE(WriteFileAtomic(dir.File(workfile::InitialConditions),
                                "1\r\n0\r\n2\r\n.5\r\n.1\r\n-1\r\n1\r\n10\r\n" + body + "1\r\n2\r\n3\r\n"));
  });
  w.Pegote();
  EXPECT_EQ(w.State().Totalcuerpos, 1);
  EXPECT_EQ(w.State().Numpasos, 5);
  EXPECT_EQ(w.State().Constantes[1][slot::Mass], 42);
  EXPECT_EQ(w.State().Constantes[1][slot::T], 0);
  w.Interaccionar(1, 2, true);
  EXPECT_TRUE(w.State().Interacciones[1][2]);
}

TEST(MainWindow, HelpAndAboutOpenTheirWindows) {
  MainWindow w;
  ShowNow(w);
  // F1 is sent to the main window's QWindow; the help window is then found among the visible
  // top-level widgets by its object name.
  QTest::keyClick(w.windowHandle(), Qt::Key_F1);
  QWidget* help = nullptr;
  QWidget* about = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QStringLiteral("Ayuda") && top->isVisible()) help = top;
  }
  ASSERT_NE(help, nullptr);
  auto* browser = help->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("El lenguaje de fórmulas")));
  w.Action("Acerca")->trigger();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("CercadeVelmora") && top->isVisible()) about = top;
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->windowTitle(), QStringLiteral("Acerca de..."));
  QTest::keyClick(about, Qt::Key_Escape);  // no cancel path
  EXPECT_TRUE(about->isVisible());
  w.close();  // shut-down closes the other windows
  // Closing the main window also hides the help window.
  EXPECT_FALSE(help->isVisible());
}

// The help page names every menu item and every toolbar button as the user sees it.
TEST(MainWindow, HelpNamesEveryMenuItemAndToolbarButton) {
  MainWindow w;
  w.Action("Temas")->trigger();
  QWidget* helpWindow = Visible("Ayuda");
  QTextBrowser* browser = helpWindow ? helpWindow->findChild<QTextBrowser*>() : nullptr;
  ASSERT_NE(browser, nullptr);
  // simplified() collapses all whitespace, so a line break in the help cannot split a name.
  const QString help = browser->toPlainText().simplified();
  QStringList names;
  for (QAction* menu : w.menuBar()->actions())
    for (QAction* item : menu->menu()->actions())
      if (!item->isSeparator()) names << item->text().remove(QLatin1Char('&'));
  for (const ToolbarButton& button : kToolbarButtons)
    names << QString::fromUtf8(button.tooltip.data(), static_cast<qsizetype>(button.tooltip.size()));
  for (const QString& name : names) EXPECT_TRUE(help.contains(name)) << name.toStdString();
}

// F1 opens the help from every window of the program, also while the main
// window is disabled or blocked by a modal dialog.
TEST(MainWindow, HelpKeyWorksInEveryWindow) {
  MainWindow w;
  ShowNow(w);
  w.ApplyMenuEvent(MenuEvent::CommitSucceeded);
  w.Action("Properties3d")->trigger();  // the main window waits for the 3D settings
  FormadeverDialog* formadever = w.View3D().Formadever();
  ASSERT_NE(formadever, nullptr);
  // The key needs a window that is on screen, so the test waits for the dialog to be exposed
  // before sending it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(formadever));
  QTest::keyClick(formadever->windowHandle(), Qt::Key_F1);
  QWidget* help = Visible("Ayuda");
  EXPECT_NE(help, nullptr) << "from the 3D settings";
  if (help) {
    // The help must be usable even though the main window is disabled.
    EXPECT_TRUE(help->isEnabled());
    help->close();
  }
  formadever->Aceptar();

  QDialog modal(&w);
  bool shown = false;
  // exec() blocks in its own event loop, so the checks are queued on a zero-delay timer that runs
  // inside it, and modal.accept() ends that loop.
  QTimer::singleShot(0, &modal, [&] {
    QTest::keyClick(modal.windowHandle(), Qt::Key_F1);
    shown = Visible("Ayuda") != nullptr;
    if (QWidget* h = Visible("Ayuda")) h->close();
    modal.accept();
  });
  modal.exec();
  EXPECT_TRUE(shown) << "from a modal dialog";
}

}  // namespace
}  // namespace velmora
