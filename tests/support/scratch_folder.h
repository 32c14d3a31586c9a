#pragma once
// A folder of the test's own in the temporary folder, removed with
// everything in it at the end. A work folder would keep the files the
// program did not write there, and with them the folder.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace velmora::fixtures {

class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix = "velmora-test-") {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::fixtures
