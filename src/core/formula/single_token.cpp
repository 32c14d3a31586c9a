// The end of the front end: a formula that compiled no operation is one name
// or one number, copied into the first intermediate result; a formula that
// did must have been reduced to the name of its last result.

#include "formula/compiler_work.h"
#include "formula/reduction_operands.h"

namespace velmora::formula {
namespace {

struct Token {
  char kind = 'D';
  float value = 0;
  int length = 0;  // cells from cell 1
};

std::optional<Token> NameToken(const FormulaCells& c) {
  for (const VariableName& v : kVariableNames) {
    const int length = static_cast<int>(v.name.size());
    if (c.Spells(length, v.name) && IsRightDelimiter(c[length + 1]))
      return Token{'D', static_cast<float>(v.code), length};
  }
  if (IsConstantLetter(c[1]) && c[2] == U'\'' && IsRightDelimiter(c[3]))
    return Token{'J', static_cast<float>(c[1]), 2};
  if (IsConstantLetter(c[1]) && IsRightDelimiter(c[2])) return Token{'D', static_cast<float>(c[1]), 1};
  return std::nullopt;
}

std::optional<Token> NumberToken(const FormulaCells& c) {
  int last = 0;
  while (IsNumberCharacter(c[last + 1])) ++last;
  if (last == 0) return std::nullopt;
  const auto value = ReadLiteral(c.Slice(1, last));
  if (!value) return std::nullopt;
  return Token{'B', *value, last};
}

}  // namespace

void CompileSingleToken(CompilerWork& work) {
  const FormulaCells& c = work.Caracteres;
  auto token = NameToken(c);
  if (!token) token = NumberToken(c);
  // The token must be the whole text: "2x" or "M_" would drop characters.
  if (!token || token->length != c.Length()) {
    work.Fail(kSyntaxError);
    return;
  }
  work.records.push_back(CompilerRecord{token->kind, token->value, 0, 0, kFirstResultCode});
}

void CheckWholeTextReduced(CompilerWork& work) {
  const FormulaCells& c = work.Caracteres;
  const int value = work.records.back().result;
  // Left-over characters, or a result whose name merged with its neighbours
  // and so was never used ("sin(x)cos(y)" reads "acos(y)").
  const bool whole = c.Length() == 1 && c[1] == static_cast<char32_t>(value) &&
                     work.pendingResults == (1u << (value - kFirstResultCode));
  if (!whole) work.Fail(kSyntaxError);
}

}  // namespace velmora::formula
