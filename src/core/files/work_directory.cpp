#include "files/work_directory.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace velmora {

std::filesystem::path WorkFolderBase() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return "/tmp";
  // A relative TMPDIR ("." above all) is taken from the current directory
  // now, once: the work folder is always reached by an absolute path.
  const std::filesystem::path absolute = std::filesystem::absolute(base, ec);
  return ec ? std::filesystem::path("/tmp") : absolute.lexically_normal();
}

std::optional<WorkDirectory> WorkDirectory::Create(const std::filesystem::path& base) {
  std::string pattern = (base / "velmora-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;  // mkdtemp creates it with mode 0700
  return WorkDirectory(std::filesystem::path(pattern));
}

WorkDirectory::WorkDirectory(WorkDirectory&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

WorkDirectory& WorkDirectory::operator=(WorkDirectory&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

WorkDirectory::~WorkDirectory() { Remove(); }

void WorkDirectory::Remove() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  path_.clear();
}

}  // namespace velmora
