#include "files/atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "files/work_directory.h"
#include "file_size_limit.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != kWorkFolderMark) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicFile : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return dir_.Path() / name; }
  const fixtures::ScratchFolder dir_;
};

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissionBits) {
  for (mode_t mode : {0600, 0640, 0755}) {
    SCOPED_TRACE(mode);
    const fs::path file = File("sistema.vlm");
    ASSERT_TRUE(WriteFileAtomic(file, "antes"));
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_TRUE(WriteFileAtomic(file, "después"));
    EXPECT_EQ(ReadWholeFile(file), "después");
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"sistema.vlm"});
  }
}

// A user's file gets what the umask leaves it; a work file always lets its
// owner read and write it, so that the program can write it again later.
TEST_F(AtomicFile, NewFileGetsTheUsualBitsLessTheUmask) {
  const struct {
    mode_t umask;
    mode_t expected;
    mode_t expectedOfAWorkFile;
  } cases[] = {{022, 0644, 0644}, {077, 0600, 0600}, {002, 0664, 0664}, {0277, 0400, 0600}, {0777, 0, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    const fs::path file = File("nuevo" + std::to_string(c.umask) + ".vlm");
    const fs::path workFile = File("datos" + std::to_string(c.umask) + ".dat");
    const mode_t saved = ::umask(c.umask);
    const bool written = WriteFileAtomic(file, "x");
    const bool workWritten = WriteWorkFile(workFile, "x") && WriteWorkFile(workFile, "y");
    ::umask(saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf(file), c.expected);
    ASSERT_TRUE(workWritten);
    EXPECT_EQ(ModeOf(workFile), c.expectedOfAWorkFile);
    EXPECT_EQ(ReadWholeFile(workFile), "y");
  }
}

TEST_F(AtomicFile, WritingThroughALinkUpdatesTheFileItNames) {
  fs::create_directory(File("real"));
  const fs::path target = File("real") / "sistema.vlm";
  ASSERT_TRUE(WriteFileAtomic(target, "antes"));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  // A relative link, and a link to that link.
  fs::create_symlink("real/sistema.vlm", File("enlace.vlm"));
  fs::create_symlink("enlace.vlm", File("enlace2.vlm"));

  ASSERT_TRUE(WriteFileAtomic(File("enlace2.vlm"), "después"));
  EXPECT_TRUE(fs::is_symlink(File("enlace.vlm")));
  EXPECT_TRUE(fs::is_symlink(File("enlace2.vlm")));
  EXPECT_EQ(ReadWholeFile(target), "después");
  EXPECT_EQ(ModeOf(target), 0600);
  EXPECT_EQ(Names(File("real")), std::vector<std::string>{"sistema.vlm"});
  EXPECT_EQ(Names(dir_.Path()), (std::vector<std::string>{"enlace.vlm", "enlace2.vlm", "real"}));
}

TEST_F(AtomicFile, DanglingLinkCreatesTheFileItNames) {
  fs::create_symlink("falta.vlm", File("enlace.vlm"));
  ASSERT_TRUE(WriteFileAtomic(File("enlace.vlm"), "nuevo"));
  EXPECT_TRUE(fs::is_symlink(File("enlace.vlm")));
  EXPECT_EQ(ReadWholeFile(File("falta.vlm")), "nuevo");
}

// A work file lives only at its name in its folder: a write there replaces
// whatever but a folder stands at the name and touches nothing it leads to,
// where a user's save through the same link writes the file it names.
TEST_F(AtomicFile, AWorkFileIsWrittenAtItsNameNeverThroughIt) {
  const struct {
    const char* name;
    void (*plant)(const fs::path& at);
    bool written;
  } rows[] = {
      {"a link to a file outside the folder", [](const fs::path& at) { fs::create_symlink("../fuera/notas.txt", at); },
       true},
      {"a link to another work file", [](const fs::path& at) { fs::create_symlink("expresiones.dat", at); }, true},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("../fuera/nuevo.txt", at); }, true},
      {"a link to a folder", [](const fs::path& at) { fs::create_directory_symlink("../fuera", at); }, true},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, true},
      {"a folder that holds a file",
       [](const fs::path& at) {
         fs::create_directory(at);
         ASSERT_TRUE(WriteFileAtomic(at / "dentro.txt", "dentro"));
       },
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fixtures::ScratchFolder scratch;
    const fs::path work = scratch.Path() / "trabajo", outside = scratch.Path() / "fuera";
    fs::create_directory(work);
    fs::create_directory(outside);
    ASSERT_TRUE(WriteFileAtomic(outside / "notas.txt", "mis notas"));
    ASSERT_TRUE(WriteWorkFile(work / "expresiones.dat", "expresiones"));
    const fs::path file = work / "condinic.dat";
    row.plant(file);

    EXPECT_EQ(ReadWorkFile(file), std::nullopt) << "read as missing, never through";
    EXPECT_EQ(WriteWorkFile(file, "condiciones"), row.written);
    EXPECT_EQ(Names(outside), std::vector<std::string>{"notas.txt"});
    EXPECT_EQ(ReadWholeFile(outside / "notas.txt"), "mis notas");
    EXPECT_EQ(ReadWorkFile(work / "expresiones.dat"), "expresiones");
    EXPECT_EQ(Names(work), (std::vector<std::string>{"condinic.dat", "expresiones.dat"}));
    if (row.written) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
      EXPECT_EQ(ReadWorkFile(file), "condiciones");
      // Removed, it leaves nothing at its name and touches nothing else.
      EXPECT_TRUE(RemoveWorkFile(file));
      EXPECT_EQ(Names(work), std::vector<std::string>{"expresiones.dat"});
    } else {
      EXPECT_EQ(ReadWholeFile(file / "dentro.txt"), "dentro");
      EXPECT_FALSE(RemoveWorkFile(file));
      EXPECT_EQ(ReadWholeFile(file / "dentro.txt"), "dentro");
    }
  }

  // The user's own link, saved through: the file it names is written.
  const fixtures::ScratchFolder scratch;
  ASSERT_TRUE(WriteFileAtomic(scratch.Path() / "notas.txt", "mis notas"));
  fs::create_symlink("notas.txt", scratch.Path() / "enlace.vlm");
  ASSERT_TRUE(WriteFileAtomic(scratch.Path() / "enlace.vlm", "sistema"));
  EXPECT_TRUE(fs::is_symlink(scratch.Path() / "enlace.vlm"));
  EXPECT_EQ(ReadWholeFile(scratch.Path() / "notas.txt"), "sistema");
  EXPECT_EQ(ReadWholeFile(scratch.Path() / "enlace.vlm"), "sistema");
}

// The temporary file beside the target must not need a longer name than the
// target's own: every name the file system takes (up to 255 bytes) is saved.
TEST_F(AtomicFile, NamesUpToTheFileSystemsLimitAreSaved) {
  for (const size_t length : {241, 242, 255}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'n') + ".vlm";
    ASSERT_TRUE(WriteFileAtomic(File(name), "antes"));
    ASSERT_TRUE(WriteFileAtomic(File(name), "después"));  // replacing it too
    EXPECT_EQ(ReadWholeFile(File(name)), "después");
    EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{name});
    fs::remove(File(name));
  }
  EXPECT_FALSE(WriteFileAtomic(File(std::string(256, 'n')), "x"));
  EXPECT_TRUE(Names(dir_.Path()).empty());
}

// An owner that is neither the user nor anyone the tests make.
constexpr uid_t kStranger = 65534;

// Only root may give a link away; elsewhere the tests below skip themselves.
bool CanGiveAwayLinks(const fs::path& folder) {
  const fs::path link = folder / "prueba-de-dueño";
  fs::create_symlink("x", link);
  const bool given = ::lchown(link.c_str(), kStranger, static_cast<gid_t>(-1)) == 0;
  fs::remove(link);
  return given;
}

void MakeFolder(const fs::path& folder, mode_t mode, uid_t owner) {
  ASSERT_TRUE(fs::create_directory(folder));
  ASSERT_EQ(::chown(folder.c_str(), owner, static_cast<gid_t>(-1)), 0);
  ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

void PlantLink(const fs::path& target, const fs::path& link, uid_t owner) {
  fs::create_symlink(target, link);
  ASSERT_EQ(::lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0);
}

// In a sticky folder that everyone may write, as /tmp, another user could
// plant a link to any file of ours under the name we save to.
TEST_F(AtomicFile, LinkInASharedFolderIsFollowedOnlyAsTheKernelWould) {
  if (!CanGiveAwayLinks(dir_.Path())) GTEST_SKIP() << "links cannot be given to another user here";
  const uid_t user = ::geteuid();
  const struct {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"a stranger's link in a shared sticky folder", 01777, user, kStranger, false},
      {"the user's own link there", 01777, user, user, true},
      {"a link of the folder's owner", 01777, kStranger, kStranger, true},
      {"a stranger's link in a shared folder without the sticky bit", 0777, user, kStranger, true},
      {"a stranger's link in a sticky folder only its owner writes", 01755, user, kStranger, true},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = File("compartida" + std::to_string(++k));
    const fs::path target = File("mio" + std::to_string(k) + ".vlm");
    ASSERT_TRUE(WriteFileAtomic(target, "antes"));
    MakeFolder(folder, c.folderMode, c.folderOwner);
    PlantLink(target, folder / "foo.vlm", c.linkOwner);

    EXPECT_EQ(WriteFileAtomic(folder / "foo.vlm", "después"), c.followed);
    EXPECT_EQ(ReadWholeFile(target), c.followed ? "después" : "antes");
    EXPECT_TRUE(fs::is_symlink(folder / "foo.vlm"));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"foo.vlm"});
  }
}

// Each link of a chain is judged in the folder that holds it.
TEST_F(AtomicFile, EveryLinkOfAChainIsCheckedInItsOwnFolder) {
  if (!CanGiveAwayLinks(dir_.Path())) GTEST_SKIP() << "links cannot be given to another user here";
  const fs::path shared = File("compartida");
  MakeFolder(shared, 01777, ::geteuid());
  const fs::path target = File("mio.vlm");
  ASSERT_TRUE(WriteFileAtomic(target, "antes"));
  // Our own link leads into the shared folder, where a stranger's link waits.
  PlantLink(target, shared / "ajeno.vlm", kStranger);
  PlantLink(shared / "ajeno.vlm", File("propio.vlm"), ::geteuid());
  EXPECT_FALSE(WriteFileAtomic(File("propio.vlm"), "después"));
  EXPECT_EQ(ReadWholeFile(target), "antes");

  // A stranger's link outside the shared folder may lead into it by our link.
  PlantLink(target, shared / "propio.vlm", ::geteuid());
  PlantLink(shared / "propio.vlm", File("ajeno.vlm"), kStranger);
  EXPECT_TRUE(WriteFileAtomic(File("ajeno.vlm"), "después"));
  EXPECT_EQ(ReadWholeFile(target), "después");
  EXPECT_EQ(Names(shared), (std::vector<std::string>{"ajeno.vlm", "propio.vlm"}));
}

uid_t OwnerOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_uid;
}

// A rename needs only the folder's permission; a file the user made
// read-only must still stay as it is, as under a plain write. The bits decide
// even for root, whom the kernel would let write any file.
TEST_F(AtomicFile, ReadOnlyTargetIsRefusedAndStaysAsItWas) {
  const bool canGiveAway = CanGiveAwayLinks(dir_.Path());
  const uid_t user = ::geteuid();
  const struct {
    const char* what;
    mode_t mode;
    uid_t owner;
    bool throughLink;
    bool saved;
  } cases[] = {
      {"no write bit for anyone", 0444, user, false, false},
      {"read and search bits only", 0555, user, false, false},
      {"only its owner may read it", 0400, user, false, false},
      {"a link to a read-only file", 0444, user, true, false},
      {"a link to a writable file", 0640, user, true, true},
      // Root may write another user's file that has a write bit: it is
      // saved, and keeps its owner and bits.
      {"another user's writable file", 0644, kStranger, false, true},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.owner != user && !canGiveAway) continue;
    const fs::path folder = File("caso" + std::to_string(++k));
    fs::create_directory(folder);
    const fs::path file = folder / "tesis.vlm";
    ASSERT_TRUE(WriteFileAtomic(file, "antes"));
    ASSERT_EQ(::chown(file.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (c.throughLink) fs::create_symlink("tesis.vlm", folder / "enlace.vlm");
    const auto names = Names(folder);

    EXPECT_EQ(WriteFileAtomic(folder / (c.throughLink ? "enlace.vlm" : "tesis.vlm"), "después"), c.saved);
    EXPECT_EQ(ModeOf(file), c.mode);
    EXPECT_EQ(OwnerOf(file), c.owner);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);  // to read it back
    EXPECT_EQ(ReadWholeFile(file), c.saved ? "después" : "antes");
    EXPECT_EQ(Names(folder), names);
    EXPECT_EQ(fs::is_symlink(folder / "enlace.vlm"), c.throughLink);
  }
}

// In a folder that lets the user write, a file that the user may not write
// could still be renamed over; the save goes by the user's right to the file.
TEST_F(AtomicFile, FileTheUserMayNotWriteIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can become another user";
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0711), 0);
  const fs::path shared = File("compartida");
  MakeFolder(shared, 0777, 0);
  const fs::path file = shared / "ajeno.vlm";
  ASSERT_TRUE(WriteFileAtomic(file, "antes"));
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

  enum : int { kRefused, kReplaced, kUnreachable, kNoSwitch };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t group = static_cast<gid_t>(kStranger);
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(kStranger) != 0) ::_exit(kNoSwitch);
    if (!WriteFileAtomic(shared / "nuevo.vlm", "x")) ::_exit(kUnreachable);
    ::_exit(WriteFileAtomic(file, "después") ? kReplaced : kRefused);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kUnreachable) GTEST_SKIP() << "another user cannot reach the scratch folder here";
  EXPECT_EQ(WEXITSTATUS(status), kRefused);
  EXPECT_EQ(ReadWholeFile(file), "antes");
  EXPECT_EQ(OwnerOf(file), 0u);
}

TEST_F(AtomicFile, RefusedWritesLeaveNoTrace) {
  fs::create_symlink("bucle1", File("bucle2"));
  fs::create_symlink("bucle2", File("bucle1"));
  fs::create_directory(File("carpeta.vlm"));
  ASSERT_EQ(::mkfifo(File("fifo.vlm").c_str(), 0600), 0);
  for (const char* name : {"bucle1", "carpeta.vlm", "fifo.vlm"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(WriteFileAtomic(File(name), "x"));
  }
  EXPECT_FALSE(WriteFileAtomic(File("no-existe") / "a.vlm", "x"));
  EXPECT_EQ(Names(dir_.Path()), (std::vector<std::string>{"bucle1", "bucle2", "carpeta.vlm", "fifo.vlm"}));
  EXPECT_TRUE(fs::is_fifo(File("fifo.vlm")));
}

// A write that fails half-way (here: the file size limit of the process,
// as a full disk would) keeps the old bytes and removes the temporary file.
TEST_F(AtomicFile, FailedWriteLeavesTheOldBytes) {
  const fs::path file = File("sistema.vlm");
  ASSERT_TRUE(WriteFileAtomic(file, "contenido anterior"));
  bool written = true;
  {
    const fixtures::FileSizeLimit full(1000);
    written = WriteFileAtomic(file, std::string(5000, 'x'));
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadWholeFile(file), "contenido anterior");
  EXPECT_EQ(Names(dir_.Path()), std::vector<std::string>{"sistema.vlm"});
}

TEST_F(AtomicFile, ReadRefusesWhatIsNotARegularFile) {
  fs::create_directory(File("carpeta.vlm"));
  fs::create_symlink("/dev/zero", File("cero.vlm"));
  for (const char* name : {"carpeta.vlm", "cero.vlm", "no-existe.vlm"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadWholeFile(File(name)), std::nullopt);
  }
}

TEST_F(AtomicFile, ReadOfAFifoWithoutWriterDoesNotWait) {
  const fs::path fifo = File("fifo.vlm");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&] { return ReadWholeFile(fifo); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Release the reader stuck in open() so that the test can end.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    if (writer >= 0) ::close(writer);
    FAIL() << "the read waits for a writer";
  }
  EXPECT_EQ(read.get(), std::nullopt);
}

TEST_F(AtomicFile, ReadTakesFilesUpToTheSizeLimit) {
  for (const std::uintmax_t size : {std::uintmax_t{0}, std::uintmax_t{kMaxFileSize}, std::uintmax_t{kMaxFileSize + 1}}) {
    SCOPED_TRACE(size);
    const fs::path file = File("grande.vlm");
    { std::ofstream(file.c_str()).put('\0'); }
    fs::resize_file(file, size);
    const auto text = ReadWholeFile(file);
    if (size <= kMaxFileSize)
      EXPECT_EQ(text.value_or("-").size(), size);
    else
      EXPECT_EQ(text, std::nullopt);
  }
}

}  // namespace
}  // namespace velmora
