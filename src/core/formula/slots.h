#pragma once
// The body table: its size and the meaning of each slot. Slot numbers are also
// the operand and result codes of compiled formulas.

namespace velmora {

inline constexpr int kMaxBodies = 50;      // bodies are numbered 1..50; row 0 is not a body
inline constexpr int kBodyRows = kMaxBodies + 1;
inline constexpr int kSlotCount = 62;      // slots 0..61
inline constexpr int kMaxOperations = 50;  // records of one compiled formula

namespace slot {
inline constexpr int Zero = 0;  // always 0: the left operand of a unary minus
inline constexpr int X = 1;
inline constexpr int Y = 2;
inline constexpr int Vx = 3;
inline constexpr int Vy = 4;
inline constexpr int Ax = 5;  // acceleration of the last step
inline constexpr int Ay = 6;
inline constexpr int FirstIntermediate = 7;  // the compiler's letters a..w
inline constexpr int LastIntermediate = 29;
inline constexpr int FirstConstant = 30;  // the user constants A..W
inline constexpr int Mass = 42;           // M
inline constexpr int LastConstant = 52;
inline constexpr int T = 53;  // the body's time; body 1's is the clock
inline constexpr int R = 54;  // geometry of the interaction pair being evaluated
inline constexpr int Rx = 55;
inline constexpr int Ry = 56;
inline constexpr int Radius = 57;
inline constexpr int Z = 58;
inline constexpr int Vz = 59;
inline constexpr int Az = 60;
inline constexpr int Rz = 61;
inline constexpr int Last = 61;

// Whether `code` is the slot of a user constant A..W.
constexpr bool IsConstant(int code) { return code >= FirstConstant && code <= LastConstant; }
// Slot of the constant named by an upper-case letter 'A'..'W'.
constexpr int Constant(char letter) { return FirstConstant + (letter - 'A'); }
}  // namespace slot

}  // namespace velmora
