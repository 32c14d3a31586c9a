// Compiling one 2,000-character formula component. The compiler rescans the
// text once per reduction, so the time grows with the length times the
// number of reductions and parentheses; both formulas here must compile in
// well under 10 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "formula/compiler.h"

namespace velmora {
namespace {

// A formula as a long law would be typed: twelve terms with long literals and
// redundant parentheses (47 records, 12 intermediate names), padded with
// parentheses around the whole to exactly 2,000 characters.
std::string LongLaw() {
  const auto terms = [](const std::string& firstLiteral) {
    std::string formula;
    for (int i = 0; i < 12; ++i) {
      if (i > 0) formula += i % 2 ? "-" : "+";
      formula += "((((" + (i == 0 ? firstLiteral : "12345,67890123456789") + "*sin(x/3,1415926535897932)))))";
    }
    return formula;
  };
  std::string formula = terms("12345,67890123456789");
  if (formula.size() % 2 != 0) formula = terms("12345,678901234567890");  // even, so the padding fits exactly
  while (formula.size() + 2 <= 2000) formula = "(" + formula + ")";
  return formula;
}

// The worst shape for the rescans: 999 pairs of bare parentheses, one
// removed per pass, around a sum.
std::string DeepParentheses() {
  std::string formula = "x+10";
  while (formula.size() + 2 <= 2000) formula = "(" + formula + ")";
  return formula;
}

void Compile(benchmark::State& state, const std::string& formula) {
  for (auto _ : state) {
    CompileOutcome outcome = CompileFormula(FormulaComponent::InteractionX, formula, kAccelerations);
    benchmark::DoNotOptimize(outcome);
    if (!outcome.formula) state.SkipWithError("the formula did not compile");
  }
  state.counters["characters"] = static_cast<double>(formula.size());
}

void BM_CompileLongLaw(benchmark::State& state) { Compile(state, LongLaw()); }
void BM_CompileDeepParentheses(benchmark::State& state) { Compile(state, DeepParentheses()); }

BENCHMARK(BM_CompileLongLaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileDeepParentheses)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
