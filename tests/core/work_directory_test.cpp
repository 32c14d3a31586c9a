#include "files/work_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/work_files.h"
#include "files/atomic_file.h"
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

TEST(WorkDirectory, RemovedFolderIsMadeAgainAtItsPath) {
  ScratchFolder base;
  auto dir = WorkDirectory::Create(base.Path());
  ASSERT_TRUE(dir);
  const fs::path path = dir->Path();
  const fs::path files = dir->Files();
  WriteFile(dir->File(workfile::InitialConditions), "0\r\n");
  EXPECT_EQ(dir->Reclaim(), WorkDirectory::Check::Intact);

  fs::remove_all(path);
  EXPECT_EQ(dir->Reclaim(), WorkDirectory::Check::MadeAgain);
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(fs::is_regular_file(path / kWorkFolderMark));
  EXPECT_EQ(dir->Files(), files);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(dir->File(workfile::InitialConditions)));
  EXPECT_EQ(dir->Reclaim(), WorkDirectory::Check::Intact);
  // Made again, it is held like the first: a start-up elsewhere leaves it.
  RemoveAbandonedWorkDirectories(base.Path());
  EXPECT_TRUE(fs::is_directory(path));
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
    EXPECT_EQ(dir->Reclaim(), WorkDirectory::Check::Gone);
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
  EXPECT_EQ(dir->Reclaim(), WorkDirectory::Check::Gone);
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::InitialConditions)), "ours");
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::EditedState), "1\r\n"));
  EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{workfile::InitialConditions});
  EXPECT_EQ(ReadWholeFile(outside.Path() / workfile::InitialConditions), "theirs");

  // Removed for good, its base with it: nothing is reached, nothing goes to
  // the current folder.
  fs::remove_all(base.Path());
  EXPECT_EQ(dir->Reclaim(), WorkDirectory::Check::Gone);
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
