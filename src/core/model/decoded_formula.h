#pragma once
// A compiled formula decoded once, when it is loaded, into the form the law
// evaluator runs: each operand is a literal or a checked slot of the body or
// of the partner, so the inner loop does no text or rounding work.

#include <array>
#include <cstdint>

#include "formula/operation.h"
#include "formula/slots.h"

namespace velmora {

// Which kind letters a formula admits, and what it does with the others.
enum class FormulaClass : std::uint8_t {
  GeneralX,     // N, D, I, B; another letter leaves its result slot as it was
  GeneralYZ,    // N, D, I, B; another letter sets its result slot to 0
  Interaction,  // all nine letters
};

struct DecodedOperation {
  enum Action : std::uint8_t { kEvaluate, kSkip, kZero };
  enum Source : std::uint8_t { kLiteral = 0, kOwn = 1, kPartner = 2 };

  Action action = kSkip;
  std::uint8_t opcode = 0;
  std::uint8_t result = 0;
  // Operand k is row[source k][slot k], where the literal "row" is `literals`
  // itself (slot 0 for operand 1, slot 1 for operand 2): the fetch never branches.
  Source source1 = kLiteral, source2 = kLiteral;
  std::uint8_t slot1 = 0, slot2 = 1;
  // The operand is the result slot of the operation just before: the
  // evaluator hands the value over directly instead of reading it back.
  bool forward1 = false, forward2 = false;
  double literals[2] = {0, 0};
};

struct DecodedFormula {
  std::array<DecodedOperation, kMaxOperations> operations{};
  int count = 0;
  int valueSlot = 0;  // the result slot of the last record; -1 when out of range
};

// Records beyond the 50th are never run.
DecodedFormula Decode(const CompiledFormula& formula, FormulaClass formulaClass);

}  // namespace velmora
