// Feeds arbitrary bytes to the compiled formula reader. A formula that reads
// must read back as itself once written, decode in every formula class and
// be evaluated in every law over a small system: a failing operation may
// leave a value as it was, but nothing may crash or read out of bounds. (A
// file may name any slot 0..61 as a result, so it may write any value of the
// body, slot 0 included, as the evaluation does.)

#include <memory>
#include <string_view>

#include "files/compiled_file.h"
#include "fuzz_support.h"
#include "model/evaluator.h"
#include "model/state.h"

namespace {

using namespace velmora;
using fuzz::Require;

// Three bodies, every pair switched on, values that are neither 0 nor equal.
std::unique_ptr<SimulationState> SmallSystem(const CompiledFormula& formula) {
  auto s = std::make_unique<SimulationState>();
  s->Totalcuerpos = 3;
  for (int i = 1; i <= 3; ++i) {
    for (int k = 1; k < kSlotCount; ++k) s->Constantes[i][k] = i * 0.75 + k * 0.125 - 2;
    for (int j = 1; j <= 3; ++j) {
      s->Interacciones[i][j] = i != j;
      s->Cocientemasas[i][j] = 0.5;
    }
  }
  for (int p = 0; p < kFormulaParts; ++p) s->SetFormula(static_cast<FormulaPart>(p), formula);
  s->Tipodeley = formula.lawType;
  return s;
}

// The writer stores a kind letter as a bare item, as the compiler's letters
// are; a file may hold any first character, and one that separates or
// encloses items cannot be written back (the program never writes a formula
// it has read).
bool AllKindsWritable(const CompiledFormula& formula) {
  for (const OperationRecord& r : formula.records)
    if (std::string_view("\r\n,\"\t").find(r.kind) != std::string_view::npos) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto formula = ReadCompiledFormula(fuzz::Text(data, size));
  if (!formula) return 0;
  Require(formula->records.size() <= static_cast<size_t>(kMaxOperations));
  if (AllKindsWritable(*formula)) {
    const auto reread = ReadCompiledFormula(WriteCompiledFormula(*formula));
    Require(reread && WriteCompiledFormula(*reread) == WriteCompiledFormula(*formula));
  }

  for (FormulaClass c : {FormulaClass::GeneralX, FormulaClass::GeneralYZ, FormulaClass::Interaction}) {
    const DecodedFormula decoded = Decode(*formula, c);
    Require(decoded.count == static_cast<int>(formula->records.size()));
    BodyRow own{}, partner{};
    for (int k = 1; k < kSlotCount; ++k) {
      own[k] = k * 0.5 - 3;
      partner[k] = 1.0 / k;
    }
    double value = 0;
    Require(RunFormula(decoded, own, partner, value) == (decoded.valueSlot >= 0));
  }
  for (auto evaluate : {&Derivades, &Derivades3D, &Derivadesvel, &Derivades3Dvel}) evaluate(*SmallSystem(*formula));
  return 0;
}
