// Operands of one reduction step.

#include "formula/reduction_operands.h"

namespace velmora::formula {
namespace {

std::optional<Operand> Literal(const FormulaCells& c, int first, int last, int edge) {
  const auto value = ReadLiteral(c.Slice(first, last));
  if (!value) return std::nullopt;
  return Operand{OperandClass::Literal, *value, 0, edge};
}

float CodeOf(char32_t letter) { return static_cast<float>(letter); }

}  // namespace

std::optional<Operand> FindLeftOperand(const FormulaCells& c, int p) {
  // A name must follow a left delimiter; the operator itself ends it.
  for (const VariableName& v : kVariableNames) {
    const int first = p - static_cast<int>(v.name.size());
    if (c.Spells(p - 1, v.name) && IsLeftDelimiter(c[first - 1]))
      return Operand{OperandClass::Own, static_cast<float>(v.code), 0, first};
  }
  const char32_t before = c[p - 1];
  if (IsResultLetter(before) && IsLeftDelimiter(c[p - 2]))
    return Operand{OperandClass::Own, CodeOf(before), static_cast<int>(before), p - 1};
  if (before == U'\'' && IsConstantLetter(c[p - 2]) && IsLeftDelimiter(c[p - 3]))
    return Operand{OperandClass::Partner, CodeOf(c[p - 2]), 0, p - 2};
  if (IsConstantLetter(before) && IsLeftDelimiter(c[p - 2]))
    return Operand{OperandClass::Own, CodeOf(before), 0, p - 1};
  // The unary minus: 0 - operand, the minus sign being the start of the span.
  if (c[p] == U'-' && (before == U'(' || before == kBlank)) return Operand{OperandClass::Own, 0, 0, p};
  // A number ends wherever its digits and commas end.
  int first = p;
  while (IsNumberCharacter(c[first - 1])) --first;
  if (first == p) return std::nullopt;
  return Literal(c, first, p - 1, first);
}

std::optional<Operand> FindRightOperand(const FormulaCells& c, int p) {
  // A name must be followed by a right delimiter.
  for (const VariableName& v : kVariableNames) {
    const int last = p + static_cast<int>(v.name.size());
    if (c.Spells(last, v.name) && IsRightDelimiter(c[last + 1]))
      return Operand{OperandClass::Own, static_cast<float>(v.code), 0, last};
  }
  const char32_t after = c[p + 1];
  if (IsResultLetter(after) && IsRightDelimiter(c[p + 2]))
    return Operand{OperandClass::Own, CodeOf(after), static_cast<int>(after), p + 1};
  if (IsConstantLetter(after) && IsRightDelimiter(c[p + 2]))
    return Operand{OperandClass::Own, CodeOf(after), 0, p + 1};
  if (IsConstantLetter(after) && c[p + 2] == U'\'' && IsRightDelimiter(c[p + 3]))
    return Operand{OperandClass::Partner, CodeOf(after), 0, p + 2};
  int last = p;
  while (IsNumberCharacter(c[last + 1])) ++last;
  if (last == p) return std::nullopt;
  return Literal(c, p + 1, last, last);
}

}  // namespace velmora::formula
