/*
 * Writes the live interaction switches row by row, one quoted item per pair: N bodies give N
 * squared lines.
 */
#include "files/interaction_switches.h"

#include "files/work_file_items.h"

namespace velmora {

std::string InteractionSwitchText(const SimulationState& s) {
  ItemWriter out;
  for (int i = 1; i <= s.Totalcuerpos; ++i)
    for (int j = 1; j <= s.Totalcuerpos; ++j) out.Quoted(s.Interacciones[i][j] ? "1" : "0");
  return out.Text();
}

}  // namespace velmora
