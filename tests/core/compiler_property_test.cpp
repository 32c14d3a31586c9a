// Generated formulas: what the compiled records compute, run by the law
// evaluator, against the same expression computed directly under the
// language's precedence; and arbitrary texts, which must compile to a formula
// the program can store and run, or fail.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "files/compiled_file.h"
#include "formula/compiler.h"
#include "model/decoded_formula.h"
#include "model/evaluator.h"
#include "model/state.h"

namespace velmora {
namespace {

// Random well-formed formulas over x, y, t, a few constants, literals with a
// decimal comma, the five operators, parentheses and some functions. A minus
// sign may open the formula and every group.
class FormulaGenerator {
 public:
  explicit FormulaGenerator(unsigned seed) : rng_(seed) {}

  std::string Expression(int depth) {
    std::string out = Chance(5) ? "-" : "";
    out += Term(depth);
    const int operators = Below(depth > 0 ? 4 : 3);
    for (int i = 0; i < operators; ++i) {
      out += "^/*-+"[Below(5)];
      out += Term(depth);
    }
    return out;
  }

 private:
  std::string Term(int depth) {
    static const char* const kLeaves[] = {"x", "y", "t", "A", "B", "M", "2", "3", "0,5", "1,25", "10", "0,1"};
    static const char* const kFunctions[] = {"sin", "cos", "atan", "abs", "exp", "sqrt", "ln"};
    if (depth > 0 && Chance(3)) {
      const std::string inner = "(" + Expression(depth - 1) + ")";
      return Chance(2) ? kFunctions[Below(7)] + inner : inner;
    }
    return kLeaves[Below(12)];
  }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int oneIn) { return Below(oneIn) == 0; }

  std::mt19937 rng_;
};

// Evaluates a formula text directly: each of "+", "-", "*", "/", "^" is its
// own level, "+" lowest and "^" highest, all left-associative; a leading "-"
// of a group subtracts from 0. Nothing when an operation has no finite value.
class DirectEvaluator {
 public:
  DirectEvaluator(const std::string& text, const BodyRow& body) : text_(text), body_(body) {}

  std::optional<double> Evaluate() {
    const double v = Group();
    if (failed_ || pos_ != text_.size()) return std::nullopt;
    return v;
  }

 private:
  double Group() { return Sum(Peek() == '-'); }
  double Sum(bool negated) {
    double v = Difference(negated);
    while (Take('+')) v = Check(v + Difference(false));
    return v;
  }
  double Difference(bool negated) {
    double v = negated ? 0 : Product();
    while (Take('-')) v = Check(v - Product());
    return v;
  }
  double Product() {
    double v = Quotient();
    while (Take('*')) v = Check(v * Quotient());
    return v;
  }
  double Quotient() {
    double v = Power();
    while (Take('/')) {
      const double d = Power();
      if (std::fabs(d) < 1e-9) failed_ = true;
      v = Check(v / d);
    }
    return v;
  }
  double Power() {
    double v = Primary();
    while (Take('^')) v = Check(std::pow(v, Primary()));
    return v;
  }
  double Primary() {
    if (Take('(')) return Closed(Group());
    const size_t start = pos_;
    while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_])) != 0) ++pos_;
    while (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) != 0) ++pos_;
    }
    const std::string word = text_.substr(start, pos_ - start);
    if (Take('(')) return Check(Apply(word, Closed(Group())));
    if (word == "x") return body_[slot::X];
    if (word == "y") return body_[slot::Y];
    if (word == "t") return body_[slot::T];
    if (word.size() == 1 && std::isupper(static_cast<unsigned char>(word[0])) != 0)
      return body_[static_cast<size_t>(slot::Constant(word[0]))];
    std::string number = word;
    for (char& c : number)
      if (c == ',') c = '.';
    return std::strtod(number.c_str(), nullptr);
  }
  double Apply(const std::string& f, double v) {
    if ((f == "sqrt" && v < 0) || (f == "ln" && v <= 0)) failed_ = true;
    if (f == "sin") return std::sin(v);
    if (f == "cos") return std::cos(v);
    if (f == "atan") return std::atan(v);
    if (f == "abs") return std::fabs(v);
    if (f == "exp") return std::exp(v);
    if (f == "sqrt") return std::sqrt(v);
    return std::log(v);
  }
  double Closed(double v) {
    if (!Take(')')) failed_ = true;
    return v;
  }
  double Check(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e12) failed_ = true;
    return v;
  }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  const std::string& text_;
  const BodyRow& body_;
  size_t pos_ = 0;
  bool failed_ = false;
};

TEST(CompilerProperty, CompiledRecordsComputeTheExpressionUnderItsPrecedence) {
  FormulaGenerator generator(20240611);
  std::mt19937 values(7);
  std::uniform_real_distribution<double> magnitude(0.3, 3.0);
  int checked = 0;
  for (int attempt = 0; attempt < 5000 && checked < 400; ++attempt) {
    const std::string text = generator.Expression(2);
    BodyRow body{};
    for (int s : {slot::X, slot::Y, slot::T, slot::Constant('A'), slot::Constant('B'), slot::Mass})
      body[static_cast<size_t>(s)] = magnitude(values) * (s == slot::Y ? -1 : 1);
    const auto expected = DirectEvaluator(text, body).Evaluate();
    const CompileOutcome outcome = CompileFormula(FormulaComponent::GeneralY, text, kAccelerations);
    if (!outcome.formula) {
      // Only the limits of the main window's tables may refuse such a formula.
      EXPECT_EQ(outcome.detailMessage.rfind("La fórmula necesita", 0), 0u) << text << ": " << outcome.detailMessage;
      continue;
    }
    if (!expected) continue;
    BodyRow own = body;
    double value = 0;
    ASSERT_TRUE(RunFormula(Decode(*outcome.formula, FormulaClass::GeneralYZ), own, body, value)) << text;
    EXPECT_NEAR(value, *expected, 1e-6 * std::fabs(*expected) + 1e-12) << text;
    ++checked;
  }
  EXPECT_GE(checked, 300);
}

// Well-formed formulas with a few characters inserted, removed or replaced
// never hang or crash the compiler; whatever compiles is a formula the
// program can store and run.
TEST(CompilerProperty, DamagedFormulasCompileToRunnableFormulasOrFail) {
  const std::string alphabet = "xyztvarAMW'0123456789,.+-*/^()sincoqlbpe_ X";
  FormulaGenerator generator(5);
  std::mt19937 rng(99);
  const auto below = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  int compiled = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text = generator.Expression(2);
    for (size_t edits = 1 + below(3); edits > 0; --edits) {
      const size_t at = below(text.size() + 1);
      const char c = alphabet[below(alphabet.size())];
      switch (below(3)) {
        case 0: text.insert(at, 1, c); break;
        case 1: if (at < text.size()) text.erase(at, 1); break;
        default: if (at < text.size()) text[at] = c; break;
      }
    }
    const CompileOutcome outcome = CompileFormula(static_cast<FormulaComponent>(i % 6), text, kVelocities);
    if (!outcome.formula) {
      EXPECT_FALSE(outcome.componentMessage.empty()) << text;
      continue;
    }
    ++compiled;
    const CompiledFormula& f = *outcome.formula;
    ASSERT_FALSE(f.records.empty()) << text;
    EXPECT_LE(f.records.size(), 50u) << text;
    EXPECT_EQ(ReadCompiledFormula(WriteCompiledFormula(f)), f) << text;
    const DecodedFormula decoded = Decode(f, FormulaClass::Interaction);
    for (int k = 0; k < decoded.count; ++k)
      EXPECT_EQ(decoded.operations[static_cast<size_t>(k)].action, DecodedOperation::kEvaluate) << text;
  }
  EXPECT_GT(compiled, 1000);
}

}  // namespace
}  // namespace velmora
