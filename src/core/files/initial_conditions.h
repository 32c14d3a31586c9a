#pragma once
// The initial-conditions file "condinic.dat": the body count, the run's times,
// the left and top edge of the view, the frames per second, then per body its
// values of slots 1..61 and its colour. 8 + 64 N items, one per line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/slots.h"

namespace velmora {

class ItemReader;
struct SimulationState;

// One body's stored values: slots 1..61 (slot 0 is never stored) and colour.
struct BodyRecord {
  std::array<double, kSlotCount> values{};
  std::int16_t red = 0, green = 0, blue = 0;

  bool operator==(const BodyRecord&) const = default;
};

// Lines 2 to 8 of the file.
struct RunSettings {
  double startTime = 0;
  double endTime = 1;
  double integrationStep = 0.1;
  double realSecondsPerStep = 0.1;
  double leftEdge = -1;
  double topEdge = 1;
  double framesPerSecond = 10;

  bool operator==(const RunSettings&) const = default;
};

struct InitialConditions {
  // Absent only in the file of an empty new system, which holds the count 0 alone.
  std::optional<RunSettings> settings;
  std::vector<BodyRecord> bodies;  // at most 50

  bool operator==(const InitialConditions&) const = default;
};

// The file text, CR LF line ends, numbers in the invariant form.
std::string WriteInitialConditions(const InitialConditions& conditions);

// Reads the whole file, validated before anything is returned: a whole body
// count within 0..50, every number readable, every colour component a 16-bit
// integer. Nothing when the file is short or holds a bad item; items after the
// last body are not read.
std::optional<InitialConditions> ReadInitialConditions(std::string_view text);
std::optional<InitialConditions> ReadInitialConditions(ItemReader& in);

// What keeps conditions from being run as the live state keeps them: frames
// per second beyond single precision, or a colour component below 0 (one
// above 255 counts as 255). The open, the options dialog's load, the commit
// and the start all ask this, so a system that one of them takes can be run.
struct RunFault {
  enum Kind : std::uint8_t { FramesPerSecond, Colour } kind = FramesPerSecond;
  int body = 0;  // 1..N for a colour
};
std::optional<RunFault> RunFaultOf(const InitialConditions& conditions);

// The initial-conditions file as a run takes it: read whole and without a run
// fault, else nothing.
std::optional<InitialConditions> RunnableInitialConditions(std::string_view text);

// The file as a save stores it: the start time becomes the clock of body 1 and
// every body's values its live values. When the live body count is not the
// file's (the live state was not loaded from this file), the file is kept as
// it is.
InitialConditions RefreshedFromLiveState(InitialConditions conditions, const SimulationState& live);

}  // namespace velmora
