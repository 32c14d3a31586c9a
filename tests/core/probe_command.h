#pragma once
// Runs the probe program as a shell would and gathers what it prints, for the
// tests that drive the core from outside.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velmora::testing_probe {

struct ProbeOutput {
  int exitCode;  // -1 when the probe did not end by itself
  std::string text;
};

inline ProbeOutput RunShell(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string text;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// `arguments` are quoted as the shell wants them; what the probe writes to
// its error output is dropped. `before` is shell text run first, in the same
// shell, such as a limit: "ulimit -f 1; ".
inline ProbeOutput RunProbe(const std::string& arguments, const std::string& before = "") {
  return RunShell(before + "\"" + VELMORA_PROBE_PATH + "\" " + arguments + " 2>/dev/null");
}

// The same with what the probe writes to its error output gathered too.
inline ProbeOutput RunProbeWithErrors(const std::string& arguments, const std::string& before = "") {
  return RunShell(before + "\"" + VELMORA_PROBE_PATH + "\" " + arguments + " 2>&1");
}

}  // namespace velmora::testing_probe
