// velmora-probe open FILE.vlm DIR: reads a system file as "&Abrir..." does and
// restores its work files into DIR (which must exist). A refused file writes
// nothing and gives the program's message and a non-zero exit, as does a file
// that does not fit in memory.

#include <cstdio>
#include <filesystem>

#include "files/file_work.h"
#include "files/system_file.h"
#include "probe_commands.h"

namespace velmora::probe {

int Open(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: velmora-probe open FILE.vlm DIR\n");
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(args[1], ec) ||
      !FileWorkSucceeds([&] { return OpenSystemFile(args[0], args[1]).has_value(); })) {
    std::fprintf(stderr, "Apertura de archivo cancelada.\n");
    return 1;
  }
  return 0;
}

}  // namespace velmora::probe
