#pragma once
// The main window `Velmora`: the program's start-up window. It owns the live
// simulation state, the plot, the menus, the toolbar and the private work
// folder, and offers the internal commands that the other windows invoke.
//
// Other windows plug their commands in through hooks() (see shell_hooks.h)
// and change the menus only through ApplyMenuEvent.

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <map>
#include <optional>

#include "app/menu_state.h"
#include "files/work_directory.h"
#include "model/state.h"
#include "plot_widget.h"
#include "shell_hooks.h"
#include "view/readout2d.h"

class QAction;
class QMenu;
class QLabel;
class QScrollBar;
class QToolBar;
class QWindow;

namespace velmora {

class RunController;
class SystemFileController;
class View3DController;
class VarcontrolController;
class SplashWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The load of the main window, without the splash: disables "&Simulador"
  // and "Si&mulación", lays out the tick labels, clears the stop request,
  // places the plot for the screen and creates the work files in a private
  // folder.
  // The window stays hidden and disabled until Start().
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // False when the work files could not be created (the program cannot go
  // on), and after shut-down.
  bool HasWorkFiles() const { return workDir_ && workDir_->IsOpen(); }

  // Shows the splash window; its second tick shows this window maximized,
  // its third enables it.
  void Start(int splashTickMilliseconds = 1500);

  // --- What the other windows use ---
  SimulationState& State() { return state_; }
  QImageCanvas& Canvas() { return plot_->Canvas(); }
  PlotWidget* Plot() { return plot_; }
  PlotLabels& Labels() { return plot_->Labels(); }
  StatusSquare* Picture2() { return plot_->Picture2(); }
  ShellHooks& Hooks() { return hooks_; }
  // The starts, the stepper timer and pause and resume of runs.
  RunController& Runs() { return *runs_; }
  // "&Nuevo", "&Abrir...", "&Guardar", "&Guardar como..." and their toolbar twins.
  SystemFileController& SystemFiles() { return *systemFiles_; }
  // The 3D view settings dialog, the camera (`Arreglo3D`) and the 3D axes (`Eixos3D`).
  View3DController& View3D() { return *view3d_; }
  // "Control de variables..." and the variable-control dialog.
  VarcontrolController& VariableControl() { return *varcontrol_; }
  const ReadOut& Lectura() const { return readOut_; }

  // The private work folder, unchecked: for what holds its path (the run
  // driver) and for tests. Commands reach it through WorkFor.
  const WorkDirectory* Work() const { return HasWorkFiles() ? &*workDir_ : nullptr; }
  // The one check of the work folder at the start of a command, which tells
  // what it needs of it. Files lost while the program ran (the folder or
  // files in it) are written back, and the `Error` window says so once, over
  // whatever the command shows next. Nothing (after the `Error` window has
  // said why, and the user is free) where the folder is gone, or where the
  // command reads the files and they are lost. A command that writes the
  // files, or the options dialog's load, goes on over lost files; the
  // reload after a commit says nothing of them (see WorkNeed).
  WorkAccess WorkFor(WorkNeed need);

  const MenuState& Menus() const { return menus_; }
  void ApplyMenuEvent(MenuEvent event);

  // The hidden pan bars `Horiz` and `VScroll2` (range -50..50).
  void ResetPanBars();
  // Erases the 2D axes: hides the tick labels, paints the ticks and axes black.
  void EraseAxes2D() { plot_->EraseAxes2D(); }

  // --- Internal commands ---
  // Reloads the initial-conditions work file into the live state; where it
  // cannot be read, the live state stays and a save keeps the values of the
  // work files.
  void Pegote();
  // Stores one cell of the interaction matrix.
  void Interaccionar(int Iint, int Jint, bool Auxiinterac);
  // Takes back the values the variable-control dialog left in "cond.dat"
  // (every body keeps its time) and deletes the file; where the work folder
  // is gone, nothing is read and the `Error` window says so.
  void Cambiarvariables();
  // The same for values that could not be handed back through the file (a
  // full disk): the text the file would have held.
  void TakeBack(const std::string& editedState);
  // Kept for the options commit, which invokes it once before the cells; the
  // matrix has its full size always, so there is nothing to do.
  void Redimensionarinteracciones() {}
  // The toolbar's commands.
  void Nuevosistemac();
  void Abrirc();
  void Guardarc();
  void Propiedadesc();
  void Propiedades3Dc();
  void Play2Dc();
  void Play3Dc();
  void TRay2d();
  void Tray3d();
  void Varcontrolc();

  // The click of a toolbar button, by its tag.
  void ToolbarButtonClick(const QString& tag);

  // A menu action, a menu or a toolbar button by the name the program gives
  // it ("Novo", "Archivo", "Play2d", ...).
  QAction* Action(const QString& name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // main_window_menus.cpp
  void BuildMenus();
  void BuildToolbar();
  void MirrorMenus();
  // main_window_keys.cpp
  void WatchKeysOf(QWindow* window);
  void KeyPreview(const QString& typed);

  // Menu commands.
  void Salir() { close(); }
  void Ajustes();
  void ClearSwitchesForOptions();
  void D3();
  void Temas();
  void Acerca();
  // Runs an untimed start, then closes the window if a close was asked for
  // while it ran.
  void RunUntimed(const std::function<void()>& start);
  void ShutDown();
  // Disables the main window but none of the windows it owns.
  void DisableThisWindowOnly();
  void PlacePlot();
  void OnPointerMoved(float x, float y);

  SimulationState state_;
  MenuState menus_;
  ShellHooks hooks_;
  ReadOut readOut_;
  std::optional<WorkDirectory> workDir_;
  bool closeAfterUntimedRun_ = false;

  QWidget* desk_ = nullptr;  // the blue area under the toolbar
  PlotWidget* plot_ = nullptr;
  QScrollBar* horiz_ = nullptr;
  QScrollBar* vscroll2_ = nullptr;
  QLabel* label1_ = nullptr;  // "H:"
  QLabel* label2_ = nullptr;  // "V:"
  QToolBar* toolbar1_ = nullptr;
  QMenu* archivo_ = nullptr;
  QMenu* simulador_ = nullptr;
  QMenu* sii_ = nullptr;
  std::map<QString, QAction*> actionByName_;
  QPointer<QWindow> watchedWindow_;
  RunController* runs_ = nullptr;
  SystemFileController* systemFiles_ = nullptr;
  View3DController* view3d_ = nullptr;
  VarcontrolController* varcontrol_ = nullptr;
  QPointer<SplashWindow> splash_;
  QPointer<QWidget> about_;
};

}  // namespace velmora
