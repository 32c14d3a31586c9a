#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

#include "about_window.h"
#include "app/live_state_commands.h"
#include "app/work_files.h"
#include "artwork.h"
#include "help_window.h"
#include "message_windows.h"
#include "options_wiring.h"
#include "run_controller.h"
#include "splash_window.h"
#include "system_file_controller.h"
#include "varcontrol/exchange.h"
#include "varcontrol_dialog.h"
#include "view3d_controller.h"

namespace velmora {
namespace {

constexpr int kTwipsPerPixel = 15;
const QString kCaption = QStringLiteral("Velmora. Un Universo en tu PC.");

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    // No minimize or maximize button.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Velmora"));
  setWindowTitle(kCaption);
  setWindowIcon(artwork::WindowIcon());

  desk_ = new QWidget(this);
  desk_->setObjectName(QStringLiteral("Escritorio"));
  QPalette blue = desk_->palette();
  blue.setColor(QPalette::Window, QColor(0, 0, 192));
  desk_->setPalette(blue);
  desk_->setAutoFillBackground(true);
  setCentralWidget(desk_);

  plot_ = new PlotWidget(desk_);
  connect(plot_, &PlotWidget::pointerMoved, this, &MainWindow::OnPointerMoved);
  connect(plot_->Picture2(), &StatusSquare::clicked, this, [this] {
    if (hooks_.pauseOrResume) hooks_.pauseOrResume();
  });

  // The pan bars and their labels exist, hidden; nothing shows them.
  horiz_ = new QScrollBar(Qt::Horizontal, desk_);
  horiz_->setObjectName(QStringLiteral("Horiz"));
  vscroll2_ = new QScrollBar(Qt::Vertical, desk_);
  vscroll2_->setObjectName(QStringLiteral("VScroll2"));
  for (QScrollBar* bar : {horiz_, vscroll2_}) {
    bar->setRange(-50, 50);
    bar->setValue(0);
    bar->hide();
  }
  label1_ = new QLabel(QStringLiteral("H:"), desk_);
  label2_ = new QLabel(QStringLiteral("V:"), desk_);
  label1_->hide();
  label2_->hide();

  BuildMenus();
  BuildToolbar();
  OpenHelpWithF1Everywhere(this);

  // The load, in its order (the splash comes with Start()).
  ApplyMenuEvent(MenuEvent::Startup);
  // The tick labels were laid out by the plot widget, 35 pixels wide, hidden.
  state_.Detenersimulacion = false;
  PlacePlot();
  // Ordencuerpos and the Cash-Karp tableau are filled by the state and its
  // constants; key preview is switched on as soon as the window exists.
  if (auto dir = WorkDirectory::Create()) {
    if (auto written = CreateStartupWorkFiles(*dir)) {
      dir->EndCommand(std::move(*written));
      workDir_ = std::move(dir);
    }
  }
  runs_ = new RunController(*this);
  systemFiles_ = new SystemFileController(*this);
  view3d_ = new View3DController(*this);
  varcontrol_ = new VarcontrolController(*this);
  new MainWindowOptions(*this);  // the options dialog and its commit

  setEnabled(false);  // the splash's third tick enables the window
}

MainWindow::~MainWindow() = default;

void MainWindow::Start(int splashTickMilliseconds) {
  const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
  resize(screen.size());
  auto* splash = new SplashWindow(this, splashTickMilliseconds);
  splash_ = splash;
  const int w = SplashWindow::kWidthTwips / kTwipsPerPixel;
  const int h = SplashWindow::kPictureHeightTwips / kTwipsPerPixel;
  splash->move(screen.left() + (screen.width() - w) / 2, screen.top() + (screen.height() - h) / 2);
  splash->show();
}

void MainWindow::PlacePlot() {
  // Centred on the screen as the design places it (in twips), measured from
  // the window's area under the menu bar, which includes the toolbar: the
  // plot stands under the toolbar as high as the toolbar really is.
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QSize screenPx = s ? s->geometry().size() : QSize(1280, 1024);
  const double left = ((screenPx.width() * kTwipsPerPixel - 11830) / 2.0 + 500) / kTwipsPerPixel;
  const double top = ((screenPx.height() * kTwipsPerPixel - 1095 - 7395) / 2.0 + 250) / kTwipsPerPixel;
  const int toolbarHeight = toolbar1_->sizeHint().height();
  const int x = std::max(0, static_cast<int>(left));
  const int y = std::max(0, static_cast<int>(top) - toolbarHeight);
  plot_->move(x, y);
  horiz_->setGeometry(x + 20, y + kPlotHeight + 4, kPlotWidth - 20, 16);
  label1_->setGeometry(x, y + kPlotHeight + 4, 18, 16);
  vscroll2_->setGeometry(x + kPlotWidth + 4, y + 20, 16, kPlotHeight - 20);
  label2_->setGeometry(x + kPlotWidth + 4, y, 18, 16);
}

WorkAccess MainWindow::WorkFor(WorkNeed need) {
  using Check = WorkDirectory::Check;
  const Check found = workDir_ ? workDir_->PutCopyBack() : Check::Gone;
  if (found == Check::Gone && need == WorkNeed::Reload) return {};
  if (found == Check::Gone || (found == Check::Lost && need == WorkNeed::Files)) {
    ShowError(this, found == Check::Gone ? kWorkFolderGone : kWorkFilesLost, true, [] {});
    return {};
  }
  if (found == Check::WrittenBack) ShowNotice(this, kWorkFilesWrittenBack);
  return WorkAccess(*workDir_, found);
}

void MainWindow::ApplyMenuEvent(MenuEvent event) {
  menus_ = Apply(menus_, event);
  MirrorMenus();
}

void MainWindow::ResetPanBars() {
  horiz_->setValue(0);
  vscroll2_->setValue(0);
}

void MainWindow::OnPointerMoved(float x, float y) {
  UpdateReadOut(state_, x, y, readOut_);
  Labels().estax->setText(QString::fromStdString(ReadOutCaptionX(readOut_)));
  Labels().estay->setText(QString::fromStdString(ReadOutCaptionY(readOut_)));
}

// --- Internal commands ---

// The reload ends the commit. Over lost files it reads the copy kept in
// memory, which is the system until it can be written back; where nothing
// can be read, the live state is left as it was and a save keeps the values
// of the work files.
void MainWindow::Pegote() {
  bool reloaded = false;
  if (const WorkAccess work = WorkFor(WorkNeed::Reload)) {
    // The file is read whole before anything is applied: running out of
    // memory leaves the state as it was.
    if (!FileWorkSucceeds([&] {
          const auto text = work->Read(workfile::InitialConditions);
          reloaded = text && ReloadRunConditions(state_, *text);
        }))
      ShowError(this, kOutOfMemory, true, [] {});
  }
  systemFiles_->Commands().LiveStateReloaded(reloaded);
}

void MainWindow::Interaccionar(int Iint, int Jint, bool Auxiinterac) {
  velmora::Interaccionar(state_, Iint, Jint, Auxiinterac);
}

void MainWindow::Cambiarvariables() {
  if (const WorkAccess work = WorkFor(WorkNeed::Folder)) velmora::Cambiarvariables(state_, work->Files());
}

void MainWindow::TakeBack(const std::string& editedState) { TakeEditedState(state_, editedState); }

void MainWindow::Nuevosistemac() {
  if (hooks_.nuevosistemac) hooks_.nuevosistemac();
}

void MainWindow::Abrirc() {
  if (hooks_.abrirc) hooks_.abrirc();
}

void MainWindow::Guardarc() {
  if (hooks_.guardarc) hooks_.guardarc();
}

// Before the options dialog shows: no stop request, no target of the "+"
// and "-" keys, discs; the commit sets them again.
void MainWindow::ClearSwitchesForOptions() {
  state_.Detenersimulacion = false;
  state_.Cuerpoavariar = 0;
  state_.Constanteavariar = 0;
  state_.Cantidadavariar = 0;
  state_.Tr = false;
}

void MainWindow::Ajustes() {
  ClearSwitchesForOptions();
  if (hooks_.showOptionsModal) hooks_.showOptionsModal();
}

void MainWindow::Propiedadesc() {
  ClearSwitchesForOptions();
  EraseAxes2D();
  if (hooks_.showOptionsModal) hooks_.showOptionsModal();
}

void MainWindow::D3() {
  state_.Detenersimulacion = false;
  if (hooks_.showFormadever) hooks_.showFormadever();
}

void MainWindow::Propiedades3Dc() {
  state_.Detenersimulacion = false;
  EraseAxes2D();
  // Only a dialog that can enable the window again may disable it.
  if (!hooks_.showFormadever) return;
  DisableThisWindowOnly();
  hooks_.showFormadever();
}

void MainWindow::DisableThisWindowOnly() {
  setEnabled(false);
  // Qt disables the windows this one owns along with it; they stay usable,
  // the 3D settings dialog above all, which alone enables this one again.
  for (QWidget* owned : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled)) owned->setEnabled(true);
}

void MainWindow::Play2Dc() {
  if (hooks_.begin) hooks_.begin();
}

void MainWindow::Play3Dc() {
  if (hooks_.begin3D) hooks_.begin3D();
}

void MainWindow::TRay2d() { RunUntimed(hooks_.sintempo2D); }

void MainWindow::Tray3d() { RunUntimed(hooks_.sintempo3D); }

void MainWindow::Varcontrolc() {
  if (hooks_.control) hooks_.control();
}

void MainWindow::RunUntimed(const std::function<void()>& start) {
  if (!start) return;
  start();
  if (closeAfterUntimedRun_ && !state_.Buclesintiempo) {
    closeAfterUntimedRun_ = false;
    close();
  }
}

void MainWindow::Temas() { ShowHelp(this); }

void MainWindow::Acerca() {
  if (!about_) about_ = new AboutWindow(this);
  about_->show();
  about_->raise();
}

// --- Shut-down ---

void MainWindow::closeEvent(QCloseEvent* event) {
  if (state_.Buclesintiempo) {
    // An untimed run is going on inside a command: ask it to stop, and close
    // once its end actions are done.
    state_.Detenersimulacion = true;
    closeAfterUntimedRun_ = true;
    event->ignore();
    return;
  }
  ShutDown();
  event->accept();
}

void MainWindow::ShutDown() {
  // The folder object stays: a command still under way in a dialog that
  // closes now ends without touching anything.
  if (HasWorkFiles()) {
    DeleteWorkFiles(*workDir_);
    workDir_->Close();
  }
  // The other windows go with the main window: the result and error windows,
  // the options and 3D settings dialogs, the splash and the About window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
  if (splash_) splash_->close();
}

}  // namespace velmora
