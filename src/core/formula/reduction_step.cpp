// One reduction step: the record of one operation, the name of its result,
// and the rewriting of the text around it.

#include <string>

#include "formula/compiler_work.h"
#include "formula/reduction_operands.h"

namespace velmora::formula {
namespace {

std::uint8_t OpcodeOf(char32_t op) {
  switch (op) {
    case U'+': return 6;
    case U'-': return 7;
    case U'/': return 2;
    case U'*': return 1;
    case U'^': return 3;
    default: return 0;
  }
}

// Kind letter of a binary operation: rows the left operand's source, columns
// the right one's (own, partner, literal).
char KindOf(OperandClass left, OperandClass right) {
  static constexpr char kKinds[3][3] = {{'N', 'H', 'D'}, {'C', 'A', 'J'}, {'I', 'E', 'B'}};
  return kKinds[static_cast<int>(left)][static_cast<int>(right)];
}

// The argument of a function becomes operand 1.
char FunctionKindOf(OperandClass argument) {
  switch (argument) {
    case OperandClass::Own: return 'N';
    case OperandClass::Literal: return 'I';
    default: return 'J';
  }
}

const FunctionName* FunctionBefore(const FormulaCells& c, int open) {
  for (const FunctionName& f : kFunctions)
    if (c.Spells(open - 1, f.name)) return &f;
  return nullptr;
}

std::uint32_t Bit(int resultCode) { return 1u << (resultCode - kFirstResultCode); }

// The name of the result: the right operand's (or argument's) if it is an
// intermediate result, else the left one's, else a new one. The names used
// as operands leave the pending set. Nothing when the step must fail.
std::optional<int> TakeResultName(CompilerWork& work, const Operand* left, const Operand& right) {
  std::uint32_t pending = work.pendingResults;
  for (const Operand* used : {left, &right}) {
    if (used == nullptr || used->resultCode == 0) continue;
    // A name that no earlier record left in the text cannot be a result.
    if ((pending & Bit(used->resultCode)) == 0) {
      work.Fail(kSyntaxError);
      return std::nullopt;
    }
    pending &= ~Bit(used->resultCode);
  }
  int name = right.resultCode != 0 ? right.resultCode : (left != nullptr ? left->resultCode : 0);
  if (name == 0) {
    // The code after "w" would be the letter x, read back as the variable.
    if (work.Ultimointermedio == kLastResultCode) {
      work.Fail("La fórmula necesita más de 23 resultados intermedios. Operaciones compiladas: ");
      return std::nullopt;
    }
    name = ++work.Ultimointermedio;
  }
  work.pendingResults = pending | Bit(name);
  return name;
}

// Replaces the cells s..e by the result name; when they fill a group whose
// "(" follows a delimiter, the parentheses go too. A group that belongs to a
// function keeps its parentheses for the step at its "(".
void Rewrite(CompilerWork& work, int s, int e, int name) {
  FormulaCells& c = work.Caracteres;
  int first = s;
  int last = e;
  if (c[s - 1] == U'(' && c[e + 1] == U')') {
    work.Parentesisquitado = true;
    if (IsLeftDelimiter(c[s - 2])) {
      first = s - 1;
      last = e + 1;
    }
  }
  const int shift = last - first;
  const int length = c.Length() - shift;
  c.Set(first, static_cast<char32_t>(name));
  for (int i = first + 1; i <= length; ++i) c.Set(i, c[i + shift]);
  for (int i = length + 1; i <= length + shift; ++i) c.Set(i, kBlank);
  c.SetLength(length);
}

// Bare parentheses around the operand open..close disappear: the operand
// moves over the "(", then the rest of the text over the ")".
void RemoveParentheses(FormulaCells& c, int open, int close) {
  const int length = c.Length();
  for (int i = open; i <= close - 1; ++i) c.Set(i, c[i + 1]);
  for (int i = close - 1; i <= length; ++i) c.Set(i, c[i + 2]);
  c.Set(length - 1, kBlank);
  c.Set(length, kBlank);
  c.SetLength(length - 2);
}

void AppendRecord(CompilerWork& work, CompilerRecord record, const Operand* left, const Operand& right, int s,
                  int e) {
  if (work.Numoperaciones() == kMaxRecords) {
    work.Fail("La fórmula necesita más de 50 operaciones. Operaciones compiladas: ");
    return;
  }
  const auto name = TakeResultName(work, left, right);
  if (!name) return;
  record.result = *name;
  work.records.push_back(record);
  Rewrite(work, s, e, *name);
}

void ReduceOperator(CompilerWork& work, int p) {
  const FormulaCells& c = work.Caracteres;
  const auto left = FindLeftOperand(c, p);
  const auto right = left ? FindRightOperand(c, p) : std::nullopt;
  if (!right) {
    work.Fail(kSyntaxError);
    return;
  }
  const CompilerRecord record{KindOf(left->source, right->source), left->value, OpcodeOf(c[p]), right->value};
  AppendRecord(work, record, &*left, *right, left->edge, right->edge);
}

void ReduceGroup(CompilerWork& work, int open) {
  FormulaCells& c = work.Caracteres;
  const auto argument = FindRightOperand(c, open);
  // The operand must fill the group: a number followed by other characters
  // ("(2.5)", "sin(2x)") is no operand of it.
  if (!argument || c[argument->edge + 1] != U')') {
    work.Fail(kSyntaxError);
    return;
  }
  const int close = argument->edge + 1;
  if (const FunctionName* f = FunctionBefore(c, open)) {
    const CompilerRecord record{FunctionKindOf(argument->source), argument->value, f->opcode, 0};
    AppendRecord(work, record, nullptr, *argument, open - static_cast<int>(f->name.size()), close);
    return;
  }
  if (!IsLeftDelimiter(c[open - 1])) {
    work.Fail("", 1);  // the syntax checks let no such "(" through
    return;
  }
  RemoveParentheses(c, open, close);
  work.Parentesisquitado = true;
}

}  // namespace

void encontraroperandos(CompilerWork& work, int position) {
  work.Parentesisquitado = false;
  if (work.Caracteres[position] == U'(')
    ReduceGroup(work, position);
  else
    ReduceOperator(work, position);
}

}  // namespace velmora::formula
