#pragma once
// The items of the initial-conditions file ("condinic.dat") that the main
// window takes into its live state, in the file's order and with the types the
// live state keeps them in: the body count, the run quantities, the view's
// left and top edges, the frames per second, then per body its slots 1..61 and
// its colour.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/slots.h"

namespace velmora {

struct RunConditionsBody {
  std::array<double, kSlotCount> values{};  // slots 1..61; slot 0 unused
  int red = 0, green = 0, blue = 0;
};

struct RunConditions {
  std::uint8_t Totalcuerpos = 0;
  // The file of an empty new system holds the count 0 alone: nothing follows.
  bool countOnly = false;
  double Tinicial = 0, Tfinal = 0, Deltat = 0, Tiemporeal = 0;
  double Esquinax = 0, Esquinay = 0;
  float fotseg = 0;
  std::vector<RunConditionsBody> bodies;  // body i is element i - 1
};

// Reads the first 8 + 64 N items of the file, or the count 0 alone (the file
// of a new system). Nothing unless every one of them is there and readable: the count within 0..50, every number in the
// invariant form (quoted or bare), the frames per second within single
// precision, each colour component a whole number from 0 up (values above 255
// count as 255). Items after them are not looked at.
std::optional<RunConditions> ReadRunConditions(std::string_view text);

}  // namespace velmora
