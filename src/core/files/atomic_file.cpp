#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <new>
#include <random>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// Closes its descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and tells whether the close succeeded (a write error can show
  // only here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The kernel's rule for protected links, which does not guard links that we
// resolve ourselves: in a sticky folder that everyone may write (such as /tmp)
// a link is followed only when it belongs to the user or to the folder's
// owner, so that no other user can lead a save onto a file of their choosing.
bool MayFollow(const std::filesystem::path& link, const struct stat& linkStatus) {
  if (linkStatus.st_uid == ::geteuid()) return true;
  const std::filesystem::path folder = link.parent_path();
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return (st.st_mode & kShared) != kShared || st.st_uid == linkStatus.st_uid;
}

// Follows symbolic links to the file they finally name, which need not exist
// yet. Nothing for a loop of links, a link that cannot be read or a link that
// may not be followed.
std::optional<std::filesystem::path> ResolveLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;  // as many as the kernel follows
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!MayFollow(path, st)) return std::nullopt;
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) return std::nullopt;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

// A plain write of the file would be refused, but a rename needs only the
// folder's permission: without this check a save would replace a file that
// the user made read-only. No write bit at all refuses root too, whom the
// kernel would let write it; otherwise the user's own right decides.
bool IsReadOnly(const std::filesystem::path& file, const struct stat& st) {
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  return (st.st_mode & kAnyWrite) == 0 || ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0;
}

// The file a write replaces: its permission bits, owner and group.
struct Replaced {
  mode_t mode;
  uid_t owner;
  gid_t group;
};

// A short hidden name that tells whose file it is, such as ".velmora-a8Zq3k":
// short, so that a target whose name is as long as the file system allows
// can still be saved.
std::string TemporaryName(std::random_device& seed) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name(kTemporaryPrefix);
  for (std::size_t k = 0; k < kTemporaryTailLength; ++k) name += kLetters[pick(seed)];
  return name;
}

// Creates a fresh temporary file beside `target`; never opens an existing
// file or follows a link planted under the chosen name.
int CreateTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp) {
  std::random_device seed;
  constexpr int kAttempts = 100;
  for (int k = 0; k < kAttempts; ++k) {
    temp = target.parent_path() / TemporaryName(seed);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the temporary file what the replaced file had. The owner can be
// given only with the right to do so; the group alone may still be possible.
bool TakeOver(int fd, const Replaced& old) {
  if (::fchown(fd, old.owner, old.group) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.group);
  return ::fchmod(fd, old.mode) == 0;
}

// Makes the rename itself durable. The new content is already in place when
// this runs, so a failure here does not make the save a failure.
void SyncFolder(const std::filesystem::path& folder) {
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) (void)::fsync(dir.Get());
}

}  // namespace

namespace {

// `flags` adds to those of every read: O_NOFOLLOW for a work file.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, int flags) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  Descriptor in(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags));
  if (!in.Valid()) return std::nullopt;
  struct stat st {};
  if (::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
    return std::nullopt;
  try {
    // Straight into the text, with no buffer on the stack; one byte more than
    // measured shows a file that has grown since.
    std::string text(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t filled = 0;
    for (;;) {
      if (filled == text.size()) {
        if (filled > kMaxFileSize) return std::nullopt;
        text.resize(std::min(2 * filled, kMaxFileSize + 1));
      }
      const ssize_t n = ::read(in.Get(), text.data() + filled, text.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      filled += static_cast<size_t>(n);
    }
    text.resize(filled);
    return text;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) { return ReadRegularFile(path, 0); }

std::optional<std::string> ReadWorkFile(const std::filesystem::path& path) {
  return ReadRegularFile(path, O_NOFOLLOW);
}

namespace {

// Grants a new file the bits `granted` besides those the umask left it.
bool Grant(int fd, mode_t granted) {
  struct stat st {};
  return granted == 0 || (::fstat(fd, &st) == 0 && ::fchmod(fd, (st.st_mode & 07777) | granted) == 0);
}

// How a write takes the name it is given.
enum class AtTheName {
  FollowLinks,  // a user's file: a link there leads to the file written
  Replace,      // a work file: whatever stands there but a folder gives way to the new file
};

bool Write(const std::filesystem::path& path, std::string_view content, AtTheName name, mode_t grantedToNewFile) {
  const auto target = name == AtTheName::FollowLinks ? ResolveLinks(path) : std::optional(path);
  if (!target) return false;

  // A resolved target is no link; a work file's name is looked at as it
  // stands, so that a link, a FIFO or a socket there is replaced by the
  // rename below and nothing it leads to is touched.
  std::optional<Replaced> old;
  struct stat st {};
  if (::lstat(target->c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      if (IsReadOnly(*target, st)) return false;
      old = Replaced{static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
    } else if (name == AtTheName::FollowLinks || S_ISDIR(st.st_mode)) {
      return false;
    }
  } else if (errno != ENOENT) {
    return false;
  }

  // A new file gets 0666 less the umask, which open applies, and what it is
  // granted besides; a replaced file gets its old bits once its owner is set
  // (a change of owner clears set-id bits).
  std::filesystem::path temp;
  Descriptor out(CreateTemporary(*target, old ? S_IRUSR | S_IWUSR : 0666, temp));
  if (!out.Valid()) return false;
  const bool written = (old ? TakeOver(out.Get(), *old) : Grant(out.Get(), grantedToNewFile)) &&
                       WriteAll(out.Get(), content) && ::fsync(out.Get()) == 0;
  if (!out.Close() || !written || ::rename(temp.c_str(), target->c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(target->parent_path());
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view content) {
  return Write(path, content, AtTheName::FollowLinks, 0);
}

bool WriteWorkFile(const std::filesystem::path& path, std::string_view content) {
  return Write(path, content, AtTheName::Replace, S_IRUSR | S_IWUSR);
}

bool RemoveWorkFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace velmora
