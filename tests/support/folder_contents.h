#pragma once
// What a folder holds, file by file, for tests that compare folders.

#include <filesystem>
#include <map>
#include <string>

#include "files/atomic_file.h"
#include "files/work_directory.h"

namespace velmora::fixtures {

// Every entry of `folder` by name, with its content; a link, a FIFO or a
// folder is "(unreadable)", as the program reads it.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadWorkFile(entry.path()).value_or("(unreadable)");
  return files;
}

// The files of a work folder, without its mark.
inline std::map<std::string, std::string> WorkFolderContents(const std::filesystem::path& folder) {
  auto files = FolderContents(folder);
  files.erase(kWorkFolderMark);
  return files;
}

// What the work folder `dir` holds of the system, read back: for a test that
// writes a system there as a command does, and says so to the folder
// (WorkAccess::WroteSystem).
inline SystemFiles SystemIn(const WorkDirectory& dir) {
  SystemFiles files;
  for (const char* name : workfile::kSystemFiles) files.At(name) = ReadWorkFile(dir.File(name));
  return files;
}

}  // namespace velmora::fixtures
