#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "files/atomic_file.h"
#include "files/compiled_file.h"
#include "files/expressions.h"
#include "files/initial_conditions.h"
#include "files/work_directory.h"
#include "probe_command.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

using testing_probe::ProbeOutput;
using testing_probe::RunProbe;

// Two equal bodies, 1 at x = 0 moving right at 1, 2 at rest at x = 1, radii
// 0.3, under no field and no interaction, the view -1..2 x -1..1, steps of
// 0.125. Only the pair (1, 2) is switched in the expressions file.
class ProbeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const CompiledFormula zero{kAccelerations, {{'B', 0, opcode::Copy, 0, 7}}};
    for (const char* name : {workfile::GeneralX, workfile::GeneralY, workfile::GeneralZ, workfile::InteractionX,
                             workfile::InteractionY, workfile::InteractionZ})
      WriteFileAtomic(dir_.File(name), WriteCompiledFormula(zero));
    InitialConditions c{RunSettings{0, 1, 0.125, 0.1, -1, 1, 10}, {BodyRecord{}, BodyRecord{}}};
    c.bodies[0].values[slot::Vx] = 1;
    c.bodies[1].values[slot::X] = 1;
    for (BodyRecord& b : c.bodies) {
      b.values[slot::Mass] = 1;
      b.values[slot::Radius] = 0.3;
    }
    WriteFileAtomic(dir_.File(workfile::InitialConditions), WriteInitialConditions(c));
    Expressions e;
    e.names = {"uno", "dos"};
    e.rightEdge = 2;
    e.interactions = {false, true, false, false};
    WriteFileAtomic(dir_.File(workfile::Expressions), *WriteExpressions(e));
  }
  std::string Dir() const { return "\"" + dir_.Path().string() + "\""; }

  WorkDirectory dir_ = *WorkDirectory::Create();
};

TEST_F(ProbeRun, RunsTheChosenStepperAndPrintsEveryBody) {
  struct Case {
    const char* options;
    int steps;
    const char* expected;
  } cases[] = {
      // Tunnel: body 1 passes through body 2.
      {"", 12, "1.5 0 0 1 0 0 1.5\n1 0 0 0 0 0 1.5\n"},
      // The frame changes only the drawing.
      {"--frame body:2", 12, "1.5 0 0 1 0 0 1.5\n1 0 0 0 0 0 1.5\n"},
      {"--frame cm", 12, "1.5 0 0 1 0 0 1.5\n1 0 0 0 0 0 1.5\n"},
      // In contact at step 5 (distance 0.5): equal masses exchange velocities.
      {"--contact bounce", 10, ".5 0 0 0 0 0 1.25\n1.75 0 0 1 0 0 1.25\n"},
      // A break point at step 5: the state after 4 steps.
      {"--contact break", 10, ".5 0 0 1 0 0 .5\n1 0 0 0 0 0 .5\n"},
      // The right wall at x = 2 turns body 1 back once it is beyond.
      {"--walls", 20, "1.75 0 0 -1 0 0 2.5\n1 0 0 0 0 0 2.5\n"},
      // The Cash-Karp steps: the same uniform motions, contacts and walls;
      // body 2's time is that of the last stage, 7/8 of a step behind.
      {"--rk", 12, "1.5 0 0 1 0 0 1.5\n1 0 0 0 0 0 1.484375\n"},
      {"--rk --frame body:2", 12, "1.5 0 0 1 0 0 1.5\n1 0 0 0 0 0 1.484375\n"},
      {"--rk --contact bounce", 10, ".5 0 0 0 0 0 1.25\n1.75 0 0 1 0 0 1.234375\n"},
      {"--rk --contact break", 10, ".5 0 0 1 0 0 .5\n1 0 0 0 0 0 .484375\n"},
      {"--rk --walls", 20, "1.75 0 0 -1 0 0 2.5\n1 0 0 0 0 0 2.484375\n"},
      // The 3D Cash-Karp steps: the same contacts in space, and no walls.
      {"--3d --rk", 12, "1.5 0 0 1 0 0 1.5\n1 0 0 0 0 0 1.484375\n"},
      {"--3d --rk --contact bounce", 10, ".5 0 0 0 0 0 1.25\n1.75 0 0 1 0 0 1.234375\n"},
      {"--3d --rk --contact break", 10, ".5 0 0 1 0 0 .5\n1 0 0 0 0 0 .484375\n"},
      {"--3d --rk --walls", 20, "2.5 0 0 1 0 0 2.5\n1 0 0 0 0 0 2.484375\n"},
  };
  for (const Case& c : cases) {
    const ProbeOutput out = RunProbe("run " + Dir() + " " + std::to_string(c.steps) + " " + c.options);
    EXPECT_EQ(out.exitCode, 0) << c.options;
    EXPECT_EQ(out.text, c.expected) << c.options;
  }
}

TEST_F(ProbeRun, RefusesWhatItCannotRun) {
  EXPECT_EQ(RunProbe("run " + Dir() + " 3 --frame sideways").exitCode, 2);
  EXPECT_EQ(RunProbe("run " + Dir() + " three").exitCode, 2);
  std::filesystem::remove(dir_.File(workfile::GeneralZ));
  EXPECT_EQ(RunProbe("run " + Dir() + " 3 --3d --rk").exitCode, 1) << "a 3D run needs the z formulas";
  EXPECT_EQ(RunProbe("run " + Dir() + " 3 --rk").exitCode, 0);
  std::filesystem::remove(dir_.File(workfile::GeneralY));
  EXPECT_EQ(RunProbe("run " + Dir() + " 3").exitCode, 1);
}

// Address-space limits in KB, for `ulimit -v`.
std::string Limit(int kilobytes) { return "ulimit -v " + std::to_string(kilobytes) + "; "; }

// The lowest limit in [low, high] at which `works` holds, when it holds from
// there on; nothing when it does not hold at `high`.
template <typename Works>
std::optional<int> LowestLimit(int low, int high, Works works) {
  if (!works(high)) return std::nullopt;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (works(middle))
      high = middle;
    else
      low = middle + 1;
  }
  return high;
}

// Under an address-space limit too tight for the run, the run ends with the
// message that memory ran out, never with a signal, however little room is
// left. The limits go up in small steps from the lowest at which the probe
// can report a lack of memory at all (its open of a file too large for the
// limit says so) to the first at which the run is made.
TEST_F(ProbeRun, RunThatRunsOutOfMemoryEndsWithItsMessage) {
  if (RunProbe("version", Limit(24000)).exitCode != 0)
    GTEST_SKIP() << "the probe does not start within the limit (a sanitizer build)";
  const fixtures::ScratchFolder scratch;
  const std::string huge = (scratch.Path() / "enorme.vlm").string();
  std::string items;
  while (items.size() < 4'000'000) items += "\"1\"\r\n";
  ASSERT_TRUE(WriteFileAtomic(huge, items));
  const auto reports = LowestLimit(1000, 24000, [&](int kilobytes) {
    const ProbeOutput out = testing_probe::RunProbeWithErrors(
        "open \"" + huge + "\" \"" + scratch.Path().string() + "\"", Limit(kilobytes));
    return out.exitCode == 1 && out.text == "Apertura de archivo cancelada.\n";
  });
  ASSERT_TRUE(reports);

  const std::string run = "run " + Dir() + " 12 --rk";
  const std::string result = RunProbe(run).text;
  int tooTight = 0;
  bool made = false;
  // The run needs a few hundred KB more than the probe's start.
  for (int kilobytes = *reports; kilobytes <= *reports + 4096; kilobytes += 4) {
    const ProbeOutput out = testing_probe::RunProbeWithErrors(run, Limit(kilobytes));
    made = out.exitCode == 0 && out.text == result;
    if (made) break;
    ++tooTight;
    ASSERT_EQ(out.exitCode, 1) << kilobytes << " KB: " << out.text;
    ASSERT_EQ(out.text, "No hay memoria suficiente.\n") << kilobytes << " KB";
  }
  EXPECT_TRUE(made);
  EXPECT_GT(tooTight, 0) << "no limit was too tight for the run";
}

}  // namespace
}  // namespace velmora
