#pragma once
// The life of the work files over one run of the program: created at
// start-up, reset by a new system, deleted at shut-down. They live in the
// instance's private work folder.

#include <optional>

#include "files/work_directory.h"

namespace velmora {

// Start-up: "condinic.dat" holds the single item 0 (no body); the compiled
// general and interaction formulas for x and y and the expressions file are
// empty. The z formulas are left to the first successful commit. The files
// written, or nothing when one could not be written.
std::optional<SystemFiles> CreateStartupWorkFiles(const WorkDirectory& dir);

// A new system: "condinic.dat" is written again as the single item 0, and
// the six compiled formula files and the expressions file are deleted (a
// missing one is passed over). The files written; where "condinic.dat"
// cannot be written, nothing changes and the result is nothing.
std::optional<SystemFiles> ResetWorkFilesForNewSystem(const WorkDirectory& dir);

// Shut-down: the six compiled formula files, the initial-conditions file, the
// expressions file and the interaction-switch file are deleted in that order;
// a missing file or one that cannot be deleted is passed over.
void DeleteWorkFiles(const WorkDirectory& dir);

}  // namespace velmora
