// velmora-probe workdir: does with the work folders what the program's
// start-up does (removes this user's abandoned ones, makes its own in TMPDIR),
// prints its own folder's path and holds the folder until its input ends.

#include <cstdio>

#include "files/work_directory.h"
#include "probe_commands.h"

namespace velmora::probe {

int Workdir(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "usage: velmora-probe workdir\n");
    return 2;
  }
  const std::filesystem::path base = WorkFolderBase();
  RemoveAbandonedWorkDirectories(base);
  const auto dir = WorkDirectory::Create(base);
  if (!dir) {
    std::fprintf(stderr, "the work folder cannot be made\n");
    return 1;
  }
  std::printf("%s\n", dir->Path().c_str());
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}

}  // namespace velmora::probe
