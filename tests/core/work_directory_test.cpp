#include "files/work_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/work_files.h"
#include "files/atomic_file.h"
#include "file_size_limit.h"
#include "folder_contents.h"
#include "planted_names.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, removed at the end.
class ScratchFolder : public fixtures::ScratchFolder {
 public:
  ScratchFolder() : fixtures::ScratchFolder("workdir-test-") {}
};

// Runs the test inside `folder` with TMPDIR set to `tmpdir`; both are put back.
class InFolderWithTmpdir {
 public:
  InFolderWithTmpdir(const fs::path& folder, const char* tmpdir) : previousFolder_(fs::current_path()) {
    if (const char* old = getenv("TMPDIR")) previousTmpdir_ = old;
    fs::current_path(folder);
    setenv("TMPDIR", tmpdir, 1);
  }
  ~InFolderWithTmpdir() {
    fs::current_path(previousFolder_);
    if (previousTmpdir_)
      setenv("TMPDIR", previousTmpdir_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  fs::path previousFolder_;
  std::optional<std::string> previousTmpdir_;
};

TEST(WorkDirectory, RelativeTmpdirGivesAnAbsoluteFolder) {
  ScratchFolder scratch, elsewhere;
  ASSERT_FALSE(scratch.Path().empty());
  InFolderWithTmpdir inside(scratch.Path(), ".");
  const auto dir = WorkDirectory::Create();
  ASSERT_TRUE(dir);
  EXPECT_TRUE(dir->Path().is_absolute()) << dir->Path();
  EXPECT_TRUE(fs::equivalent(dir->Path().parent_path(), scratch.Path()));
  // Once the current directory changes, the work files still go to the folder.
  fs::current_path(elsewhere.Path());
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::InitialConditions), "0\r\n"));
  EXPECT_FALSE(fs::exists(elsewhere.Path() / dir->Path().filename()));
  EXPECT_EQ(ReadWholeFile(scratch.Path() / dir->Path().filename() / workfile::InitialConditions), "0\r\n");
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// The names in `folder`, sorted.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Everything a killed instance can leave in its folder: work files, one
// staged for a commit, a temporary of an atomic write, "cond.dat".
void LeaveProgramFiles(const fs::path& folder) {
  for (const char* name : {workfile::InitialConditions, workfile::GeneralX, workfile::EditedState,
                           workfile::VariableControl, "expresiones.dat.new", ".velmora-a8Zq3k"})
    WriteFile(folder / name, "0\r\n");
}

TEST(WorkDirectory, StartupRemovesOnlyWhatTheProgramMade) {
  ScratchFolder base, outside;
  ASSERT_FALSE(base.Path().empty());
  WriteFile(outside.Path() / "keep.txt", "mine");
  const auto live = WorkDirectory::Create(base.Path());
  ASSERT_TRUE(live);
  LeaveProgramFiles(live->Path());
  const std::vector<std::string> liveNames = Names(live->Path());

  struct Case {
    const char* name;
    bool marked;
    std::vector<std::string> foreign;  // files that are not the program's
    std::vector<std::string> left;     // what the start leaves; nothing: the folder goes
  };
  const std::vector<Case> cases = {
      {"velmora-aB3xY9", true, {}, {}},
      {"velmora-master", false, {"README", "condinic.dat"}, {"README", "condinic.dat", "datosx.dat", "cond.dat",
                                                             "variablecontrol", "expresiones.dat.new",
                                                             ".velmora-a8Zq3k"}},
      {"velmora-backup", true, {"tesis.vlm", "condinic.dat.old", ".velmora-toolong"},
       {"tesis.vlm", "condinic.dat.old", ".velmora-toolong"}},
  };
  for (const Case& c : cases) {
    fs::create_directory(base.Path() / c.name);
    LeaveProgramFiles(base.Path() / c.name);
    for (const std::string& name : c.foreign) WriteFile(base.Path() / c.name / name, "mine");
    if (c.marked) WriteFile(base.Path() / c.name / kWorkFolderMark, "");
  }
  // A folder, and links to what is outside, under the names of work files.
  const fs::path withLinks = base.Path() / "velmora-Links1";
  fs::create_directory(withLinks);
  WriteFile(withLinks / kWorkFolderMark, "");
  fs::create_directory(withLinks / workfile::GeneralX);
  fs::create_directory_symlink(outside.Path(), withLinks / workfile::GeneralY);
  fs::create_symlink(outside.Path() / "keep.txt", withLinks / workfile::InitialConditions);
  // Named like a work folder but a link, or not named like one: left alone.
  const fs::path link = base.Path() / "velmora-Lnk123";
  fs::create_directory_symlink(outside.Path(), link);
  const std::vector<fs::path> unlike = {base.Path() / "velmora-notours", base.Path() / "velmora-abc12",
                                        base.Path() / "velmora-abc12!"};
  for (const fs::path& folder : unlike) fs::create_directory(folder);

  RemoveAbandonedWorkDirectories(base.Path());

  for (const Case& c : cases) {
    const fs::path folder = base.Path() / c.name;
    if (c.left.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder))) << c.name;
      continue;
    }
    ASSERT_TRUE(fs::is_directory(folder)) << c.name;
    std::vector<std::string> left = c.left;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(folder), left) << c.name;
  }
  EXPECT_EQ(Names(live->Path()), liveNames);  // locked: whole
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(withLinks / workfile::GeneralX)));
  EXPECT_TRUE(fs::is_symlink(withLinks / workfile::GeneralY));
  EXPECT_TRUE(fs::is_symlink(withLinks / workfile::InitialConditions));
  EXPECT_TRUE(fs::is_symlink(link));
  for (const fs::path& folder : unlike) EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(ReadWholeFile(outside.Path() / "keep.txt"), "mine");
}

TEST(WorkDirectory, ShutdownLeavesWhatTheProgramDidNotMake) {
  ScratchFolder base;
  fs::path path;
  {
    auto dir = WorkDirectory::Create(base.Path());
    ASSERT_TRUE(dir);
    path = dir->Path();
    EXPECT_TRUE(fs::is_regular_file(path / kWorkFolderMark));
    LeaveProgramFiles(path);
    WriteFile(path / "notas.txt", "mine");
  }
  EXPECT_EQ(Names(path), std::vector<std::string>{"notas.txt"});
}

TEST(WorkDirectory, StartupLeavesAnotherUsersWorkFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  ScratchFolder base;
  const fs::path theirs = base.Path() / "velmora-Other1";
  fs::create_directory(theirs);
  WriteFile(theirs / workfile::InitialConditions, "0\r\n");
  WriteFile(theirs / kWorkFolderMark, "");
  ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
  RemoveAbandonedWorkDirectories(base.Path());
  EXPECT_TRUE(fs::exists(theirs / workfile::InitialConditions));
}

// The files that hold the system, each with some content, as a command
// leaves them: one absent, and bytes that no text reader would keep. Their
// sizes differ with their names (24 to 29 bytes for the tag "a").
std::map<std::string, std::string> SomeSystem(const std::string& tag) {
  std::map<std::string, std::string> files;
  for (const char* name : workfile::kSystemFiles) files[name] = tag + " \"\xDAnico\"\r\n" + name + "\n\r\n";
  files.erase(workfile::GeneralZ);
  return files;
}

void Write(const WorkDirectory& dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) ASSERT_TRUE(WriteWorkFile(dir.File(name.c_str()), content));
}

// One command: the check, then `work` on the folder, then the end.
WorkDirectory::Check Command(WorkDirectory& dir, const std::function<void(WorkAccess&)>& work = {}) {
  WorkAccess access(dir, dir.PutCopyBack());
  if (work) work(access);
  return access.Found();
}

SystemFiles AsSystem(const std::map<std::string, std::string>& files) {
  SystemFiles system;
  for (const auto& [name, content] : files) system.At(name) = content;
  return system;
}

// A command that writes `files` as the whole system; `then` runs before its
// end.
void WriteSystem(WorkDirectory& dir, const std::map<std::string, std::string>& files,
                 const std::function<void()>& then = {}) {
  Command(dir, [&](WorkAccess& access) {
    ASSERT_TRUE(WriteSystemFiles(dir.Files(), AsSystem(files)));
    access.WroteSystem(AsSystem(files));
    if (then) then();
  });
}

using fixtures::WorkFolderContents;

// A cleaner that removes these files from the folder.
std::function<void(const fs::path&)> Removing(std::vector<const char*> names) {
  return [names](const fs::path& folder) {
    for (const char* name : names) fs::remove(folder / name);
  };
}

using fixtures::kNotes;
using fixtures::NotesBeside;
using fixtures::Replacing;

// However a cleaner takes the files, or whatever takes their names, the next
// check puts the copy back byte for byte and says so, and touches nothing
// outside the folder; the mark alone is put back without a word.
TEST(WorkDirectory, LostFilesAreWrittenBackAsTheyWere) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> lose;
    bool folderGoes;
    WorkDirectory::Check found;
  } rows[] = {
      {"folder removed", [](const fs::path& folder) { fs::remove_all(folder); }, true,
       WorkDirectory::Check::WrittenBack},
      {"every file removed, the folder kept",
       Removing({workfile::GeneralX, workfile::GeneralY, workfile::InteractionZ, workfile::InteractionX,
                 workfile::InteractionY, workfile::InitialConditions, workfile::Expressions, kWorkFolderMark}),
       false, WorkDirectory::Check::WrittenBack},
      {"two files removed", Removing({workfile::Expressions, workfile::GeneralX}), false,
       WorkDirectory::Check::WrittenBack},
      {"files cut short",
       [](const fs::path& folder) {
         fs::resize_file(folder / workfile::Expressions, 10);
         fs::resize_file(folder / workfile::InitialConditions, 0);
       },
       false, WorkDirectory::Check::WrittenBack},
      {"the mark removed", Removing({kWorkFolderMark}), false, WorkDirectory::Check::Intact},
      {"a link to a file outside the folder", fixtures::LinkToNotesAt, false, WorkDirectory::Check::WrittenBack},
      {"a link between two work files", fixtures::LinkBetweenWorkFiles, false, WorkDirectory::Check::WrittenBack},
      {"a FIFO", fixtures::FifoAt, false, WorkDirectory::Check::WrittenBack},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchFolder base;
    auto dir = WorkDirectory::Create(base.Path());
    ASSERT_TRUE(dir);
    const fs::path path = dir->Path();
    const fs::path files = dir->Files();
    const auto system = SomeSystem("a");
    WriteSystem(*dir, system);
    // The files of one exchange with variable control are not the system's.
    ASSERT_TRUE(WriteWorkFile(dir->File(workfile::EditedState), "\"x\"\r\n"));
    ASSERT_TRUE(WriteWorkFile(dir->File(workfile::InteractionSwitches), "1\r\n"));
    const auto lose = [&] { row.lose(path); };
    ASSERT_TRUE(WriteFileAtomic(NotesBeside(path), kNotes));

    lose();
    EXPECT_EQ(Command(*dir), row.found);
    EXPECT_EQ(ReadWholeFile(NotesBeside(path)), kNotes);
    EXPECT_TRUE(fs::is_regular_file(path / kWorkFolderMark));
    EXPECT_EQ(dir->Files(), files);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
    auto expected = system;
    if (!row.folderGoes) {
      expected[workfile::EditedState] = "\"x\"\r\n";
      expected[workfile::InteractionSwitches] = "1\r\n";
    }
    EXPECT_EQ(WorkFolderContents(path), expected);
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::Intact);
    // Made again, it is held like the first: a start-up elsewhere leaves it.
    RemoveAbandonedWorkDirectories(base.Path());
    EXPECT_TRUE(fs::is_directory(path));
    // And lost again, it comes back again.
    lose();
    EXPECT_EQ(Command(*dir), row.found);
    EXPECT_EQ(WorkFolderContents(path), expected);
    EXPECT_EQ(ReadWholeFile(NotesBeside(path)), kNotes);
  }
}

// A command's end keeps what it left, and a file missing then stays in the
// copy; a command that wrote the whole system anew keeps what it wrote,
// whatever the folder holds at its end; a command that stopped midway leaves
// the copy as it was and puts it back over what it left.
TEST(WorkDirectory, ACommandsEndKeepsWhatItLeft) {
  ScratchFolder base;
  auto dir = WorkDirectory::Create(base.Path());
  ASSERT_TRUE(dir);
  WriteSystem(*dir, SomeSystem("a"));
  const auto lostAndBack = [&] {
    fs::remove_all(dir->Path());
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
    return WorkFolderContents(dir->Path());
  };

  // A command that rewrites one file, while a cleaner takes another; one
  // that writes nothing while a cleaner cuts a file short (an untimed run
  // lasts minutes).
  auto saved = SomeSystem("a");
  saved[workfile::InitialConditions] = "refreshed\r\n";
  Command(*dir, [&](WorkAccess& access) {
    ASSERT_TRUE(WriteWorkFile(dir->File(workfile::InitialConditions), "refreshed\r\n"));
    access.Wrote(workfile::InitialConditions, "refreshed\r\n");
    fs::remove(dir->File(workfile::Expressions));
  });
  EXPECT_EQ(lostAndBack(), saved);
  Command(*dir, [&](WorkAccess&) { fs::resize_file(dir->File(workfile::GeneralY), 2); });
  EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
  EXPECT_EQ(WorkFolderContents(dir->Path()), saved);

  // A new system that leaves files out.
  auto renewed = SomeSystem("b");
  renewed.erase(workfile::InteractionX);
  WriteSystem(*dir, renewed);
  EXPECT_EQ(lostAndBack(), renewed);

  // An open whose renames stopped halfway: the old system is back at once.
  Command(*dir, [&](WorkAccess& access) {
    Write(*dir, {{workfile::GeneralX, "mixed"}, {workfile::InteractionX, "mixed"}});
    fs::remove(dir->File(workfile::Expressions));
    access.StoppedMidway();
  });
  EXPECT_EQ(WorkFolderContents(dir->Path()), renewed);
  EXPECT_EQ(Command(*dir), WorkDirectory::Check::Intact);

  // The folder taken, or a file cut short, between a new system's write and
  // the end of its command: the new system comes back, not the one before.
  for (const bool folderGoes : {true, false}) {
    SCOPED_TRACE(folderGoes ? "folder taken before the end" : "file cut short before the end");
    const auto newest = SomeSystem(folderGoes ? "c" : "d");
    WriteSystem(*dir, newest, [&] {
      if (folderGoes)
        fs::remove_all(dir->Path());
      else
        fs::resize_file(dir->File(workfile::Expressions), 3);
    });
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
    EXPECT_EQ(WorkFolderContents(dir->Path()), newest);
    EXPECT_EQ(dir->Read(workfile::InitialConditions), newest.at(workfile::InitialConditions));
  }
}

// A write-back that fails (here: the file-size limit, as a full disk would,
// or a folder at a file's name) leaves no half system, though the smaller
// files fit; the loss holds until the files can be written back or a command
// writes the whole system anew.
TEST(WorkDirectory, FilesThatCannotBeWrittenBackStayLost) {
  ScratchFolder base;
  auto dir = WorkDirectory::Create(base.Path());
  ASSERT_TRUE(dir);
  const auto system = SomeSystem("a");
  WriteSystem(*dir, system);
  for (const bool folderKept : {false, true}) {
    SCOPED_TRACE(folderKept ? "files removed" : "folder removed");
    if (folderKept)
      for (const auto& [name, content] : system) fs::remove(dir->File(name.c_str()));
    else
      fs::remove_all(dir->Path());
    {
      const fixtures::FileSizeLimit full(25);  // the compiled formulas fit, not "condinic.dat"
      EXPECT_EQ(Command(*dir), WorkDirectory::Check::Lost);
      EXPECT_EQ(WorkFolderContents(dir->Path()), (std::map<std::string, std::string>{}));
      EXPECT_EQ(dir->Read(workfile::Expressions), system.at(workfile::Expressions));  // the copy
      // What a command that does not write the whole system leaves is not taken.
      Command(*dir, [&](WorkAccess& access) {
        ASSERT_TRUE(WriteWorkFile(dir->File(workfile::GeneralX), "1\r\n"));
        access.Wrote(workfile::GeneralX, "1\r\n");
      });
    }
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
    EXPECT_EQ(WorkFolderContents(dir->Path()), system);
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::Intact);
  }

  // A folder at a file's name may hold something: it is never removed. The
  // files stay lost while it is there, the system is read from memory, and
  // the first check after it goes writes them back.
  const fs::path taken = dir->File(workfile::InitialConditions);
  Replacing(dir->Path(), workfile::InitialConditions, [](const fs::path& at) {
    fs::create_directory(at);
    ASSERT_TRUE(WriteFileAtomic(at / "dentro.txt", "dentro"));
  });
  for (int check = 0; check < 2; ++check) {
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::Lost);
    EXPECT_EQ(WorkFolderContents(dir->Path()),
              (std::map<std::string, std::string>{{workfile::InitialConditions, "(unreadable)"}}));
    EXPECT_EQ(ReadWholeFile(taken / "dentro.txt"), "dentro");
    EXPECT_EQ(dir->Read(workfile::InitialConditions), system.at(workfile::InitialConditions));
  }
  fs::remove_all(taken);
  EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
  EXPECT_EQ(WorkFolderContents(dir->Path()), system);

  // Lost again; a new system ends the loss and is what comes back after.
  fs::remove_all(dir->Path());
  {
    const fixtures::FileSizeLimit full(25);
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::Lost);
    const std::map<std::string, std::string> small = {{workfile::InitialConditions, "0\r\n"}};
    WriteSystem(*dir, small);
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::Intact);
    fs::remove_all(dir->Path());
    EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
    EXPECT_EQ(WorkFolderContents(dir->Path()), small);
  }
}

// Shut-down while a command is still under way (a termination signal in a
// dialog): the command ends without touching anything.
TEST(WorkDirectory, ACommandThatOutlivesTheShutDownTouchesNothing) {
  ScratchFolder base;
  auto dir = WorkDirectory::Create(base.Path());
  ASSERT_TRUE(dir);
  const fs::path path = dir->Path();
  {
    WorkAccess access(*dir, dir->PutCopyBack());
    dir->Close();
    EXPECT_FALSE(fs::exists(path));
    access.StoppedMidway();
  }
  EXPECT_EQ(dir->PutCopyBack(), WorkDirectory::Check::Gone);
  EXPECT_FALSE(fs::exists(path));
}

// Under a umask that takes the owner's write bit, an ordinary user (where
// the tests run as root, another user, to whom permissions apply) still gets
// a folder, its mark and its files, and a removed folder is made again.
TEST(WorkDirectory, AUmaskWithoutTheOwnersWriteBitStillGivesAFolder) {
  ScratchFolder base;
  fs::permissions(base.Path(), fs::perms::all);
  if (geteuid() == 0)
    for (fs::path folder = base.Path().parent_path(); folder != folder.root_path(); folder = folder.parent_path())
      if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none)
        GTEST_SKIP() << "another user cannot reach " << folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    ::umask(0277);
    auto dir = WorkDirectory::Create(base.Path());
    if (!dir) _exit(1);
    SystemFiles system;
    system.At(workfile::InitialConditions) = "0\r\n";
    if (!WriteSystemFiles(dir->Files(), system)) _exit(2);
    dir->EndCommand(system);
    std::error_code ec;
    fs::remove_all(dir->Path(), ec);
    if (dir->PutCopyBack() != WorkDirectory::Check::WrittenBack) _exit(3);
    if (ReadWholeFile(dir->File(workfile::InitialConditions)) != "0\r\n") _exit(4);
    if (!WriteWorkFile(dir->File(workfile::EditedState), "1\r\n")) _exit(5);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no folder, 2: no file, 3: no remake, 4: not written back, 5: no exchange file";
}

// Listing one open folder twice finds its names both times.
TEST(WorkDirectory, AFolderListedTwiceGivesTheSameNames) {
  ScratchFolder base;
  WriteFile(base.Path() / "uno", "1");
  WriteFile(base.Path() / "dos", "2");
  const int fd = ::open(base.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int listing = 1; listing <= 2; ++listing) {
    std::vector<std::string> names = detail::NamesIn(fd);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dos", "uno"})) << "listing " << listing;
  }
  ::close(fd);
}

// A tmpfs of its own with room for `inodes` files and folders, where root
// may mount one; nothing elsewhere.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(int inodes) {
    const std::string options = "size=1m,nr_inodes=" + std::to_string(inodes);
    mounted_ = ::mount("velmora-test", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  const fs::path& Path() const { return folder_.Path(); }
  // Fills every inode left but `left`.
  void FillAllBut(int left) {
    for (int k = 0;; ++k) {
      const int fd = ::open((Path() / ("filler" + std::to_string(k))).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      if (fd < 0) break;
      ::close(fd);
      fillers_.push_back(Path() / ("filler" + std::to_string(k)));
    }
    for (int k = 0; k < left && !fillers_.empty(); ++k) {
      fs::remove(fillers_.back());
      fillers_.pop_back();
    }
  }
  void Empty() {
    for (const fs::path& filler : fillers_) fs::remove(filler);
    fillers_.clear();
  }

 private:
  ScratchFolder folder_;
  bool mounted_ = false;
  std::vector<fs::path> fillers_;
};

// With room for the folder but not for its mark, the remake fails midway:
// nothing stays at the path, so that a later check can make it again.
TEST(WorkDirectory, RemakeThatFailsLeavesNothingAtThePath) {
  SmallFileSystem small(64);
  if (!small.Mounted()) GTEST_SKIP() << "only root can mount a file system of few inodes";
  auto dir = WorkDirectory::Create(small.Path());
  ASSERT_TRUE(dir);
  const auto system = SomeSystem("a");
  WriteSystem(*dir, system);
  const fs::path path = dir->Path();
  fs::remove_all(path);

  small.FillAllBut(1);
  EXPECT_EQ(Command(*dir), WorkDirectory::Check::Gone);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  EXPECT_EQ(Command(*dir), WorkDirectory::Check::Gone);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));

  small.Empty();
  EXPECT_EQ(Command(*dir), WorkDirectory::Check::WrittenBack);
  EXPECT_EQ(WorkFolderContents(path), system);
}

TEST(WorkDirectory, PathTakenByALinkIsNeverUsedNorRemoved) {
  ScratchFolder base, outside;
  WriteFile(outside.Path() / "keep.txt", "mine");
  WriteFile(outside.Path() / workfile::InitialConditions, "theirs");
  fs::path path;
  {
    auto dir = WorkDirectory::Create(base.Path());
    ASSERT_TRUE(dir);
    path = dir->Path();
    fs::remove_all(path);
    fs::create_directory_symlink(outside.Path(), path);
    EXPECT_EQ(dir->PutCopyBack(), WorkDirectory::Check::Gone);
    EXPECT_EQ(ReadWholeFile(dir->File("keep.txt")), std::nullopt);
    EXPECT_FALSE(WriteFileAtomic(dir->File(workfile::EditedState), "1\r\n"));
    DeleteWorkFiles(*dir);  // shut-down
  }
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(Names(outside.Path()), (std::vector<std::string>{workfile::InitialConditions, "keep.txt"}));
  EXPECT_EQ(ReadWholeFile(outside.Path() / "keep.txt"), "mine");
}

TEST(WorkDirectory, FilesAreReachedOnlyInTheFolderItHolds) {
  ScratchFolder base, outside, current;
  WriteFile(outside.Path() / workfile::InitialConditions, "theirs");
  InFolderWithTmpdir inside(current.Path(), base.Path().c_str());
  auto dir = WorkDirectory::Create();
  ASSERT_TRUE(dir);
  const fs::path path = dir->Path();
  EXPECT_TRUE(dir->Files().is_absolute());
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::InitialConditions), "ours"));

  // Moved away and its name taken by a link: the files stay those of the folder held.
  fs::rename(path, base.Path() / "moved");
  fs::create_directory_symlink(outside.Path(), path);
  EXPECT_EQ(dir->PutCopyBack(), WorkDirectory::Check::Gone);
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::InitialConditions)), "ours");
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::EditedState), "1\r\n"));
  EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{workfile::InitialConditions});
  EXPECT_EQ(ReadWholeFile(outside.Path() / workfile::InitialConditions), "theirs");

  // Removed for good, its base with it: nothing is reached, nothing goes to
  // the current folder.
  fs::remove_all(base.Path());
  EXPECT_EQ(dir->PutCopyBack(), WorkDirectory::Check::Gone);
  EXPECT_FALSE(WriteFileAtomic(dir->File(workfile::InitialConditions), "0\r\n"));
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::EditedState)), std::nullopt);
  EXPECT_TRUE(fs::is_empty(current.Path()));
}

// An instance of the probe holding its work folder in `base` until its input
// closes or it is killed.
class ProbeInstance {
 public:
  explicit ProbeInstance(const fs::path& base) {
    int in[2], out[2];
    // Close-on-exec: a later instance must not keep this one's input open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string tmpdir = "TMPDIR=" + base.string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.push_back(*e);
    env.push_back(const_cast<char*>(tmpdir.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(VELMORA_PROBE_PATH), const_cast<char*>("workdir"), nullptr};
    if (posix_spawn(&pid_, VELMORA_PROBE_PATH, &actions, nullptr, argv, env.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    std::FILE* output = fdopen(out[0], "r");
    char line[4096] = {};
    if (output && std::fgets(line, sizeof line, output)) folder_ = std::string(line, std::string(line).find('\n'));
    if (output) std::fclose(output);
  }
  ~ProbeInstance() { End(); }

  const fs::path& Folder() const { return folder_; }
  void Kill() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    End();
  }
  // Closes its input: the instance removes its folder and ends.
  void End() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  fs::path folder_;
};

TEST(WorkDirectory, FolderOfAKilledInstanceGoesAtTheNextStart) {
  ScratchFolder base;
  ProbeInstance first(base.Path());
  ASSERT_TRUE(fs::is_directory(first.Folder())) << first.Folder();
  first.Kill();
  ASSERT_TRUE(fs::is_directory(first.Folder()));  // nothing removed it

  ProbeInstance second(base.Path());
  ASSERT_TRUE(fs::is_directory(second.Folder()));
  EXPECT_FALSE(fs::exists(first.Folder()));

  ProbeInstance third(base.Path());
  ASSERT_TRUE(fs::is_directory(third.Folder()));
  EXPECT_TRUE(fs::is_directory(second.Folder()));  // live: kept
  second.End();
  third.End();
  EXPECT_FALSE(fs::exists(second.Folder()));
  EXPECT_FALSE(fs::exists(third.Folder()));
}

}  // namespace
}  // namespace velmora
