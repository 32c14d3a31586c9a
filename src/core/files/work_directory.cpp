#include "files/work_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace velmora {
namespace {

constexpr std::string_view kNamePrefix = "velmora-";
constexpr size_t kRandomLength = 6;  // the "XXXXXX" that mkdtemp fills in
// A work folder holds no folders; anything deeper than this in one is left.
constexpr int kRemovalDepth = 8;

bool IsWorkFolderName(std::string_view name) {
  return name.size() == kNamePrefix.size() + kRandomLength && name.starts_with(kNamePrefix) &&
         std::all_of(name.begin() + kNamePrefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

int OpenFolder(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

// The folder `name` in the open folder `parent`; a link is never followed.
int OpenFolderAt(int parent, const char* name) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names in the open folder `fd`, without "." and "..".
std::vector<std::string> NamesIn(int fd) {
  std::vector<std::string> names;
  const int copy = ::dup(fd);  // closedir closes the descriptor it reads
  if (copy < 0) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> list(::fdopendir(copy), ::closedir);
  if (!list) {
    ::close(copy);
    return names;
  }
  while (const dirent* entry = ::readdir(list.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

// Empties the open folder `fd`. Links are removed, never followed; a folder
// inside is emptied through its own descriptor, down to `depth` levels.
void RemoveContents(int fd, int depth) {
  for (const std::string& name : NamesIn(fd)) {
    if (::unlinkat(fd, name.c_str(), 0) == 0 || errno != EISDIR || depth == 0) continue;
    const int inner = OpenFolderAt(fd, name.c_str());
    if (inner < 0) continue;
    RemoveContents(inner, depth - 1);
    ::close(inner);
    ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the emptied folder `name` of `parent` if that name still leads to
// the folder open as `fd` (and not to whatever took its place).
void RemoveFolderAt(int parent, const char* name, int fd) {
  struct stat open {}, named {};
  if (::fstat(fd, &open) == 0 && ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open, named))
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The lock of a work folder: taken for as long as its instance lives.
bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Locks the folder just made as `fd`, and tells whether it is still there:
// a start-up elsewhere may have taken it for abandoned before the lock.
bool Hold(int fd) {
  // Where the file system has no locks, no start-up can take the folder either.
  if (!TryLock(fd) && errno == EWOULDBLOCK) return false;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// Removes the work folder `name` of `parent` if it is this user's and no
// live instance holds its lock.
void RemoveIfAbandoned(int parent, const std::string& name) {
  const int fd = OpenFolderAt(parent, name.c_str());
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && TryLock(fd)) {
    RemoveContents(fd, kRemovalDepth);
    RemoveFolderAt(parent, name.c_str(), fd);
  }
  ::close(fd);  // releases the lock
}

}  // namespace

std::filesystem::path WorkFolderBase() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return "/tmp";
  // A relative TMPDIR ("." above all) is taken from the current directory
  // now, once: the work folder is always reached by an absolute path.
  const std::filesystem::path absolute = std::filesystem::absolute(base, ec);
  return ec ? std::filesystem::path("/tmp") : absolute.lexically_normal();
}

void RemoveAbandonedWorkDirectories(const std::filesystem::path& base) {
  const int parent = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  for (const std::string& name : NamesIn(parent))
    if (IsWorkFolderName(name)) RemoveIfAbandoned(parent, name);
  ::close(parent);
}

std::optional<WorkDirectory> WorkDirectory::Create(const std::filesystem::path& base) {
  // A folder that a start-up elsewhere removed before it was locked is
  // replaced by another one.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = (base / (std::string(kNamePrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::nullopt;  // mkdtemp creates it with mode 0700
    const int fd = OpenFolder(pattern.c_str());
    if (fd < 0) {
      ::rmdir(pattern.c_str());
      continue;
    }
    if (Hold(fd)) return WorkDirectory(std::filesystem::path(pattern), fd);
    ::close(fd);
  }
  return std::nullopt;
}

WorkDirectory::Check WorkDirectory::Reclaim() {
  if (IsIntact()) return Check::Intact;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // mkdir makes a folder of this user's, or fails where anything else
  // (a link above all) now has the name.
  if (path_.empty() || ::mkdir(path_.c_str(), 0700) != 0) return Check::Gone;
  const int fd = OpenFolder(path_.c_str());
  if (fd >= 0 && Hold(fd)) {
    fd_ = fd;
    return Check::MadeAgain;
  }
  if (fd >= 0) ::close(fd);
  return Check::Gone;
}

bool WorkDirectory::IsIntact() const {
  struct stat open {}, named {};
  return fd_ >= 0 && ::fstat(fd_, &open) == 0 && open.st_nlink > 0 &&
         ::lstat(path_.c_str(), &named) == 0 && SameFile(open, named);
}

WorkDirectory::WorkDirectory(WorkDirectory&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
  other.path_.clear();
}

WorkDirectory& WorkDirectory::operator=(WorkDirectory&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    other.path_.clear();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

WorkDirectory::~WorkDirectory() { Remove(); }

void WorkDirectory::Remove() {
  if (fd_ < 0) return;
  RemoveContents(fd_, kRemovalDepth);
  RemoveFolderAt(AT_FDCWD, path_.c_str(), fd_);
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace velmora
