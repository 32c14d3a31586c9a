#pragma once
// What the stages of the formula compiler share while one formula component
// is compiled: the text being reduced, the records built so far (still in
// compiler codes), the intermediate names handed out, and the failure.
//
// Compiler codes: the body's variables and the pair geometry are their slot
// numbers; a constant "A".."W" (own or, with a prime, the partner's) is the
// character code of its letter, 65..87; an intermediate result "a".."w" is
// the character code of its letter, 97..119. A literal is its value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_cells.h"

namespace velmora::formula {

inline constexpr int kFirstResultCode = 97;   // "a"
inline constexpr int kLastResultCode = 119;   // "w"
inline constexpr int kMaxRecords = 50;        // what the main window's tables hold
inline constexpr int kMaxFormulaLength = 32763;

inline constexpr std::string_view kSyntaxError = "Error de sintaxis";

struct CompilerRecord {
  char kind = 'N';
  float operand1 = 0;  // a compiler code or a literal, as the kind letter says
  std::uint8_t opcode = 0;
  float operand2 = 0;
  int result = kFirstResultCode;  // compiler code 97..119
};

// The functions of the language, in the order the names are compared: the
// longer names first, so that "asin" is never read as "sin".
struct FunctionName {
  std::u32string_view name;
  std::uint8_t opcode;
};
inline constexpr FunctionName kFunctions[] = {
    {U"asin", 13}, {U"acos", 14}, {U"atan", 15}, {U"exp", 9}, {U"cos", 5}, {U"sin", 4},
    {U"tan", 12},  {U"sqrt", 8},  {U"ang", 11},  {U"abs", 16}, {U"ln", 10},
};

struct CompilerWork {
  FormulaCells Caracteres;
  std::vector<CompilerRecord> records;  // Numoperaciones is records.size()
  int Ultimointermedio = kFirstResultCode - 1;
  // Intermediate names written into the text and not yet used by a record:
  // bit (code - 97). A well-formed formula ends with only its value's name.
  std::uint32_t pendingResults = 0;
  bool Parentesisquitado = false;    // the last step finished a parenthesised group
  bool Distanciaencontrada = false;  // the text named r, rx, ry or rz
  bool mistake = false;
  std::string detail;  // the detail message; on failure it ends in the record count

  int Numoperaciones() const { return static_cast<int>(records.size()); }

  // The error exit: the message followed by the count of records compiled
  // (plus `extraCount` for a record that a failing step had already counted).
  void Fail(std::string_view message, int extraCount = 0);
};

// Text preparation: loads the text, replaces t, r, rz, rx and ry by their
// one-character tokens and runs the syntax checks. False on failure.
bool PrepareFormulaText(CompilerWork& work, std::string_view utf8Text);

// One reduction at `position`: a binary operator, or the "(" of a group that
// holds a single operand (a function call or bare parentheses).
void encontraroperandos(CompilerWork& work, int position);

// Reduces the prepared text until no operator or parenthesis is left.
void RunReductionLoop(CompilerWork& work);

// After the loop: a formula with no record must be one name or number, which
// is copied into the first intermediate result; a formula with records must
// have been consumed whole, down to the name of its last result.
void CompileSingleToken(CompilerWork& work);
void CheckWholeTextReduced(CompilerWork& work);

// The whole front end: the records of `utf8Text` or the failure.
CompilerWork Analizarformula(std::string_view utf8Text);

}  // namespace velmora::formula
