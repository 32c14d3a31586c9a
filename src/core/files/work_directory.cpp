#include "files/work_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_work.h"

namespace velmora {
namespace {

constexpr std::string_view kNamePrefix = "velmora-";
constexpr size_t kRandomLength = 6;  // the "XXXXXX" that mkdtemp fills in
static_assert(kRandomLength == kTemporaryTailLength, "a write's temporaries have the same random tail");

bool IsRandomTail(std::string_view name, std::string_view prefix) {
  return name.size() == prefix.size() + kRandomLength && name.starts_with(prefix) &&
         std::all_of(name.begin() + prefix.size(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool IsWorkFolderName(std::string_view name) { return IsRandomTail(name, kNamePrefix); }

// A name the program itself writes in a work folder other than the mark: a
// work file, a work file staged beside its name, or a temporary of an atomic
// write.
bool IsProgramFileName(std::string_view name) {
  if (IsRandomTail(name, kTemporaryPrefix)) return true;
  const std::string_view base =
      name.ends_with(workfile::StagedSuffix) ? name.substr(0, name.size() - workfile::StagedSuffix.size()) : name;
  return std::any_of(workfile::kAll.begin(), workfile::kAll.end(), [base](const char* file) { return base == file; });
}

int OpenFolder(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

// The folder `name` in the open folder `parent`; a link is never followed.
int OpenFolderAt(int parent, const char* name) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes from the open folder `fd` the files the program writes there, the
// mark last; anything else, and a folder or link under one of those names
// too, stays. Nothing is followed.
void RemoveProgramFiles(int fd) {
  for (const std::string& name : detail::NamesIn(fd)) {
    struct stat st {};
    if (IsProgramFileName(name) && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      ::unlinkat(fd, name.c_str(), 0);
  }
  ::unlinkat(fd, kWorkFolderMark, 0);
}

bool IsMarked(int fd) {
  struct stat st {};
  return ::fstatat(fd, kWorkFolderMark, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool PutMark(int fd) {
  const int mark = ::openat(fd, kWorkFolderMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  return mark >= 0 && ::close(mark) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the program's own files from the folder open as `fd`, then the
// folder `name` of `parent` if nothing else is left in it and that name still
// leads to it (and not to whatever took its place).
void RemoveWorkFolderAt(int parent, const char* name, int fd) {
  RemoveProgramFiles(fd);
  struct stat open {}, named {};
  if (::fstat(fd, &open) == 0 && ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(open, named))
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The lock of a work folder: taken for as long as its instance lives.
bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Locks the folder just made as `fd`, and tells whether it is still there.
// It bears no mark yet, so a start-up elsewhere leaves it; one that holds its
// lock for that moment makes this fail.
bool Hold(int fd) {
  // Where the file system has no locks, no start-up can take the folder either.
  if (!TryLock(fd) && errno == EWOULDBLOCK) return false;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// A folder just made as `fd` is this user's alone, whatever the umask took
// from its bits (the umask may take the owner's write bit, and then no mark
// could be put in it). False where it is not this user's: another user
// swapped a folder of theirs in between.
bool MakePrivate(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::fchmod(fd, 0700) == 0;
}

// "/proc/self/fd/N/.": the open folder `fd` itself, whatever now has its
// name. The final "." names the folder, not the link to it, so that a check
// that follows no link at the last step of a path takes it as a folder.
std::filesystem::path HeldPath(int fd) { return "/proc/self/fd/" + std::to_string(fd) + "/."; }

// Where the process's own descriptors cannot be named (no /proc), no work
// file can be reached, and no folder is made.
bool Reachable(int fd) {
  struct stat open {}, held {};
  return ::fstat(fd, &open) == 0 && ::stat(HeldPath(fd).c_str(), &held) == 0 && SameFile(open, held);
}

// Removes the work folder `name` of `parent` if it is this user's, bears the
// mark and no live instance holds its lock; only the program's own files go.
void RemoveIfAbandoned(int parent, const std::string& name) {
  const int fd = OpenFolderAt(parent, name.c_str());
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && TryLock(fd) && IsMarked(fd)) {
    RemoveWorkFolderAt(parent, name.c_str(), fd);
  }
  ::close(fd);  // releases the lock
}

}  // namespace

// The folder is opened anew: closedir closes the descriptor it reads.
std::vector<std::string> detail::NamesIn(int fd) {
  std::vector<std::string> names;
  const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> list(::fdopendir(own), ::closedir);
  if (!list) {
    ::close(own);
    return names;
  }
  while (const dirent* entry = ::readdir(list.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

namespace {

// The place of `name` in workfile::kSystemFiles; its size for any other name.
std::size_t SystemFileIndex(std::string_view name) noexcept {
  const auto& names = workfile::kSystemFiles;
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

std::optional<std::string>* SystemFiles::Find(std::string_view name) noexcept {
  const std::size_t k = SystemFileIndex(name);
  return k < content.size() ? &content[k] : nullptr;
}

const std::optional<std::string>* SystemFiles::Find(std::string_view name) const noexcept {
  return const_cast<SystemFiles&>(*this).Find(name);
}

std::optional<std::string>& SystemFiles::At(std::string_view name) {
  if (std::optional<std::string>* file = Find(name)) return *file;
  throw std::out_of_range("not a file of the system: " + std::string(name));
}

bool WriteSystemFiles(const std::filesystem::path& dir, const SystemFiles& files) {
  const auto staged = [&](std::size_t k) { return dir / workfile::Staged(workfile::kSystemFiles[k]); };
  const auto removeStaged = [&] {
    for (std::size_t k = 0; k < files.content.size(); ++k)
      if (files.content[k]) RemoveWorkFile(staged(k));
  };
  for (std::size_t k = 0; k < files.content.size(); ++k) {
    if (files.content[k] && !WriteWorkFile(staged(k), *files.content[k])) {
      removeStaged();
      return false;
    }
  }
  // A rename replaces whatever but a folder has the name, and follows nothing.
  bool written = true;
  for (std::size_t k = 0; k < files.content.size(); ++k) {
    const std::filesystem::path target = dir / workfile::kSystemFiles[k];
    if (files.content[k] ? ::rename(staged(k).c_str(), target.c_str()) != 0 : !RemoveWorkFile(target)) written = false;
  }
  removeStaged();
  return written;
}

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
  for (const std::string& name : detail::NamesIn(parent))
    if (IsWorkFolderName(name)) RemoveIfAbandoned(parent, name);
  ::close(parent);
}

std::optional<WorkDirectory> WorkDirectory::Create(const std::filesystem::path& base) {
  // A folder whose lock a start-up elsewhere held for a moment is removed
  // (it is empty) and replaced by another one; it is marked once locked.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string pattern = (base / (std::string(kNamePrefix) + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::nullopt;  // 0700 less the umask
    const int fd = OpenFolder(pattern.c_str());
    if (fd < 0) {
      ::rmdir(pattern.c_str());
      continue;
    }
    if (MakePrivate(fd) && Hold(fd) && PutMark(fd) && Reachable(fd))
      return WorkDirectory(std::filesystem::path(pattern), fd);
    RemoveWorkFolderAt(AT_FDCWD, pattern.c_str(), fd);
    ::close(fd);
  }
  return std::nullopt;
}

WorkDirectory::WorkDirectory(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

// Never empty nor relative: a folder moved from or removed at shut-down
// gives a path that leads nowhere.
std::filesystem::path WorkDirectory::Files() const { return HeldPath(fd_); }

WorkDirectory::Check WorkDirectory::PutCopyBack() {
  if (fd_ < 0) return Check::Gone;
  const bool madeAgain = !IsIntact();
  if (madeAgain && !MakeAgain()) return Check::Gone;
  if (!madeAgain && !IsMarked(fd_)) PutMark(fd_);
  bool missing = lost_ || madeAgain;
  for (size_t k = 0; k < copy_.content.size() && !missing; ++k) missing = !Holds(k);
  if (!missing) return Check::Intact;
  lost_ = !WriteCopy(lost_);
  return lost_ ? Check::Lost : Check::WrittenBack;
}

void WorkDirectory::EndCommand(CommandEnd how, std::vector<Written> wrote) noexcept {
  if (fd_ < 0) return;
  switch (how) {
    case CommandEnd::Done:
      if (lost_) break;
      for (Written& file : wrote)
        if (std::optional<std::string>* kept = copy_.Find(file.name)) *kept = std::move(file.content);
      break;
    case CommandEnd::StoppedMidway:
      if (IsIntact()) lost_ = !WriteCopy(true);
      break;
  }
}

// The folder may be gone already: the next check makes it again and writes
// this system into it.
void WorkDirectory::EndCommand(SystemFiles written) noexcept {
  if (fd_ < 0) return;
  lost_ = false;
  copy_ = std::move(written);
}

// Makes the removed folder again at its path, locked and marked, under the
// number of the folder held until now. That folder stays open, removed or
// moved away as it is, so that its number, and with it Files(), never leads
// anywhere else. A remake that fails midway removes what it made, so that a
// later check can make it again.
bool WorkDirectory::MakeAgain() {
  // mkdir makes a folder of this user's, or fails where anything else (a
  // link above all) now has the name.
  if (::mkdir(path_.c_str(), 0700) != 0) return false;
  const int fd = OpenFolder(path_.c_str());
  if (fd < 0) {
    ::rmdir(path_.c_str());  // only an empty folder goes
    return false;
  }
  // A folder of another user swapped in at once is not ours to empty.
  if (struct stat st {}; ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
    ::close(fd);
    return false;
  }
  const bool held = MakePrivate(fd) && Hold(fd) && PutMark(fd) && ::dup3(fd, fd_, O_CLOEXEC) == fd_;
  if (!held) RemoveWorkFolderAt(AT_FDCWD, path_.c_str(), fd);
  ::close(fd);
  return held;
}

// Whether the folder holds file `k` of the copy as far as its size tells: a
// regular file of the copy's size. A file the copy lacks is held as it is.
bool WorkDirectory::Holds(std::size_t k) const {
  const std::optional<std::string>& kept = copy_.content[k];
  if (!kept) return true;
  struct stat st {};
  return ::fstatat(fd_, workfile::kSystemFiles[k], &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         static_cast<std::size_t>(st.st_size) == kept->size();
}

// Writes the copy into the folder, byte for byte: each file of it that is
// missing or not of its size, or, `whole`, each that differs from it,
// removing those it has not. Where one cannot be written, none of the
// system's files is left, so that no command reads half a system.
bool WorkDirectory::WriteCopy(bool whole) {
  const bool written = FileWorkSucceeds([&] {
    for (size_t k = 0; k < copy_.content.size(); ++k) {
      const char* name = workfile::kSystemFiles[k];
      const std::optional<std::string>& kept = copy_.content[k];
      if (!kept) {
        if (whole && ::unlinkat(fd_, name, 0) != 0 && errno != ENOENT) return false;
      } else if (whole ? ReadWorkFile(File(name)) != kept : !Holds(k)) {
        if (!WriteWorkFile(File(name), *kept)) return false;
      }
    }
    return true;
  });
  if (!written)
    for (const char* name : workfile::kSystemFiles) ::unlinkat(fd_, name, 0);
  return written;
}

std::optional<std::string> WorkDirectory::Read(const char* name) const {
  if (auto text = ReadWorkFile(File(name))) return text;
  if (const std::optional<std::string>* kept = copy_.Find(name)) return *kept;
  return std::nullopt;
}

bool WorkDirectory::IsIntact() const {
  struct stat open {}, named {};
  return fd_ >= 0 && ::fstat(fd_, &open) == 0 && open.st_nlink > 0 &&
         ::lstat(path_.c_str(), &named) == 0 && SameFile(open, named);
}

WorkDirectory::WorkDirectory(WorkDirectory&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      copy_(std::move(other.copy_)),
      lost_(std::exchange(other.lost_, false)) {
  other.path_.clear();
}

WorkDirectory& WorkDirectory::operator=(WorkDirectory&& other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    other.path_.clear();
    fd_ = std::exchange(other.fd_, -1);
    copy_ = std::move(other.copy_);
    lost_ = std::exchange(other.lost_, false);
  }
  return *this;
}

WorkDirectory::~WorkDirectory() { Close(); }

void WorkDirectory::Close() {
  if (fd_ < 0) return;
  RemoveWorkFolderAt(AT_FDCWD, path_.c_str(), fd_);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace velmora
