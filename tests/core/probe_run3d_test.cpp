// The 3D example of the examples folder, opened as "&Abrir..." opens it and
// run through the probe's 3D Euler stepper.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/initial_conditions.h"
#include "files/system_file.h"
#include "files/work_directory.h"
#include "formula/slots.h"
#include "probe_command.h"

namespace velmora {
namespace {

// What the probe prints for each body: x y z vx vy vz t.
using BodyLine = std::array<double, 7>;

std::vector<BodyLine> RunProbe3D(const std::filesystem::path& dir, int steps) {
  const std::string arguments = "run \"" + dir.string() + "\" " + std::to_string(steps) + " --3d";
  const testing_probe::ProbeOutput probe = testing_probe::RunProbe(arguments);
  EXPECT_EQ(probe.exitCode, 0) << arguments;
  std::vector<BodyLine> bodies;
  std::istringstream lines(probe.text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream items(line);
    BodyLine b{};
    for (double& value : b) {
      std::string item;
      items >> item;
      value = std::stod(item);
    }
    bodies.push_back(b);
  }
  return bodies;
}

// A star and three light bodies under their mutual gravity, one of them out
// of the xy plane. Every interaction hands its reaction to the partner, so
// the total momentum stays as it was; the light bodies swing through z.
TEST(ProbeRun3D, TheThreeDimensionalExampleKeepsItsMomentumAndMovesInSpace) {
  const WorkDirectory work = *WorkDirectory::Create();
  ASSERT_TRUE(OpenSystemFile(std::filesystem::path(VELMORA_SOURCE_DIR) / "examples" / "Sistema en 3D.vlm",
                             work.Path()));
  const auto start = ReadInitialConditions(*ReadWholeFile(work.File(workfile::InitialConditions)));
  ASSERT_TRUE(start && start->settings);
  const int steps = 500;
  const std::vector<BodyLine> end = RunProbe3D(work.Path(), steps);
  ASSERT_EQ(end.size(), start->bodies.size());

  constexpr int kVelocity[3] = {slot::Vx, slot::Vy, slot::Vz};
  double zTravel = 0;
  for (int axis = 0; axis < 3; ++axis) {
    double before = 0, after = 0, scale = 0;
    for (size_t b = 0; b < end.size(); ++b) {
      const double mass = start->bodies[b].values[slot::Mass];
      before += mass * start->bodies[b].values[kVelocity[axis]];
      after += mass * end[b][3 + axis];
      scale += std::fabs(mass * end[b][3 + axis]);
    }
    EXPECT_NEAR(after, before, 1e-13 * scale) << "axis " << axis;
  }
  for (size_t b = 0; b < end.size(); ++b) {
    EXPECT_NEAR(end[b][6], steps * start->settings->integrationStep, 1e-9) << "body " << b + 1;
    zTravel = std::max(zTravel, std::fabs(end[b][2] - start->bodies[b].values[slot::Z]));
  }
  EXPECT_GT(zTravel, 0.1);
}

}  // namespace
}  // namespace velmora
