/*
 * Writes the work files at start-up and for a new system, and deletes them at shut-down. Both
 * writes go through WriteWhole, which hands the set to WriteSystemFiles and returns it only when
 * that write succeeds.
 */
#include "app/work_files.h"

#include "files/atomic_file.h"

namespace velmora {
namespace {

// Holds the single item 0, a system with no body.
constexpr const char* kEmptySystem = "0\r\n";

// Writes `files` as the whole system of `dir`.
std::optional<SystemFiles> WriteWhole(const WorkDirectory& dir, SystemFiles files) {
  if (!WriteSystemFiles(dir.Files(), files)) return std::nullopt;
  return files;
}

}  // namespace

std::optional<SystemFiles> CreateStartupWorkFiles(const WorkDirectory& dir) {
  SystemFiles files;
  files.At(workfile::InitialConditions) = kEmptySystem;
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX,
                           workfile::InteractionY, workfile::Expressions})
    files.At(name) = "";
  return WriteWhole(dir, std::move(files));
}

std::optional<SystemFiles> ResetWorkFilesForNewSystem(const WorkDirectory& dir) {
  SystemFiles files;
  files.At(workfile::InitialConditions) = kEmptySystem;
  return WriteWhole(dir, std::move(files));
}

void DeleteWorkFiles(const WorkDirectory& dir) {
  // Files are removed in the order kShutDownOrder lists them.
  for (const char* name : workfile::kShutDownOrder) RemoveWorkFile(dir.File(name));
}

}  // namespace velmora
