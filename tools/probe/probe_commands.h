#pragma once
#include <string>
#include <vector>

namespace velmora::probe {

// Runs one subcommand; returns the exit code. Errors are one line on stderr.
int Dispatch(const std::vector<std::string>& args);

int Version(const std::vector<std::string>& args);
int Open(const std::vector<std::string>& args);  // open FILE.vlm DIR
int Save(const std::vector<std::string>& args);  // save DIR FILE.vlm
int Compile(const std::vector<std::string>& args);  // compile COMPONENT FORMULA [--law 1|2|3]
int Run(const std::vector<std::string>& args);      // run DIR STEPS [options]
int Workdir(const std::vector<std::string>& args);  // workdir

}  // namespace velmora::probe
