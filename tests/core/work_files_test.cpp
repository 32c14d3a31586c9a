#include "app/work_files.h"

#include <gtest/gtest.h>

#include "file_size_limit.h"
#include "files/atomic_file.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(WorkFiles, StartupNewSystemAndShutdown) {
  auto dir = WorkDirectory::Create();
  ASSERT_TRUE(dir);
  ASSERT_TRUE(CreateStartupWorkFiles(*dir));
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::InitialConditions)), "0\r\n");
  for (const char* name :
       {workfile::GeneralX, workfile::GeneralY, workfile::InteractionX, workfile::InteractionY, workfile::Expressions}) {
    ASSERT_TRUE(fs::exists(dir->File(name))) << name;
    EXPECT_EQ(fs::file_size(dir->File(name)), 0u) << name;
  }
  EXPECT_FALSE(fs::exists(dir->File(workfile::GeneralZ)));
  EXPECT_FALSE(fs::exists(dir->File(workfile::InteractionZ)));

  // A new system keeps only the initial-conditions file, holding 0 again.
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::GeneralZ), "1\r\n1\r\n"));
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::InitialConditions), "3\r\n"));
  ASSERT_TRUE(ResetWorkFilesForNewSystem(*dir));
  int remaining = 0;
  for (const auto& entry : fs::directory_iterator(dir->Path())) {
    if (entry.path().filename() == kWorkFolderMark) continue;
    ++remaining;
    EXPECT_EQ(entry.path().filename(), workfile::InitialConditions);
  }
  EXPECT_EQ(remaining, 1);
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::InitialConditions)), "0\r\n");

  // A new system that cannot write its file (a full disk) changes nothing.
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::GeneralZ), "1\r\n1\r\n"));
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::InitialConditions), "3\r\n"));
  {
    const fixtures::FileSizeLimit full(2);
    EXPECT_FALSE(ResetWorkFilesForNewSystem(*dir));
  }
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::GeneralZ)), "1\r\n1\r\n");
  EXPECT_EQ(ReadWholeFile(dir->File(workfile::InitialConditions)), "3\r\n");
  fs::remove(dir->File(workfile::GeneralZ));

  // Shut-down passes over missing files and leaves files that are not work files.
  ASSERT_TRUE(WriteFileAtomic(dir->File(workfile::InteractionSwitches), "1\r\n"));
  ASSERT_TRUE(WriteFileAtomic(dir->File("notes.txt"), "mine"));
  DeleteWorkFiles(*dir);
  EXPECT_FALSE(fs::exists(dir->File(workfile::InitialConditions)));
  EXPECT_FALSE(fs::exists(dir->File(workfile::InteractionSwitches)));
  EXPECT_TRUE(fs::exists(dir->File("notes.txt")));
  fs::remove(dir->File("notes.txt"));  // so that the folder goes with the test
}

}  // namespace
}  // namespace velmora
