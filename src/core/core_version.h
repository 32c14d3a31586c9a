/*
 * The program's version text, a compile-time constant for every includer.
 */
#pragma once

namespace velmora {
inline constexpr const char* kVersion = "0.1.0";
}
