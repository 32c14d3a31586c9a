// The systems of the examples folder ("Ejemplos") open as "&Abrir..." opens them.

#include <gtest/gtest.h>

#include <filesystem>

#include "files/atomic_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "files/work_directory.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(Examples, EverySystemOpensWhole) {
  int systems = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".vlm") continue;
    ++systems;
    SCOPED_TRACE(entry.path().filename().string());
    const auto file = ReadSystemFile(ReadWholeFile(entry.path()).value_or(""));
    ASSERT_TRUE(file);
    const WorkDirectory work = *WorkDirectory::Create();
    ASSERT_TRUE(OpenSystemFile(entry.path(), work.Path()));
    const auto ic = ReadInitialConditions(*ReadWholeFile(work.File(workfile::InitialConditions)));
    ASSERT_TRUE(ic && ic->settings);
    EXPECT_FALSE(ic->bodies.empty());
    EXPECT_TRUE(ReadExpressions(*ReadWholeFile(work.File(workfile::Expressions)), static_cast<int>(ic->bodies.size())));
    // Its z laws compile, so a 3D run can start before any commit.
    EXPECT_TRUE(fs::exists(work.File(workfile::GeneralZ)));
    EXPECT_TRUE(fs::exists(work.File(workfile::InteractionZ)));
  }
  EXPECT_GE(systems, 3);
}

}  // namespace
}  // namespace velmora
