#pragma once
// A program that is asked to end by the system (SIGTERM, SIGHUP) or from its
// terminal (SIGINT) closes its main window as if the user had, so that the
// shut-down removes the work folder.

class QWidget;

namespace velmora {

void CloseOnTerminationSignals(QWidget* mainWindow);

}  // namespace velmora
