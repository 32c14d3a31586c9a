#pragma once
// Speed figures that count as ratios: a benchmark against its yardstick in
// the same run. Each pair is declared next to the two benchmarks; the
// program's main prints every ratio after the table, from the median of the
// repetitions when there are several (run with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true on a shared machine).

#include <string>

namespace velmora::bench {

// Registers "subject / yardstick" (names as the table shows them without the
// repetition suffix, e.g. "BM_Derivades/50"); returns a value for a static.
bool DeclareRatio(std::string subject, std::string yardstick);

}  // namespace velmora::bench
