#pragma once
#include <string>
#include <vector>

namespace velmora::probe {

// Runs one subcommand; returns the exit code. Errors are one line on stderr.
int Dispatch(const std::vector<std::string>& args);

int Version(const std::vector<std::string>& args);

}  // namespace velmora::probe
