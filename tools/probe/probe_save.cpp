// velmora-probe save DIR FILE.vlm: writes a system file from the work files in
// DIR as the save commands do, with no live state to refresh them from.

#include <cstdio>

#include "files/system_file.h"
#include "probe_commands.h"

namespace velmora::probe {

int Save(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: velmora-probe save DIR FILE.vlm\n");
    return 2;
  }
  if (!SaveSystemFile(args[0], args[1], nullptr)) {
    std::fprintf(stderr, "Error al guardar el archivo\n");
    return 1;
  }
  return 0;
}

}  // namespace velmora::probe
