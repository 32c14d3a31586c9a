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

}  // namespace

bool CreateStartupWorkFiles(const WorkDirectory& dir) {
  bool ok = WriteWorkFile(dir.File(workfile::InitialConditions), kEmptySystem);
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX,
                           workfile::InteractionY, workfile::Expressions})
    ok = WriteWorkFile(dir.File(name), "") && ok;
  return ok;
}

bool ResetWorkFilesForNewSystem(const WorkDirectory& dir) {
  if (!WriteWorkFile(dir.File(workfile::InitialConditions), kEmptySystem)) return false;
  for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX, workfile::GeneralZ,
                           workfile::InteractionZ, workfile::InteractionY, workfile::Expressions})
    DeleteQuietly(dir, name);
  return true;
}

void DeleteWorkFiles(const WorkDirectory& dir) {
  for (const char* name : workfile::kShutDownOrder) DeleteQuietly(dir, name);
}

}  // namespace velmora
