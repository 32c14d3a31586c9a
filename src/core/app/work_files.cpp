#include "app/work_files.h"

#include <system_error>

#include "files/atomic_file.h"

namespace velmora {
namespace {

constexpr const char* kEmptySystem = "0\r\n";

void DeleteQuietly(const WorkDirectory& dir, const char* name) {
  std::error_code ignored;
  std::filesystem::remove(dir.File(name), ignored);
}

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
  for (const char* name : workfile::kShutDownOrder) DeleteQuietly(dir, name);
}

}  // namespace velmora
