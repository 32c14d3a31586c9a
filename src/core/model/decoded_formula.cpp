/*
 * Decode turns each stored record of a compiled formula into a DecodedOperation in one pass: it
 * checks the result slot, then tests the kind letter against the formula class, then maps the
 * letter to two operand sources. Each literal operand is copied into the operation, and each slot
 * code is rounded and range-checked. A second pass marks operands that read the result slot of the
 * record just before. The formula's value slot is the last record's result, or slot Zero when
 * there are no records.
 */
#include "model/decoded_formula.h"

#include <algorithm>
#include <optional>

#include "numeric/checked.h"

namespace velmora {
namespace {

bool Admits(FormulaClass c, char k) {
  switch (k) {
    case kind::Own:
    case kind::OwnLiteral:
    case kind::LiteralOwn:
    case kind::Literals: return true;
    case kind::PartnerOwn:
    case kind::OwnPartner:
    case kind::Partner:
    case kind::LiteralPartner:
    case kind::PartnerLiteral: return c == FormulaClass::Interaction;
    default: return false;
  }
}

struct Sources {
  DecodedOperation::Source first, second;
};

Sources SourcesOf(char k) {
  using S = DecodedOperation;
  switch (k) {
    case kind::Own: return {S::kOwn, S::kOwn};
    case kind::OwnLiteral: return {S::kOwn, S::kLiteral};
    case kind::LiteralOwn: return {S::kLiteral, S::kOwn};
    case kind::Literals: return {S::kLiteral, S::kLiteral};
    case kind::PartnerOwn: return {S::kPartner, S::kOwn};
    case kind::OwnPartner: return {S::kOwn, S::kPartner};
    case kind::Partner: return {S::kPartner, S::kPartner};
    case kind::LiteralPartner: return {S::kLiteral, S::kPartner};
    default: return {S::kPartner, S::kLiteral};  // kind::PartnerLiteral
  }
}

// A code must round to 0..61; for example 62 or -1 gives nothing, which makes its record skipped.
std::optional<std::uint8_t> SlotOf(double code) {
  const auto s = CheckedRound<int>(code);
  if (!s || *s < 0 || *s > slot::Last) return std::nullopt;
  return static_cast<std::uint8_t>(*s);
}

// Fills one operand; false when a slot operand is out of range.
bool DecodeOperand(DecodedOperation::Source source, double stored, int index, DecodedOperation& op,
                   DecodedOperation::Source& outSource, std::uint8_t& outSlot) {
  outSource = source;
  if (source == DecodedOperation::kLiteral) {
    op.literals[index] = stored;
    // The slot index points back into op.literals, so operand 1 reads literals[0] and operand 2
    // reads literals[1].
    outSlot = static_cast<std::uint8_t>(index);
    return true;
  }
  const auto s = SlotOf(stored);
  if (!s) return false;
  outSlot = *s;
  return true;
}

}  // namespace

DecodedFormula Decode(const CompiledFormula& formula, FormulaClass formulaClass) {
  DecodedFormula out;
  out.count = static_cast<int>(std::min<size_t>(formula.records.size(), kMaxOperations));
  for (int k = 0; k < out.count; ++k) {
    const OperationRecord& r = formula.records[static_cast<size_t>(k)];
    DecodedOperation& op = out.operations[static_cast<size_t>(k)];
    op.opcode = r.opcode;
    op.result = r.result;
    // This is checked before the kind letter, so a bad result slot is skipped even in a GeneralYZ
    // formula.
    if (r.result > slot::Last) {
      op.action = DecodedOperation::kSkip;  // storing the result would fail
      continue;
    }
    if (!Admits(formulaClass, r.kind)) {
      op.action = formulaClass == FormulaClass::GeneralYZ ? DecodedOperation::kZero : DecodedOperation::kSkip;
      continue;
    }
    const Sources s = SourcesOf(r.kind);
    // If operand 1 fails, operand 2 is never decoded, because && stops there.
    const bool ok = DecodeOperand(s.first, r.operand1, 0, op, op.source1, op.slot1) &&
                    DecodeOperand(s.second, r.operand2, 1, op, op.source2, op.slot2);
    op.action = ok ? DecodedOperation::kEvaluate : DecodedOperation::kSkip;
  }
  // The loop starts at 1 because the first operation has no record before it to forward from.
  for (int k = 1; k < out.count; ++k) {
    DecodedOperation& op = out.operations[static_cast<size_t>(k)];
    const std::uint8_t previous = out.operations[static_cast<size_t>(k - 1)].result;
    op.forward1 = op.source1 == DecodedOperation::kOwn && op.slot1 == previous;
    op.forward2 = op.source2 == DecodedOperation::kOwn && op.slot2 == previous;
  }
  if (out.count == 0) {
    out.valueSlot = slot::Zero;
  } else {
    const auto last = formula.records[static_cast<size_t>(out.count - 1)].result;
    // A result code above 61 leaves the formula with no value, marked by -1.
    out.valueSlot = last <= slot::Last ? last : -1;
  }
  return out;
}

}  // namespace velmora
