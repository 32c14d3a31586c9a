#include "files/work_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/atomic_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "workdir-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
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

}  // namespace
}  // namespace velmora
