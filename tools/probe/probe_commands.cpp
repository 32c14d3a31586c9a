/*
 * Looks up the subcommand named by the first argument and runs it on the remaining arguments
 * inside FileWorkSucceeds. Unknown names exit with 2.
 */
#include "probe_commands.h"

#include <cstdio>
#include <functional>
#include <map>

#include "core_version.h"
#include "files/file_work.h"

namespace velmora::probe {

int Version(const std::vector<std::string>&) {
  std::printf("%s\n", velmora::kVersion);
  return 0;
}

int Dispatch(const std::vector<std::string>& args) {
  using Command = std::function<int(const std::vector<std::string>&)>;
  // Built once on first use; names match exactly, so "Version" is unknown.
  static const std::map<std::string, Command> commands = {
      {"version", Version},
      {"open", Open},
      {"save", Save},
      {"compile", Compile},
      {"run", Run},
      {"workdir", Workdir},
  };
  // args must be non-empty; main checks this before calling.
  const auto it = commands.find(args[0]);
  if (it == commands.end()) {
    std::fprintf(stderr, "unknown command: %s\n", args[0].c_str());
    return 2;
  }
  // Drops the command name, so "open a.vlm dir" passes Open just a.vlm and dir.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Running out of memory ends a command with a message, never with an abort.
  int code = 1;
  if (!FileWorkSucceeds([&] { code = it->second(rest); })) {
    std::fprintf(stderr, "No hay memoria suficiente.\n");
    return 1;
  }
  return code;
}

}  // namespace velmora::probe
