#pragma once
// The commit of the options dialog: the system the user edited becomes the
// system the main window runs.

#include <filesystem>
#include <string>

#include "editor/edited_system.h"
#include "editor/option_settings.h"
#include "files/work_directory.h"

namespace velmora {

struct SimulationState;

inline constexpr const char* kCommitSuccessMessage = "¡Éxito! El simulador está preparado";
inline constexpr const char* kCommitWriteFailedMessage = "Error al guardar el archivo";

enum class CommitResult {
  Refused,   // a number box or a colour cannot be committed (see RefusalOf): nothing was changed
  Failed,    // a formula component did not compile, or the files could not be written
  Succeeded  // every work file written, the main window's state set
};

struct CommitOutcome {
  CommitResult result = CommitResult::Refused;
  std::string message;  // for the result window on success, for the error window otherwise
  // The captions of the view-centre read-outs ("Posición X = 0"); set unless refused.
  std::string centreX, centreY;
  // Failed because the files could not be written (a full disk): some of
  // them may have been put in place before the failure.
  bool unwritten = false;
  // Succeeded: the work files written, the whole system.
  SystemFiles written;
};

// The checks made before anything changes: every number box holds a number,
// the view's edges differ, the integration step and the frames per second are
// not 0, the times give a step count that fits 64 bits, and a start could run
// what the commit would write (the frames per second within single precision,
// no colour component below 0). The message for the error window, or empty.
std::string RefusalOf(const EditedSystem& system, const OptionSettings& settings);

// Runs the commit over the edited system and the main window's state:
//  - refused (see RefusalOf): nothing changes;
//  - otherwise the run flag is cleared, every mass of 0 becomes 1, and the
//    switches, the key target and the frames per second are set (these stand
//    whatever follows); the "+"/"-" body text of `settings` may become
//    "Seleccione cuerpo";
//  - the six components are compiled in memory in the order general x, y, z,
//    interactions y, z, x; the first that fails ends the commit with its
//    message and every work file as it was;
//  - when all compile, the six compiled formula files, "condinic.dat" and
//    "expresiones.dat" are written into `workDirectory` (all staged first, then
//    put in place), the interaction switches of bodies 1..N handed to the state
//    cell by cell, and the scales and axis values set.
CommitOutcome CommitOptions(EditedSystem& system, OptionSettings& settings, SimulationState& state,
                            const std::filesystem::path& workDirectory);

}  // namespace velmora
