// velmora-probe: drives the simulation core from the command line so that its
// behaviour can be checked by scripts. Plain text out, one item per line.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "probe_commands.h"

int main(int argc, char** argv) {
  velmora::IgnoreFileSizeLimitSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fprintf(stderr, "usage: velmora-probe COMMAND [ARGS...]\n");
    return 2;
  }
  return velmora::probe::Dispatch(args);
}
