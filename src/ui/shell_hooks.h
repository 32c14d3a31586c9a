#pragma once
// The places where the other windows of the program plug their commands into
// the main window. The main window runs its own part of each command (the
// stop request, the switches it clears, the erase of the 2D axes, the
// disabling of itself) and then calls the hook. An empty hook does nothing.
//
// Each hook runs synchronously inside the menu or toolbar click that calls
// it; a modal dialog shown by a hook keeps the click waiting until it closes.

#include <functional>

namespace velmora {

struct ShellHooks {
  // --- Options dialog ---
  // Loads the options dialog and shows it modally. Called by
  // "Ajustes generales..." and `Propiedadesc`, after the main window has
  // cleared `Detenersimulacion`, `Cuerpoavariar`, `Constanteavariar`,
  // `Cantidadavariar` and `Tr` (and, for `Propiedadesc`, erased the 2D
  // axes). When the dialog is already open without blocking it is not shown
  // again but made the active window.
  std::function<void()> showOptionsModal;
  // Loads the options dialog unless it is open and shows it without
  // blocking: what "&Nuevo" and "&Abrir..." show at their end.
  std::function<void()> showOptionsModeless;

  // --- System file ---
  // The whole commands "&Nuevo" (`Novo`) and toolbar `Nuevosistemac`,
  // "&Abrir..." (`Abrir`) and toolbar `Abrirc`,
  // "&Guardar" (`Guardar`), toolbar `Guardarc` and "&Guardar como..."
  // (`Guardarcomo`). "&Nuevo" applies MenuEvent::MenuNew, the menu open
  // MenuEvent::OpenDialogReturned once its file dialog has returned a file;
  // the toolbar's new and open erase the 2D axes after their modal options
  // dialog.
  std::function<void()> nuevo;
  std::function<void()> nuevosistemac;
  std::function<void()> abrir;
  std::function<void()> abrirc;
  std::function<void()> guardar;
  std::function<void()> guardarc;
  std::function<void()> guardarComo;

  // --- 3D view settings dialog `Formadever` ---
  // Loads it and shows it without blocking. "Simulador en 3D..." leaves the
  // main window enabled; `Propiedades3Dc` has disabled the main window
  // before the call, and the dialog's "Aceptar" must enable it again.
  std::function<void()> showFormadever;

  // --- Starts of a run, pause and resume ---
  // "Comenzar simulación en &2D" (`Begin`) and toolbar `Play2Dc`.
  std::function<void()> begin;
  // "Comenzar simulación en &3D" (`Begin3D`) and toolbar `Play3Dc`.
  std::function<void()> begin3D;
  // "Trayectoria 2D &sin temporizador" (`Sintempo2D`) and toolbar `TRay2d`:
  // runs the whole untimed simulation before returning.
  std::function<void()> sintempo2D;
  // "Trayectoria 3D sin &temporizador" (`Sintempo3D`) and toolbar `Tray3d`.
  std::function<void()> sintempo3D;
  // The click of the status square `Picture2`: pause or resume.
  std::function<void()> pauseOrResume;

  // --- Variable control ---
  // "Control de variables..." (`Control`) and toolbar `Varcontrolc`.
  std::function<void()> control;
};

}  // namespace velmora
