// Feeds arbitrary bytes to the formula compiler. The first byte chooses the
// component and the law type, the rest is the formula text. Beyond not
// crashing, hanging or reading out of bounds, a compiled formula must be one
// that the program can store and run.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/compiled_file.h"
#include "formula/compiler.h"
#include "formula/slots.h"
#include "fuzz_support.h"
#include "model/decoded_formula.h"

namespace {

using velmora::fuzz::Require;

void CheckCompiled(const velmora::CompiledFormula& formula, velmora::LawType law) {
  using namespace velmora;
  Require(!formula.records.empty() && formula.records.size() <= static_cast<size_t>(kMaxOperations));
  Require(formula.lawType == law);
  for (const OperationRecord& r : formula.records) {
    Require(r.result >= slot::FirstIntermediate && r.result <= slot::LastIntermediate);
    Require(r.opcode <= opcode::Absolute);
  }
  // What the file stores reads back as the same records.
  const auto reread = ReadCompiledFormula(WriteCompiledFormula(formula));
  Require(reread.has_value() && *reread == formula);
  const DecodedFormula decoded = Decode(formula, FormulaClass::Interaction);
  for (int k = 0; k < decoded.count; ++k)
    Require(decoded.operations[static_cast<size_t>(k)].action == DecodedOperation::kEvaluate);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  if (size == 0) return 0;
  const auto component = static_cast<FormulaComponent>(data[0] % 6);
  const auto law = static_cast<LawType>(1 + (data[0] / 6) % 3);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const CompileOutcome outcome = CompileFormula(component, text, law);
  if (outcome.formula)
    CheckCompiled(*outcome.formula, law);
  else
    Require(!outcome.componentMessage.empty() && !outcome.detailMessage.empty());
  return 0;
}
