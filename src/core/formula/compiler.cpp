// The formula front end and the conversion of its records to slot codes.

#include "formula/compiler.h"

#include "formula/compiler_work.h"
#include "numeric/number_text.h"

namespace velmora {
namespace formula {

CompilerWork Analizarformula(std::string_view utf8Text) {
  CompilerWork work;
  if (!PrepareFormulaText(work, utf8Text)) return work;
  RunReductionLoop(work);
  if (work.mistake) return work;
  if (work.records.empty())
    CompileSingleToken(work);
  else
    CheckWholeTextReduced(work);
  if (!work.mistake) work.detail = "Éxito";
  return work;
}

}  // namespace formula

namespace {

// Compiler codes to slot codes: an intermediate result 97..119 becomes 7..29,
// a constant 65..87 becomes 30..52; the other codes are slots already.
double SlotCode(float code) {
  double c = code;
  if (c > 96) c -= 90;
  if (c > 64) c -= 35;
  return c;
}

// A literal runs as the value its seven-digit single-precision text reads
// back as, which is what the compiled formula file stores.
double StoredLiteral(float value) {
  return ParseInvariant(FormatInvariantSingle(value)).value_or(static_cast<double>(value));
}

OperationRecord ToSlotCodes(const formula::CompilerRecord& r) {
  OperationRecord out;
  out.kind = r.kind;
  out.operand1 = Operand1IsLiteral(r.kind) ? StoredLiteral(r.operand1) : SlotCode(r.operand1);
  out.opcode = r.opcode;
  out.operand2 = Operand2IsLiteral(r.kind) ? StoredLiteral(r.operand2) : SlotCode(r.operand2);
  out.result = static_cast<std::uint8_t>(r.result - 90);
  return out;
}

bool IsGeneralField(FormulaComponent component) {
  return component == FormulaComponent::GeneralX || component == FormulaComponent::GeneralY ||
         component == FormulaComponent::GeneralZ;
}

// What the options commit shows when the component does not compile.
const char* ComponentMessage(FormulaComponent component) {
  switch (component) {
    case FormulaComponent::GeneralX: return "En la parte X del campo general";
    case FormulaComponent::GeneralY: return "En la parte Y del campo general";
    case FormulaComponent::GeneralZ: return "Error en la parte Z del campo general";
    case FormulaComponent::InteractionX: return "Error en la parte X de las interacciones";
    case FormulaComponent::InteractionY: return "Error en la parte Y de las interacciones";
    case FormulaComponent::InteractionZ: return "Error en la parte Z de las interacciones";
  }
  return "";
}

}  // namespace

CompileOutcome CompileFormula(FormulaComponent component, std::string_view text, LawType lawType) {
  const formula::CompilerWork work = formula::Analizarformula(text);
  CompileOutcome outcome;
  // The general field acts on every body alone: it has no pair geometry.
  if (IsGeneralField(component) && work.Distanciaencontrada) {
    outcome.componentMessage = "No puede haber r, rx, ry, ó rz en el Campo General";
    outcome.detailMessage = work.detail;
    return outcome;
  }
  if (work.mistake) {
    outcome.componentMessage = ComponentMessage(component);
    outcome.detailMessage = work.detail;
    return outcome;
  }
  CompiledFormula compiled;
  compiled.lawType = static_cast<std::uint8_t>(lawType);
  compiled.records.reserve(work.records.size());
  for (const formula::CompilerRecord& r : work.records) compiled.records.push_back(ToSlotCodes(r));
  outcome.formula = std::move(compiled);
  return outcome;
}

}  // namespace velmora
