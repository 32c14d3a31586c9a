/*
 * Reads the initial-conditions text into RunConditions as a run takes it, in the same item order
 * as that file. The frames per second are narrowed to single precision and each colour is capped
 * at 255. Any missing item, number out of range or negative colour gives nothing, and a lone count
 * of 0 is marked as a count-only result.
 */
#include "files/run_conditions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/work_file_items.h"

namespace velmora {
namespace {

std::optional<float> NextSingle(ItemReader& in) {
  const auto v = in.NextNumber();
  // Infinities, NaN and magnitudes beyond float's largest are refused so the cast cannot give
  // infinity: 30 becomes 30f, 1e39 fails.
  if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*v);
}

// A colour item: converted to a 16-bit integer, then taken as a component of
// RGB, which caps it at 255 and refuses a negative one.
std::optional<int> NextColour(ItemReader& in) {
  const auto v = in.NextInteger<std::int16_t>();
  if (!v || *v < 0) return std::nullopt;
  // 300 gives 255 and -1 fails; a value beyond 16 bits, such as 70000, already fails in
  // NextInteger.
  return std::min<int>(*v, 255);
}

}  // namespace

std::optional<RunConditions> ReadRunConditions(std::string_view text) {
  ItemReader in(text);
  RunConditions c;
  const auto count = in.NextInteger<std::uint8_t>();
  // The count must fit a byte and stay within kMaxBodies, which also bounds the resize below.
  if (!count || *count > kMaxBodies) return std::nullopt;
  c.Totalcuerpos = *count;
  // A lone 0 is an empty new system: only the count is set, and countOnly marks it.
  if (c.Totalcuerpos == 0 && in.AtEnd()) {
    c.countOnly = true;
    return c;
  }

  for (double* target : {&c.Tinicial, &c.Tfinal, &c.Deltat, &c.Tiemporeal, &c.Esquinax, &c.Esquinay}) {
    const auto v = in.NextNumber();
    if (!v) return std::nullopt;
    *target = *v;
  }
  const auto frames = NextSingle(in);
  if (!frames) return std::nullopt;
  c.fotseg = *frames;

  c.bodies.resize(c.Totalcuerpos);
  for (RunConditionsBody& body : c.bodies) {
    for (int s = 1; s <= slot::Last; ++s) {
      const auto v = in.NextNumber();
      if (!v) return std::nullopt;
      body.values[s] = *v;
    }
    for (int* component : {&body.red, &body.green, &body.blue}) {
      const auto v = NextColour(in);
      if (!v) return std::nullopt;
      *component = *v;
    }
  }
  return c;
}

}  // namespace velmora
