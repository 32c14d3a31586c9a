#pragma once
// The operands around the position of one reduction: where each begins and
// ends, what it is and whose value it reads.

#include <optional>
#include <string_view>

#include "formula/formula_cells.h"
#include "formula/slots.h"

namespace velmora::formula {

// The names of the body's variables and of the pair geometry, with their
// codes. t, r, rx, ry and rz stand as the tokens the text preparation gave them.
struct VariableName {
  std::u32string_view name;
  int code;
};
inline constexpr VariableName kVariableNames[] = {
    {U"x", slot::X},   {U"?", slot::T},   {U">", slot::R},   {U"<", slot::Rx},  {U";", slot::Ry},
    {U"&", slot::Rz},  {U"y", slot::Y},   {U"z", slot::Z},   {U"vz", slot::Vz}, {U"az", slot::Az},
    {U"vx", slot::Vx}, {U"vy", slot::Vy}, {U"ax", slot::Ax}, {U"ay", slot::Ay},
};

// Whose value an operand reads: the evaluated body's, the interaction
// partner's (a constant written with a prime), or a number of the formula.
enum class OperandClass { Own, Partner, Literal };

struct Operand {
  OperandClass source = OperandClass::Own;
  float value = 0;  // compiler code, or the literal's value
  int resultCode = 0;  // 97..119 when the operand is the name of an intermediate result
  int edge = 0;  // first cell of a left operand, last cell of a right operand
};

// The operand that ends at p - 1, before the operator at p; the unary minus
// ("-" at the start of the text or right after "(") gives the always-zero
// slot and starts at p itself. Nothing when no operand stands there or its
// number cannot be read.
std::optional<Operand> FindLeftOperand(const FormulaCells& text, int p);

// The operand that starts at p + 1. Nothing when no operand stands there or
// its number cannot be read.
std::optional<Operand> FindRightOperand(const FormulaCells& text, int p);

}  // namespace velmora::formula
