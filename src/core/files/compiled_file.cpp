/*
 * Turns a compiled formula into file items and back. Writing puts out the record count, the law
 * type, then five items per record in a fixed order; the string overload only wraps an ItemWriter
 * around the item form. Reading walks the same order through an ItemReader and returns nothing at
 * the first missing item or slot out of range, so a half-read formula is never returned. The
 * reader overload lets a system file go on reading after the formula.
 */
#include "files/compiled_file.h"

#include "files/work_file_items.h"
#include "formula/slots.h"
#include "numeric/number_text.h"

namespace velmora {
namespace {

// An operand counts as a slot code only when CheckedRound gives an integer within 0..slot::Last: a
// code of 3 passes, -1 or 62 fails.
bool IsSlot(double code) {
  const auto s = CheckedRound<int>(code);
  return s && *s >= 0 && *s <= slot::Last;
}

}  // namespace

void WriteCompiledFormula(const CompiledFormula& formula, ItemWriter& out) {
  out.Integer(static_cast<long long>(formula.records.size()));
  out.Integer(formula.lawType);
  for (const OperationRecord& r : formula.records) {
    // The kind letter is written as a bare one-character item, which the reader takes back by its
    // first character.
    out.Bare(std::string_view(&r.kind, 1));
    out.Number(r.operand1);
    out.Integer(r.opcode);
    out.Number(r.operand2);
    out.Integer(r.result);
  }
}

std::string WriteCompiledFormula(const CompiledFormula& formula) {
  ItemWriter out;
  WriteCompiledFormula(formula, out);
  return out.Text();
}

std::optional<CompiledFormula> ReadCompiledFormula(ItemReader& in) {
  const auto count = in.NextInteger<int>();
  // The count is bounded before the resize below, so a damaged file with a huge count cannot make
  // a huge allocation.
  if (!count || *count < 0 || *count > kMaxOperations) return std::nullopt;
  const auto law = in.NextInteger<std::uint8_t>();
  if (!law) return std::nullopt;

  CompiledFormula formula;
  formula.lawType = *law;
  formula.records.resize(static_cast<size_t>(*count));
  for (OperationRecord& r : formula.records) {
    const auto kindItem = in.Next();
    const auto op1 = in.NextNumber();
    const auto code = in.NextInteger<std::uint8_t>();
    const auto op2 = in.NextNumber();
    const auto result = in.NextInteger<std::uint8_t>();
    if (!kindItem || !op1 || !code || !op2 || !result) return std::nullopt;
    // An empty kind item reads as kind::Blank; a longer item keeps only its first character.
    r.kind = kindItem->empty() ? kind::Blank : (*kindItem)[0];
    r.operand1 = *op1;
    r.opcode = *code;
    r.operand2 = *op2;
    r.result = *result;
    if (r.result > slot::Last) return std::nullopt;
    // Operands are stored as numbers either way; only an operand that its kind does not mark as
    // literal must name a slot.
    if (!Operand1IsLiteral(r.kind) && !IsSlot(r.operand1)) return std::nullopt;
    if (!Operand2IsLiteral(r.kind) && !IsSlot(r.operand2)) return std::nullopt;
  }
  return formula;
}

std::optional<CompiledFormula> ReadCompiledFormula(std::string_view text) {
  ItemReader in(text);
  return ReadCompiledFormula(in);
}

}  // namespace velmora
