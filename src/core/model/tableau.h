#pragma once
// The fixed-step fifth-order Cash-Karp tableau. Index 0 is unused so that the
// stages read 1..6 as they are numbered; every entry not listed stays 0.

#include <array>

namespace velmora {

using TableauRow = std::array<double, 7>;

inline constexpr TableauRow Nodosrk{0, 0.0, 1.0 / 5, 3.0 / 10, 3.0 / 5, 1.0, 7.0 / 8};

inline constexpr std::array<TableauRow, 7> Coefrk{{
    {},
    {},
    {0, 1.0 / 5},
    {0, 3.0 / 40, 9.0 / 40},
    {0, 3.0 / 10, -9.0 / 10, 6.0 / 5},
    {0, -11.0 / 54, 5.0 / 2, -70.0 / 27, 35.0 / 27},
    {0, 1631.0 / 55296, 175.0 / 512, 575.0 / 13824, 44275.0 / 110592, 253.0 / 4096},
}};

inline constexpr TableauRow Pesosrk{0, 37.0 / 378, 0.0, 250.0 / 621, 125.0 / 594, 0.0, 512.0 / 1771};

// Etapas of one body, (s, v): s = 0 the start value of state variable v,
// s = 1..6 its slope k(s).
inline constexpr int kCashKarpStages = 6;
inline constexpr int kMaxStateVariables = 6;
using BodyStages = std::array<std::array<double, kMaxStateVariables>, kCashKarpStages + 1>;

}  // namespace velmora
