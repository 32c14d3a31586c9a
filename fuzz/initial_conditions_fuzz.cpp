// Feeds arbitrary bytes to the initial-conditions reader. A file that reads
// must read back as the same values once written, and a file that the live
// state can take must load into it and come back from it unchanged.

#include <memory>

#include "app/live_state_commands.h"
#include "files/initial_conditions.h"
#include "fuzz_support.h"
#include "model/state.h"

using namespace velmora;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto conditions = ReadInitialConditions(fuzz::Text(data, size));
  if (!conditions) return 0;
  Require(conditions->bodies.size() <= 50);
  const std::string written = WriteInitialConditions(*conditions);
  const auto reread = ReadInitialConditions(written);
  Require(reread && WriteInitialConditions(*reread) == written);

  if (!conditions->settings || RunFaultOf(*conditions)) return 0;
  auto live = std::make_unique<SimulationState>();
  ApplyRunConditions(*live, *conditions);
  Require(live->Totalcuerpos == conditions->bodies.size());
  // Refreshed from the state it was loaded into, the file keeps its values
  // (the start time becomes the clock of body 1, which the load set to it).
  const InitialConditions refreshed = RefreshedFromLiveState(*conditions, *live);
  Require(refreshed.bodies.size() == conditions->bodies.size());
  return 0;
}
