// The menu tree and the toolbar of the main window, and the mirroring of the
// menu state into them.
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include "artwork.h"
#include "main_window.h"

namespace velmora {

// Builds the four menus. Each menu's own action and each item is recorded in actionByName_ under
// the program's name, so Action() and MirrorMenus can find it later. A menu and its menu action
// share that name, so a lookup of "Archivo" returns the QAction that stands for the whole menu.
void MainWindow::BuildMenus() {
  auto addMenu = [this](const QString& name, const QString& title) {
    QMenu* menu = menuBar()->addMenu(title);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    actionByName_[name] = menu->menuAction();
    return menu;
  };
  // `command` is any callable taking no arguments. Connecting it with `this` as context ties the
  // connection to the window's life. A repeated name would overwrite the earlier entry in
  // actionByName_, so each name here is distinct.
  auto addItem = [this](QMenu* menu, const QString& name, const QString& text, auto command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    actionByName_[name] = action;
    connect(action, &QAction::triggered, this, command);
    return action;
  };

  archivo_ = addMenu(QStringLiteral("Archivo"), QStringLiteral("&Archivo"));
  // The file items go through hooks_, which other windows fill in. An item whose hook is still
  // empty does nothing when clicked, instead of calling an empty std::function, which would throw
  // std::bad_function_call.
  addItem(archivo_, QStringLiteral("Novo"), QStringLiteral("&Nuevo"), [this] {
    if (hooks_.nuevo) hooks_.nuevo();
  });
  addItem(archivo_, QStringLiteral("Abrir"), QStringLiteral("&Abrir..."), [this] {
    if (hooks_.abrir) hooks_.abrir();
  });
  addItem(archivo_, QStringLiteral("Guardar"), QStringLiteral("&Guardar"), [this] {
    if (hooks_.guardar) hooks_.guardar();
  });
  addItem(archivo_, QStringLiteral("Guardarcomo"), QStringLiteral("&Guardar como..."), [this] {
    if (hooks_.guardarComo) hooks_.guardarComo();
  });
  archivo_->addSeparator();
  addItem(archivo_, QStringLiteral("Salir"), QStringLiteral("&Salir"), [this] { Salir(); });

  simulador_ = addMenu(QStringLiteral("Simulador"), QStringLiteral("&Simulador"));
  addItem(simulador_, QStringLiteral("Ajustes"), QStringLiteral("Ajustes generales..."), [this] { Ajustes(); });
  addItem(simulador_, QStringLiteral("D3"), QStringLiteral("Simulador en 3D..."), [this] { D3(); });

  sii_ = addMenu(QStringLiteral("sii"), QStringLiteral("Si&mulación"));
  addItem(sii_, QStringLiteral("Begin"), QStringLiteral("Comenzar simulación en &2D"), [this] {
    if (hooks_.begin) hooks_.begin();
  });
  addItem(sii_, QStringLiteral("Begin3D"), QStringLiteral("Comenzar simulación en &3D"), [this] {
    if (hooks_.begin3D) hooks_.begin3D();
  });
  // The untimed trajectory items go through RunUntimed, so a close asked for during the run is
  // carried out once it ends. The hook is read from hooks_ at the click, not when the menu is
  // built.
  addItem(sii_, QStringLiteral("Sintempo2D"), QStringLiteral("Trayectoria 2D &sin temporizador"),
          [this] { RunUntimed(hooks_.sintempo2D); });
  addItem(sii_, QStringLiteral("Sintempo3D"), QStringLiteral("Trayectoria 3D sin &temporizador"),
          [this] { RunUntimed(hooks_.sintempo3D); });
  addItem(sii_, QStringLiteral("Control"), QStringLiteral("Control de variables..."), [this] {
    if (hooks_.control) hooks_.control();
  });

  QMenu* ayuda = addMenu(QStringLiteral("Ayuda"), QStringLiteral("Ay&uda"));
  // The "Temas" action is kept only to give it the F1 shortcut below.
  QAction* temas = addItem(ayuda, QStringLiteral("Temas"), QStringLiteral("&Temas de Ayuda..."), [this] { Temas(); });
  // F1 opens the help from anywhere in the program's windows.
  temas->setShortcut(QKeySequence(Qt::Key_F1));
  temas->setShortcutContext(Qt::ApplicationShortcut);
  addItem(ayuda, QStringLiteral("Acerca"), QStringLiteral("Acerca &de..."), [this] { Acerca(); });
}

void MainWindow::BuildToolbar() {
  toolbar1_ = addToolBar(QStringLiteral("Toolbar1"));
  toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar1_->setMovable(false);
  toolbar1_->setFloatable(false);
  // PreventContextMenu stops the right click from reaching the main window, so its menu for hiding
  // toolbars never opens over this fixed toolbar.
  toolbar1_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar1_->setIconSize(QSize(24, 24));
  auto addGap = [this] {
    auto* gap = new QWidget(toolbar1_);
    gap->setFixedWidth(8);
    toolbar1_->addWidget(gap);
  };
  // Buttons appear in the order of kToolbarButtons, and one with gapBefore gets an 8-pixel spacer
  // ahead of it. The tag serves as object name, action data, key in actionByName_ and argument to
  // ToolbarButtonClick. The text is empty, so only the icon and the tooltip show.
  for (const ToolbarButton& button : kToolbarButtons) {
    if (button.gapBefore) addGap();
    // The tag is converted with its explicit size, so it need not end in a null character.
    const QString tag = QString::fromUtf8(button.tag.data(), static_cast<int>(button.tag.size()));
    QAction* action = toolbar1_->addAction(artwork::ToolbarIcon(button.tag), QString());
    action->setObjectName(tag);
    action->setData(tag);
    action->setToolTip(QString::fromUtf8(button.tooltip.data(), static_cast<int>(button.tooltip.size())));
    actionByName_[tag] = action;
    // The tag is captured by value, so each button keeps its own copy after the loop moves on.
    connect(action, &QAction::triggered, this, [this, tag] { ToolbarButtonClick(tag); });
  }
}

void MainWindow::MirrorMenus() {
  // Set on the menus themselves, so that disabling and enabling the whole
  // window leaves them as they are.
  archivo_->setEnabled(menus_.Archivo);
  simulador_->setEnabled(menus_.Simulador);
  sii_->setEnabled(menus_.sii);
  // at() throws std::out_of_range if "Control" is not registered, and archivo_ is null until then,
  // so MirrorMenus must only run after BuildMenus.
  actionByName_.at(QStringLiteral("Control"))->setEnabled(menus_.Control);
}

// find() is used so that an unknown name gives null instead of inserting an entry, as operator[]
// would.
QAction* MainWindow::Action(const QString& name) const {
  const auto it = actionByName_.find(name);
  return it == actionByName_.end() ? nullptr : it->second;
}

// DispatchToolbar decides from the tag, whether a run is going, and the menu switches which
// command, if any, the click stands for. An empty result means the click does nothing. Each
// ToolbarCommand maps to the method of the same name.
void MainWindow::ToolbarButtonClick(const QString& tag) {
  const auto command = DispatchToolbar(tag.toStdString(), state_.Estacorriendo, menus_);
  if (!command) return;
  switch (*command) {
    case ToolbarCommand::Nuevosistemac: Nuevosistemac(); break;
    case ToolbarCommand::Abrirc: Abrirc(); break;
    case ToolbarCommand::Guardarc: Guardarc(); break;
    case ToolbarCommand::Propiedadesc: Propiedadesc(); break;
    case ToolbarCommand::Propiedades3Dc: Propiedades3Dc(); break;
    case ToolbarCommand::Play2Dc: Play2Dc(); break;
    case ToolbarCommand::Play3Dc: Play3Dc(); break;
    case ToolbarCommand::TRay2d: TRay2d(); break;
    case ToolbarCommand::Tray3d: Tray3d(); break;
    case ToolbarCommand::Varcontrolc: Varcontrolc(); break;
  }
}

}  // namespace velmora
